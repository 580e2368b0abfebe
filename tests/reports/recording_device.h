/*
 * Records drawing instead of printing it, so tests can check where text landed. A QPainter on
 * RecordingDevice drives RecordingEngine, which stores each text item with its page, baseline,
 * string and font, and each line, in the order drawn. The engine never advances the page itself:
 * callers raise engine.page, as the canvas tests do from their new-page callback.
 */
#pragma once

// A paint device that records what is drawn on it: texts with their
// (positions come back in 1/64 dot steps)
// baseline positions and fonts, and lines. 72 dots per inch, letter paper.

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>

#include <vector>

namespace quorvant::test {

struct RecordedText {
    int page;
    QPointF pos; // baseline start, in dots
    QString text;
    QFont font;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Keeps the item's own font, so tests can check boldness and point size and measure the text's
    // advance with QFontMetricsF on this device.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({page, p, item.text(), item.font()});
    }
    void drawLines(const QLineF* l, int count) override {
        for (int i = 0; i < count; ++i)
            lines.push_back(l[i]);
    }
    Type type() const override { return QPaintEngine::User; }

    int page = 1;
    std::vector<RecordedText> texts;
    std::vector<QLineF> lines;
};

class RecordingDevice : public QPaintDevice {
public:
    static constexpr int Dpi = 72;
    // engine is mutable because this const override has to hand out a non-const pointer.
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 612; // 8.5 in
        case PdmHeight:
            return 792; // 11 in
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        // Any metric not listed answers 0.
        default:
            return 0;
        }
    }
    mutable RecordingEngine engine;
};

} // namespace quorvant::test
