#pragma once

// A report canvas that keeps what is printed as text lines, for checking a
// report's content without a paint device: letter paper, 1/6-inch lines.

#include "reports/report_canvas.h"

#include <map>
#include <string>
#include <vector>

namespace quorvant::test {

class TextCanvas : public TReportCanvas {
public:
    struct Item {
        int page;
        int line;
        std::string text;
        bool italic;
    };
    std::vector<Item> items;
    int rules = 0;

    void SetFont(const std::string&, double) override {}
    void ClearTabs() override {}
    void SetTab(double, Justify, double, int) override {}
    void SetLinePosition(double y) override { y_ = y; }
    double LinePosition() const override { return y_; }
    double PageWidth() const override { return 8.5; }
    void Bold(bool) override {}
    void Italic(bool on) override { italic_ = on; }
    void Underline(bool) override {}
    void PrintCenter(const std::string& t, double) override { add(t); }
    void PrintLeft(const std::string& t, double) override { add(t); }
    void PrintRight(const std::string& t, double) override { add(t); }
    void PrintTabs(const std::string& t) override { add(t); }
    void NewLine() override {
        y_ += 1.0 / 6;
        if (y_ > bottom_)
            NewPage();
    }
    void NewPage() override {
        ++page_;
        y_ = top_;
    }
    int LinesLeft() const override { return static_cast<int>((bottom_ - y_) * 6) + 1; }
    void GotoBottomLine() override { y_ = bottom_; }
    void GotoFirstLine() override { y_ = top_; }
    void DrawRule(double, double) override { ++rules; }
    int PageNumber() const override { return page_; }

    // The texts printed, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.text);
        return out;
    }
    bool contains(const std::string& needle) const {
        for (const auto& i : items)
            if (i.text.find(needle) != std::string::npos)
                return true;
        return false;
    }

private:
    void add(const std::string& t) {
        items.push_back({page_, static_cast<int>(y_ * 6 + 0.5), t, italic_});
    }
    double y_ = 0.5;
    double top_ = 0.5, bottom_ = 10.5;
    int page_ = 1;
    bool italic_ = false;
};

} // namespace quorvant::test
