#pragma once

#include "storage/settings_location.h"

#include <string>

namespace quorvant {

// A font as the printer font keeps it: face, point size and four styles.
struct FontDescription {
    std::string name = "Courier New";
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// The printer font. It persists itself under the printer key: "Font Name",
// "Font Size" and the booleans "fsBold", "fsItalic", "fsUnderline" and
// "fsStrike Out". Each access opens a store of its own on the location.
class TFontEx {
public:
    // Reads the font; what is missing or unusable keeps Courier New 10, no style.
    explicit TFontEx(const SettingsLocation& location);

    const FontDescription& Font() const { return font_; }

    // Takes the font over, then writes all six values.
    void Assign(const FontDescription& source);

private:
    SettingsLocation location_;
    FontDescription font_;
};

} // namespace quorvant
