#include "reports/report_font.h"

namespace quorvant {

TReportFont reportFont() {
    return TReportFont{};
}

} // namespace quorvant
