#include "calculators/printer_font.h"

#include "storage/font_ex.h"
#include "storage/settings_store.h"

namespace quorvant {

TReportFont reportFont() {
    if (!ProgramSettingsOpen())
        return TReportFont{};
    const FontDescription font = TFontEx(ProgramSettings().Location()).Font();
    return TReportFont{font.name, font.size};
}

} // namespace quorvant
