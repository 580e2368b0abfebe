#include "ui/framework/palettes.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cstdlib>

namespace quorvant {

namespace {

struct TPaletteColours {
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, link, disabledText, toolTipBase, toolTipText;
};

QPalette makePalette(const TPaletteColours& c) {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, off ? c.disabledText : c.windowText);
        p.setColor(group, QPalette::Base, c.base);
        p.setColor(group, QPalette::AlternateBase, c.alternateBase);
        p.setColor(group, QPalette::Text, off ? c.disabledText : c.text);
        p.setColor(group, QPalette::PlaceholderText, c.disabledText);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, off ? c.disabledText : c.buttonText);
        p.setColor(group, QPalette::BrightText, c.highlightedText);
        p.setColor(group, QPalette::Highlight, off ? c.disabledText : c.highlight);
        p.setColor(group, QPalette::HighlightedText, c.highlightedText);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link);
        p.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
        p.setColor(group, QPalette::ToolTipText, c.toolTipText);
        // the frames of fields and buttons: the text's colour where the
        // palette is one of high contrast
        // palette is one of high contrast; a disabled control's frame is
        // drawn as dimly as its text
        const QColor frame = off ? c.disabledText : c.windowText;
        p.setColor(group, QPalette::Light, frame);
        p.setColor(group, QPalette::Midlight, c.button.lighter(130));
        p.setColor(group, QPalette::Mid, frame);
        p.setColor(group, QPalette::Dark, frame);
        p.setColor(group, QPalette::Shadow, frame);
    }
    return p;
}

QPalette darkPalette() {
    QPalette p =
        makePalette({QColor(45, 45, 48), QColor(230, 230, 230), QColor(30, 30, 30),
                     QColor(40, 40, 44), QColor(230, 230, 230), QColor(58, 58, 62),
                     QColor(230, 230, 230), QColor(42, 110, 187), Qt::white, QColor(110, 170, 240),
                     QColor(130, 130, 130), QColor(30, 30, 30), QColor(230, 230, 230)});
    // a dark style keeps soft frames
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Light, QColor(80, 80, 84));
        p.setColor(group, QPalette::Midlight, QColor(70, 70, 74));
        p.setColor(group, QPalette::Mid, QColor(36, 36, 38));
        p.setColor(group, QPalette::Dark, QColor(25, 25, 27));
        p.setColor(group, QPalette::Shadow, QColor(10, 10, 10));
    }
    return p;
}

// Greys differ by less than this (of 255) and look alike.
constexpr int Alike = 16;

bool alike(const QColor& a, const QColor& b) {
    return std::abs(qGray(a.rgb()) - qGray(b.rgb())) < Alike;
}

QColor between(const QColor& from, const QColor& to, int parts) {
    const auto part = [parts](int a, int b) { return a + (b - a) / parts; };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()),
                  part(from.blue(), to.blue()));
}

class TPaletteStyle : public QProxyStyle {
public:
    TPaletteStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_FrameLineEdit && element != PE_Frame)
            return;
        // Fusion's outline: the window's colour made darker
        const QColor window = option->palette.color(QPalette::Window);
        if (!alike(window.darker(140), window) || (option->state & State_HasFocus))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(between(window, option->palette.color(QPalette::WindowText), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

QStyle* paletteStyle() {
    return new TPaletteStyle;
}

QStringList paletteNames() {
    return {"dark", "high-contrast", "high-contrast-light"};
}

std::optional<QPalette> namedPalette(const QString& name) {
    if (name == "dark")
        return darkPalette();
    if (name == "high-contrast")
        return makePalette({Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::black,
                            Qt::white, QColor(0, 255, 255), Qt::black, QColor(255, 255, 0),
                            QColor(140, 140, 140), Qt::black, Qt::white});
    if (name == "high-contrast-light")
        return makePalette({Qt::white, Qt::black, Qt::white, Qt::white, Qt::black, Qt::white,
                            Qt::black, QColor(0, 0, 160), Qt::white, QColor(0, 0, 200),
                            QColor(112, 112, 112), Qt::white, Qt::black});
    return std::nullopt;
}

QColor resultBackground(const QPalette& palette, QPalette::ColorGroup group) {
    const QColor window = palette.color(group, QPalette::Window);
    const QColor base = palette.color(group, QPalette::Base);
    if (!alike(window, base))
        return window;
    return between(base, palette.color(QPalette::Active, QPalette::Text), 3);
}

QPalette resultPalette(QPalette palette) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, resultBackground(palette, group));
    return palette;
}

} // namespace quorvant
