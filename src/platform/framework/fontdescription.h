#pragma once
// The stock font of a control: face, point size and style flags.

#include <string>

struct FontDescription {
    std::string name = "MS Sans Serif";
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};
