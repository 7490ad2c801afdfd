/*
 * Exposes a control's font to automation. Each getter fetches the whole FontDescription through
 * get_ on every call, and each setter fetches it, changes one field and stores it back through
 * set_. The dispatch map ties each property to its getter and setter under a fixed dispatch id,
 * with Name as the default value. readFrom goes the other way, reading a description from any
 * dispatch object by property name.
 */
#include "fontobject.h"

#include <QString>

#include "platform/automation/automationexception.h"
#include "platform/automation/dispatchdriver.h"

FontObject::FontObject(std::function<FontDescription()> get, std::function<void(const FontDescription&)> set)
    : get_(std::move(get)), set_(std::move(set))
{
}

const DispatchMap<FontObject>& FontObject::dispatchMap()
{
    // Built once, on first use, and shared by every FontObject.
    static const auto map = DispatchMap<FontObject>()
                                .property<&FontObject::name, &FontObject::setName>(DISPID_VALUE, "Name")
                                .property<&FontObject::size, &FontObject::setSize>(2, "Size")
                                .property<&FontObject::bold, &FontObject::setBold>(3, "Bold")
                                .property<&FontObject::italic, &FontObject::setItalic>(4, "Italic")
                                .property<&FontObject::underline, &FontObject::setUnderline>(5, "Underline")
                                .property<&FontObject::strikethrough, &FontObject::setStrikethrough>(6, "Strikethrough");
    return map;
}

// A read-modify-write, so changing one property keeps the others as the owner has them now, not as
// they were when the object was made.
void FontObject::change(const std::function<void(FontDescription&)>& edit)
{
    FontDescription font = get_();
    edit(font);
    set_(font);
}

void checkFontName(const std::string& name)
{
    // Counts UTF-16 units of the text decoded from UTF-8, not bytes.
    if (QString::fromStdString(name).size() > kMaxFontNameLength)
        throw AutomationException(E_INVALIDARG, "a font name has at most " + std::to_string(kMaxFontNameLength) +
                                                    " characters");
}

void FontObject::setName(const std::string& v)
{
    checkFontName(v);
    change([&](FontDescription& f) { f.name = v; });
}
void FontObject::setSize(double v)
{
    change([&](FontDescription& f) { f.size = v; });
}
void FontObject::setBold(bool v)
{
    change([&](FontDescription& f) { f.bold = v; });
}
void FontObject::setItalic(bool v)
{
    change([&](FontDescription& f) { f.italic = v; });
}
void FontObject::setUnderline(bool v)
{
    change([&](FontDescription& f) { f.underline = v; });
}
void FontObject::setStrikethrough(bool v)
{
    change([&](FontDescription& f) { f.strikethrough = v; });
}

FontDescription FontObject::readFrom(IDispatch& font)
{
    const DispatchDriver d{ComPtr<IDispatch>(&font)};
    auto get = [&](const char16_t* name, VARTYPE vt) {
        Variant v = d.getProperty(d.idOfName(name));
        // Coerces each value to the needed type, so a Size given as an integer still reads; a
        // failed coercion is raised through throwIfFailed.
        throwIfFailed(v.changeType(vt));
        return v;
    };
    FontDescription f;
    f.name = get(u"Name", VT_BSTR).toAnsiString();
    f.size = get(u"Size", VT_R8).dblVal();
    f.bold = get(u"Bold", VT_BOOL).boolVal();
    f.italic = get(u"Italic", VT_BOOL).boolVal();
    f.underline = get(u"Underline", VT_BOOL).boolVal();
    f.strikethrough = get(u"Strikethrough", VT_BOOL).boolVal();
    return f;
}
