#pragma once
// Message boxes of the framework. Every box goes through one handler, so a
// test can take the place of the user; by default a modal QMessageBox shows
// the text over the active window.

#include <cstdint>
#include <functional>
#include <string>

// Styles: the buttons and the icon; without an icon a box shows the
// exclamation mark.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_TYPEMASK = 0x0F,
    MB_ICONSTOP = 0x10,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
};

// Gets the text and the style, returns the id of the button chosen (IDOK or IDCANCEL).
using MessageBoxHandler = std::function<int(const std::string& text, unsigned type)>;

// Replaces the handler (an empty one restores the default) and returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

int AfxMessageBox(const std::string& text, unsigned type = MB_OK);
// The text is the string resource with the id.
int AfxMessageBox(std::uint32_t promptId, unsigned type = MB_OK);
