#include "calculators/printer_font.h"

#include "storage/font_ex.h"
#include "storage/settings_store.h"

namespace quorvant {

TReportFont reportFont(const TSession& session) {
    if (!session.HasSettings())
        return TReportFont{};
    const FontDescription font = TFontEx(session.Settings().Location()).Font();
    return TReportFont{font.name, font.size};
}

} // namespace quorvant
