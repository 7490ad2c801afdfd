/*
 * Gives each control its window lifecycle and its stock properties. The setters share one order:
 * an unchanged value returns early; otherwise the control is marked modified, the property-notify
 * sinks hear of the change, the control's handler runs and, for the back colour, the window
 * repaints. Window state is kept in the control (the enabled flag and the properties), so
 * recreateWindow can rebuild the window from it.
 */
#include "olecontrol.h"

#include "controlwindow.h"
#include "fontobject.h"
#include "modulestate.h"
#include "platform/automation/propertynotify.h"
#include "propertyframe.h"

OleControl::OleControl() : propertyNotify_(*this, IPropertyNotifySink::iid) { modulestate::objectCreated(); }

// The handle is cleared before the window goes, so other threads asking windowHandle see 0 rather
// than a dying window.
OleControl::~OleControl()
{
    windowHandle_ = 0;
    delete window_.data();
    modulestate::objectDestroyed();
}

HRESULT OleControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    if (iid != IPropertyNotifySink::iid) return E_NOINTERFACE;
    // The caller gets its own reference to the embedded connection point.
    propertyNotify_.AddRef();
    *point = &propertyNotify_;
    return S_OK;
}

void OleControl::boundPropertyChanged(DISPID id)
{
    for (const auto& sink : propertyNotify_.sinks<IPropertyNotifySink>()) sink->OnChanged(id);
}

void OleControl::setBackColor(OLE_COLOR color)
{
    if (color == backColor_) return;
    backColor_ = color;
    setModifiedFlag();
    boundPropertyChanged(DISPID_BACKCOLOR);
    onBackColorChanged();
    invalidateControl();
}

void OleControl::setFont(const FontDescription& font)
{
    if (font == font_) return;
    font_ = font;
    setModifiedFlag();
    boundPropertyChanged(DISPID_FONT);
    onFontChanged();
}

ComPtr<IDispatch> OleControl::fontObject()
{
    // The object holds no copy of the font: its getter and setter go through this control, so it
    // sees and changes the current font.
    auto object = makeComObject<FontObject>([this] { return font_; }, [this](const FontDescription& f) { setFont(f); });
    return ComPtr<IDispatch>(object.get());
}

void OleControl::setFontObject(const ComPtr<IDispatch>& font)
{
    setFont(font ? FontObject::readFrom(*font) : FontDescription());
}

QWidget* OleControl::window() const { return window_.data(); }

void OleControl::createWindow(QWidget* parent, const QRect& rect)
{
    if (window_) return;
    window_ = new ControlWindow(*this, parent);
    window_->setGeometry(rect);
    // Applies the enabled state kept in the control, so a disabled control gets a disabled window.
    window_->setEnabled(windowEnabled_);
    windowHandle_ = window_->handle();
    onCreate();
}

void OleControl::destroyWindow()
{
    if (!window_) return;
    // onDestroy runs while the window still exists, and the timers stop before the window is
    // deleted; after that the QPointer reads null.
    onDestroy();
    window_->killAllTimers();
    windowHandle_ = 0;
    delete window_.data();
}

void OleControl::recreateWindow()
{
    if (!window_) return;
    QWidget* parent = window_->parentWidget();
    const QRect rect = window_->geometry();
    const bool shown = !window_->isHidden();
    destroyWindow();
    createWindow(parent, rect);
    window_->setVisible(shown);
}

QSize OleControl::clientSize() const { return window_ ? window_->size() : QSize(); }

void OleControl::enableWindow(bool enable)
{
    windowEnabled_ = enable;
    if (window_) window_->setEnabled(enable);
}

void OleControl::invalidateControl()
{
    if (window_) window_->update();
}

void OleControl::setTimer(unsigned id, int milliseconds)
{
    if (window_) window_->setTimer(id, milliseconds);
}

void OleControl::killTimer(unsigned id)
{
    if (window_) window_->killTimer(id);
}

bool OleControl::timerRunning(unsigned id) const { return window_ && window_->timerRunning(id); }

void OleControl::DoPropExchange(PropExchange& px)
{
    // Saving exchanges copies of the current values. Loading fills the copies and applies them
    // through the setters, so the modified flag, the listeners and the handlers run as they do for
    // any change.
    OLE_COLOR color = backColor_;
    FontDescription font = font_;
    px.exchange("BackColor", color);
    px.exchange("FontName", font.name);
    px.exchange("FontSize", font.size);
    px.exchange("FontBold", font.bold);
    px.exchange("FontItalic", font.italic);
    px.exchange("FontUnderline", font.underline);
    px.exchange("FontStrikethrough", font.strikethrough);
    if (px.isLoading()) {
        checkFontName(font.name);
        setBackColor(color);
        setFont(font);
    }
}

void OleControl::postCommand(unsigned id)
{
    // The window is the call's context object, so the queued call runs on the window's thread.
    if (window_) QMetaObject::invokeMethod(window_.data(), [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

HRESULT OleControl::showProperties(QWidget* parent)
{
    const std::vector<CLSID> pages = propertyPages();
    if (pages.empty()) return E_NOTIMPL;
    // The frame holds the control through its IUnknown, as a container's selection does.
    const ComPtr<IUnknown> self(static_cast<IUnknown*>(static_cast<IConnectionPointContainer*>(this)));
    return OleCreatePropertyFrame(parent, ambientDisplayName_, {self}, pages);
}
