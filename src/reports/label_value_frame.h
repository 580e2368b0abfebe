#pragma once

#include "reports/report_canvas.h"

#include <string>

namespace quorvant {

// The centre line of every label/value report but one.
inline constexpr double ReportCentre = 4.25;

// Starts a label/value report: the printer font, two columns of
// FontSizeFactor inches meeting at `centre` (labels left, values right),
// the title in bold centred at 1.5 inches, then `blankLines` new lines.
void beginLabelValueReport(TReportCanvas& canvas, const std::string& title,
                           const std::string& fontName, int fontSize, double centre = ReportCentre,
                           int blankLines = 2);

// One label/value line: "\t<label>\t<value>".
void printLabelValue(TReportCanvas& canvas, const std::string& label, const std::string& value);

} // namespace quorvant
