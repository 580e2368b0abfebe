#include "storage/font_ex.h"

#include "storage/registry_store.h"
#include "storage/settings_store.h"

#include <cstdint>

namespace quorvant {

TFontEx::TFontEx(const SettingsLocation& location) : location_(location) {
    RegistryStore store(location_);
    store.SetCurrentKey(PrinterKey);
    font_.name = store.ReadString("Font Name", font_.name);
    if (font_.name.empty())
        font_.name = FontDescription{}.name;
    const int size = store.ReadInteger("Font Size", font_.size);
    if (size > 0 && size <= INT16_MAX)
        font_.size = size;
    font_.bold = store.ReadBoolean("fsBold", false);
    font_.italic = store.ReadBoolean("fsItalic", false);
    font_.underline = store.ReadBoolean("fsUnderline", false);
    font_.strikeOut = store.ReadBoolean("fsStrike Out", false);
}

void TFontEx::Assign(const FontDescription& source) {
    font_ = source;
    RegistryStore store(location_);
    store.SetCurrentKey(PrinterKey);
    store.WriteString("Font Name", font_.name);
    store.WriteInteger("Font Size", font_.size);
    store.WriteBoolean("fsBold", font_.bold);
    store.WriteBoolean("fsItalic", font_.italic);
    store.WriteBoolean("fsUnderline", font_.underline);
    store.WriteBoolean("fsStrike Out", font_.strikeOut);
    store.Flush();
}

} // namespace quorvant
