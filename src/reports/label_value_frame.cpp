#include "reports/label_value_frame.h"

#include "core/foundation/text_helpers.h"

namespace quorvant {

void beginLabelValueReport(TReportCanvas& canvas, const std::string& title,
                           const std::string& fontName, int fontSize, double centre,
                           int blankLines) {
    canvas.SetFont(fontName, fontSize);
    const double w = FontSizeFactor(static_cast<unsigned>(fontSize < 0 ? 0 : fontSize));
    canvas.ClearTabs();
    canvas.SetTab(centre - w, TReportCanvas::Justify::Left, w, 2);
    canvas.SetTab(TReportCanvas::AfterPrevious, TReportCanvas::Justify::Right, w, 2);
    canvas.SetLinePosition(1.5);
    canvas.Bold(true);
    canvas.PrintCenter(title, centre);
    canvas.Bold(false);
    for (int i = 0; i < blankLines; ++i)
        canvas.NewLine();
}

void printLabelValue(TReportCanvas& canvas, const std::string& label, const std::string& value) {
    canvas.PrintLnTabs("\t" + label + "\t" + value);
}

} // namespace quorvant
