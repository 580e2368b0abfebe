#pragma once

#include <string>

namespace quorvant {

// The surface a report routine draws on. Positions and sizes are in inches,
// x from the left edge and y from the top edge of the paper; each new line
// advances 1/6 inch.
class TReportCanvas {
public:
    enum class Justify { Left, Center, Right };
    // Position of a tab stop placed right after the previous one.
    static constexpr double AfterPrevious = -1.0;

    virtual ~TReportCanvas() = default;

    virtual void SetFont(const std::string& name, double pointSize) = 0;
    virtual void ClearTabs() = 0;
    // `margin` in hundredths of an inch, kept between the text and the cell edge.
    virtual void SetTab(double position, Justify justify, double width, int margin) = 0;
    virtual void SetLinePosition(double y) = 0;
    virtual double LinePosition() const = 0;
    virtual double PageWidth() const = 0;
    virtual void Bold(bool on) = 0;
    virtual void Italic(bool on) = 0;
    virtual void Underline(bool on) = 0;
    virtual void PrintCenter(const std::string& text, double x) = 0;
    virtual void PrintLeft(const std::string& text, double x) = 0;
    virtual void PrintRight(const std::string& text, double x) = 0;
    // Each tab character moves to the next tab stop; the text up to the next
    // tab is justified in that stop's cell. The line is not ended.
    virtual void PrintTabs(const std::string& text) = 0;
    void PrintLnTabs(const std::string& text) {
        PrintTabs(text);
        NewLine();
    }
    // Ends the line; a new page begins when the next line would not fit.
    virtual void NewLine() = 0;
    virtual void NewPage() = 0;
    // Lines that still fit on the page, counting the current one.
    virtual int LinesLeft() const = 0;
    virtual void GotoBottomLine() = 0;
    virtual void GotoFirstLine() = 0;
    virtual void DrawRule(double x1, double x2) = 0;
    // Chart graphics, in inches from the paper's top left corner: a line of
    // `points` width, and a rectangle filled with a grey from 0 (black) to
    // 255 (white) and outlined in black. Canvases that keep only text
    // ignore them.
    virtual void DrawLine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/,
                          double /*points*/ = 0.75) {}
    virtual void FillRect(double /*x*/, double /*y*/, double /*width*/, double /*height*/,
                          int /*grey*/) {}
    virtual int PageNumber() const = 0;
};

// Page margins of a report, in inches.
struct TReportMargins {
    double top = 0, bottom = 0, left = 0, right = 0;
};

} // namespace quorvant
