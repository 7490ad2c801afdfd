#pragma once
// One Qt application object per test program, of the kind the program needs
// (QCoreApplication for programs without windows, QApplication for widgets).

#include <QCoreApplication>

template <class Application>
void ensureQtApplication()
{
    static int argc = 1;
    static char name[] = "tarox";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new Application(argc, argv);
}
