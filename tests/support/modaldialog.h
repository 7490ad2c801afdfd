#pragma once
// Runs a modal dialog in a test: interact gets the open window once its event
// loop runs and must close it; a window left open is a failure and is closed
// with -2. Returns what the dialog's DoModal returned.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

inline int runModal(const std::function<int()>& doModal, const std::function<void(QDialog&)>& interact)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "the dialog is not open";
            return;
        }
        interact(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            window->done(-2);
        }
    });
    timer.start(0);
    return doModal();
}
