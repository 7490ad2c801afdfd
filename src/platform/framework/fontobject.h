#pragma once
// The automation object behind a control's stock Font property: it shows the
// control's font and writes changes back to it.

#include <functional>

#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"
#include "platform/framework/fontdescription.h"

// The platform's fonts name their face in at most 31 characters.
constexpr int kMaxFontNameLength = 31;

// Raises AutomationException (E_INVALIDARG) naming the limit for a longer face
// name; both the Font object and loading the stock properties refuse one.
void checkFontName(const std::string& name);

class FontObject final : public ComObject<DispatchImpl<FontObject>> {
public:
    // get reads the owner's font; set stores a changed one.
    FontObject(std::function<FontDescription()> get, std::function<void(const FontDescription&)> set);

    static const DispatchMap<FontObject>& dispatchMap();

    std::string name() const { return get_().name; }
    void setName(const std::string& v);
    double size() const { return get_().size; }
    void setSize(double v);
    bool bold() const { return get_().bold; }
    void setBold(bool v);
    bool italic() const { return get_().italic; }
    void setItalic(bool v);
    bool underline() const { return get_().underline; }
    void setUnderline(bool v);
    bool strikethrough() const { return get_().strikethrough; }
    void setStrikethrough(bool v);

    // Reads a font from any object with these properties (by name).
    static FontDescription readFrom(IDispatch& font);

private:
    void change(const std::function<void(FontDescription&)>& edit);

    std::function<FontDescription()> get_;
    std::function<void(const FontDescription&)> set_;
};
