#include "calculators/buf_interest.h"
#include "core/foundation/text_helpers.h"
#include "storage/settings_names.h"
#include "ui/framework/shell_fixture.h"

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::test;

namespace {
// Keeps where a report centres its lines and sets its tab stops.
class CentreCanvas : public TReportCanvas {
public:
    std::vector<double> centred, tabs;
    void SetFont(const std::string&, double) override {}
    void ClearTabs() override { tabs.clear(); }
    void SetTab(double x, Justify, double width, int) override {
        tabs.push_back(x == AfterPrevious && !tabs.empty() ? tabs.back() + width_ : x);
        width_ = width;
    }
    void SetLinePosition(double) override {}
    double LinePosition() const override { return 0; }
    double PageWidth() const override { return 8.5; }
    void Bold(bool) override {}
    void Italic(bool) override {}
    void Underline(bool) override {}
    void PrintCenter(const std::string&, double x) override { centred.push_back(x); }
    void PrintLeft(const std::string&, double) override {}
    void PrintRight(const std::string&, double) override {}
    void PrintTabs(const std::string&) override { ++tabLines; }
    void NewLine() override {}
    void NewPage() override {}
    int LinesLeft() const override { return 60; }
    void GotoBottomLine() override {}
    void GotoFirstLine() override {}
    void DrawRule(double, double) override {}
    int PageNumber() const override { return 1; }
    int tabLines = 0;

private:
    double width_ = 0;
};
} // namespace

// The Compound/Simple Interest report centres its title and its two columns
// on half the stored paper width (Part of the label/value frame: the one
// report with a movable centre line); 8.5 inches gives the usual 4.25.
TEST_F(ShellTest, InterestReportIsCentredOnThePaperWidth) {
    const struct { double paper, centre; } cases[] = {{8.5, 4.25}, {11, 5.5}, {14, 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        settings().SetCurrentKey(PrinterKey);
        settings().WriteFloat("Paper Width", c.paper);
        settings().Flush();
        restartSettings(); // read once at start
        TbufInterest b(&session());
        b.SetTitle("Compound/Simple Interest Calculator");
        CentreCanvas canvas;
        b.PrintReport(canvas);
        ASSERT_FALSE(canvas.centred.empty());
        EXPECT_DOUBLE_EQ(canvas.centred.front(), c.centre);
        // the label column ends and the value column starts on the centre line
        ASSERT_EQ(canvas.tabs.size(), 2u);
        EXPECT_DOUBLE_EQ(canvas.tabs[1], c.centre);
        EXPECT_GT(canvas.tabLines, 5);
    }
}
