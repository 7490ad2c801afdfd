#pragma once
// The base of the module's controls: what every control gets from the
// framework. A control exists without a window; its window (a QWidget) exists
// only while the host has it active. The base keeps the modified flag, tells
// the host's property-change listeners about bindable properties, owns the
// stock properties BackColor and Font, runs window timers by id and routes
// window events to the control's handlers.

#include <QPointer>
#include <QRect>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/connectionpoint.h"
#include "platform/framework/controlwindow.h"
#include "platform/framework/fontdescription.h"
#include "platform/framework/oleobjectimpl.h"
#include "platform/framework/propexchange.h"
#include "platform/framework/unreadproperties.h"
#include "platform/gdi/gditypes.h"

class DeviceContext;

class OleControl : public IConnectionPointContainer {
public:
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // Modified: the host should save the control.
    bool isModified() const { return modified_; }
    void setModifiedFlag(bool modified = true) { modified_ = modified; }
    // Announces a changed bindable property to the host's listeners.
    void boundPropertyChanged(DISPID id);

    // Stock properties.
    OLE_COLOR backColor() const { return backColor_; }
    void setBackColor(OLE_COLOR color);
    const FontDescription& font() const { return font_; }
    void setFont(const FontDescription& font);
    // The Font property's value: an object that reads and writes this control's font.
    ComPtr<IDispatch> fontObject();
    // The Font property written: takes the font of any font object.
    void setFontObject(const ComPtr<IDispatch>& font);

    // The host's name for this control instance (its ambient display name),
    // as the host's site gives it; empty while the host gives none.
    const std::string& ambientDisplayName() const { return ambientDisplayName_; }
    void setAmbientDisplayName(std::string name) { ambientDisplayName_ = std::move(name); }
    // Whether the host runs its form (user mode) rather than editing it
    // (design mode), as the host's site gives it; user mode while it gives none.
    bool ambientUserMode() const { return ambientUserMode_; }
    void setAmbientUserMode(bool userMode) { ambientUserMode_ = userMode; }

    // The class ids of the control's property pages in the order a frame shows them; none by default.
    virtual std::vector<CLSID> propertyPages() const { return {}; }
    // The properties verb: a property frame over parent with the control's
    // pages for this control; E_NOTIMPL when it has none.
    HRESULT showProperties(QWidget* parent);

    // Saves or loads the persisted properties; the base exchanges the stock
    // properties BackColor and Font (by its parts, "FontName", "FontSize", ...).
    virtual void DoPropExchange(PropExchange& px);
    // What the last property bag loaded held for another version; saving keeps it.
    UnreadProperties& unreadProperties() { return unreadProperties_; }

    // The window, while it exists.
    bool hasWindow() const { return window_ != nullptr; }
    QWidget* window() const;
    // The window's handle for posting messages to it, 0 without a window; any thread may ask.
    HWND windowHandle() const { return windowHandle_.load(); }
    // Whether the caller runs on the thread that made the control (the only
    // thread that may touch its data).
    bool onControlThread() const { return std::this_thread::get_id() == thread_; }
    // Creates the window as a child of parent (or top-level) at rect, then runs onCreate.
    void createWindow(QWidget* parent, const QRect& rect);
    // Runs onDestroy, stops every timer and destroys the window.
    void destroyWindow();
    // Destroys the window and creates it again with the same parent, place and
    // visibility, so that it is built afresh from the control's properties.
    void recreateWindow();
    QSize clientSize() const;
    // Disabled windows take no input; the state survives re-creating the window.
    void enableWindow(bool enable);
    // Repaints the whole window, if it exists.
    void invalidateControl();

    // Window timers by id; they stop with the window. Setting a running id restarts it.
    void setTimer(unsigned id, int milliseconds);
    void killTimer(unsigned id);
    bool timerRunning(unsigned id) const;

protected:
    OleControl();
    // IOleObject and IOleControl for riid, if asked for one of them (a control's queryExtra answers with it).
    void* queryEmbedding(REFIID riid) { return oleObject_.find(riid); }
    virtual ~OleControl();

public:
    // Paints the control into dc within bounds; the window's paints come here.
    virtual void OnDraw(DeviceContext& /*dc*/, const RECT& /*bounds*/, const RECT& /*invalid*/) {}
    // A command of the control's toolbar, menus or posted messages; true when the id is the control's.
    virtual bool OnCommand(unsigned /*id*/) { return false; }
    // Delivers the command once the events waiting now are handled; dropped
    // when the window is gone by then.
    void postCommand(unsigned id);

protected:
    // Handlers the window calls.
    virtual void onCreate() {}
    virtual void onDestroy() {}
    virtual void onTimer(unsigned /*id*/) {}
    // A message posted to the window (PostMessage).
    virtual LRESULT onMessage(unsigned /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
    virtual void onSize(int /*width*/, int /*height*/) {}
    virtual void onMouseMove(QPoint /*client*/) {}
    // The mouse left the window, the window was hidden, or its top-level
    // window lost activation: what follows the mouse over the window goes.
    virtual void onMouseGone() {}
    // A context menu asked for at a point of the screen.
    virtual void onContextMenu(QPoint /*screen*/) {}
    // The stock font changed.
    virtual void onFontChanged() {}
    // The stock back colour changed; the control is repainted afterwards.
    virtual void onBackColorChanged() {}

private:
    friend class ControlWindow;

    ConnectionPoint propertyNotify_;
    bool modified_ = false;
    OLE_COLOR backColor_ = 0x00FFFFFF;
    FontDescription font_;
    bool windowEnabled_ = true;
    std::string ambientDisplayName_;
    bool ambientUserMode_ = true;
    UnreadProperties unreadProperties_;
    OleObjectImpl oleObject_{*this};
    QPointer<ControlWindow> window_;
    std::atomic<HWND> windowHandle_{0};
    const std::thread::id thread_ = std::this_thread::get_id();
};
