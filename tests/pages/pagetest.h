#pragma once
// A property page shown on its own over real history controls, driven
// through its controls as a user drives it: clicks, typing and leaving an
// edit, choosing in a drop-down list. Message boxes are recorded instead of
// shown and answered with OK.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/taroxhisctrl.h"
#include "pages/cpalettewell.h"
#include "platform/framework/dialogtemplate.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/propertypage.h"
#include "support/changerecorder.h"
#include "support/freshregistry.h"
#include "support/guiapplication.h"

class PageTest : public ::testing::Test {
protected:
    PageTest()
    {
        ensureApplication();
        previousHandler_ = setMessageBoxHandler([this](const std::string& text, unsigned) {
            messages.push_back(text);
            return IDOK;
        });
        ctrl->InitNew();
        ctrl->m_legend = true;
    }
    ~PageTest() override
    {
        if (page) page->Deactivate();
        setMessageBoxHandler(previousHandler_);
    }

    // Shows a new page of type Page over objects (the control when none are given).
    template <class Page>
    Page& open(std::vector<ComPtr<IUnknown>> objects = {})
    {
        if (objects.empty()) objects.push_back(unknownOf(ctrl));
        auto made = makeComObject<Page>();
        std::vector<IUnknown*> raw;
        for (const auto& o : objects) raw.push_back(o.get());
        made->SetObjects(static_cast<std::uint32_t>(raw.size()), raw.data());
        host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        EXPECT_EQ(made->Activate(host.get()), S_OK);
        host->show();
        Page& shown = *made;
        page = made;
        return shown;
    }

    template <class T>
    static ComPtr<IUnknown> unknownOf(const ComPtr<T>& object)
    {
        ComPtr<IUnknown> unknown;
        object->QueryInterface(IUnknown::iid, unknown.putVoid());
        return unknown;
    }

    template <class Control>
    Control* item(int id) const
    {
        auto* control = qobject_cast<Control*>(dialogItem(*host, id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    QLineEdit* edit(int id) const { return item<QLineEdit>(id); }
    QComboBox* combo(int id) const { return item<QComboBox>(id); }
    QListWidget* list(int id) const { return item<QListWidget>(id); }

    void click(int id) const { item<QAbstractButton>(id)->click(); }
    // Leaves the edit, as moving the focus elsewhere does.
    void leave(int id) const
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(id), &out);
    }
    void type(int id, const QString& text) const
    {
        edit(id)->setText(text);
        leave(id);
    }
    // Chooses the item of the drop-down list as the user does.
    void choose(int id, int index) const
    {
        QComboBox* box = combo(id);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The texts of a list's or a drop-down list's items, top to bottom.
    std::vector<std::string> texts(int id) const
    {
        std::vector<std::string> result;
        if (auto* l = qobject_cast<QListWidget*>(dialogItem(*host, id)))
            for (int i = 0; i < l->count(); ++i) result.push_back(l->item(i)->text().toStdString());
        if (auto* c = qobject_cast<QComboBox*>(dialogItem(*host, id)))
            for (int i = 0; i < c->count(); ++i) result.push_back(c->itemText(i).toStdString());
        return result;
    }

    // The colour grid a colour button opened; null when none is open.
    static CPaletteWell* shownPaletteWell()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* well = dynamic_cast<CPaletteWell*>(w); well && well->isVisible()) return well;
        return nullptr;
    }

    // Records the property changes the control announces from now on.
    ComPtr<ChangeRecorder> recordChanges(CTaroxHisCtrl& control)
    {
        auto recorder = makeComObject<ChangeRecorder>();
        ComPtr<IConnectionPoint> point;
        control.FindConnectionPoint(IPropertyNotifySink::iid, point.put());
        std::uint32_t cookie = 0;
        point->Advise(recorder.get(), &cookie);
        return recorder;
    }

    FreshRegistry registry;
    ComPtr<CTaroxHisCtrl> ctrl = makeComObject<CTaroxHisCtrl>();
    std::unique_ptr<QWidget> host;
    ComPtr<PropertyPage> page;
    std::vector<std::string> messages;

private:
    MessageBoxHandler previousHandler_;
};
