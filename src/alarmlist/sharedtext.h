#pragma once
// A UTF-16 text shared by reference count, as the platform's reference-counted
// wide strings: copies share one buffer, and a null text is distinct from an
// empty one.

#include <compare>
#include <memory>
#include <string>
#include <string_view>

class SharedText {
public:
    SharedText() = default;  // null
    explicit SharedText(std::u16string text) : text_(std::make_shared<const std::u16string>(std::move(text))) {}

    bool isNull() const { return !text_; }
    bool isNullOrEmpty() const { return !text_ || text_->empty(); }
    // The text; empty for a null text.
    std::u16string_view view() const { return text_ ? std::u16string_view(*text_) : std::u16string_view(); }
    // How many holders share the buffer (0 for a null text).
    long useCount() const { return text_.use_count(); }

    // Identifier order: by UTF-16 code units from the first on, the smaller
    // unit first at the first difference, a prefix before the longer text,
    // and a null text before every other (two null texts are equal).
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b)
    {
        if (a.isNull() || b.isNull()) return b.isNull() <=> a.isNull();
        return a.view() <=> b.view();
    }
    friend bool operator==(const SharedText& a, const SharedText& b) { return (a <=> b) == 0; }

private:
    std::shared_ptr<const std::u16string> text_;
};
