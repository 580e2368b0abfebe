// The program's own palettes as a user reads them: a disabled button looks
// less active than an enabled one, and the result marker stands out on
// every window colour.

#include "ui/framework/calc_form.h"
#include "ui/framework/palettes.h"

#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace quorvant;

namespace {

// How far apart two colours are in lightness (0 to 255).
int lightnessGap(const QColor& a, const QColor& b) {
    return std::abs(qGray(a.rgb()) - qGray(b.rgb()));
}

} // namespace

TEST(Palettes, DisabledControlsAreDimmerThanEnabledOnes) {
    for (const char* name : {"dark", "high-contrast", "high-contrast-light"}) {
        SCOPED_TRACE(name);
        const QPalette p = *namedPalette(name);
        const QColor button = p.color(QPalette::Active, QPalette::Button);
        const QColor live = p.color(QPalette::Active, QPalette::ButtonText);
        const QColor off = p.color(QPalette::Disabled, QPalette::ButtonText);
        // a grey, not a bright colour that draws the eye
        EXPECT_EQ(off.hslSaturation(), 0) << off.name().toStdString();
        // less contrast than the live text, yet still readable
        EXPECT_LT(lightnessGap(off, button), lightnessGap(live, button));
        EXPECT_GE(lightnessGap(off, button), 60);
        // a disabled button's frame is as dim as its text
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Dark),
                  name == std::string("dark") ? p.color(QPalette::Active, QPalette::Dark) : off);
    }
}

TEST(Palettes, TheResultMarkerStandsOutOnLightAndDarkWindows) {
    for (const QColor window :
         {QColor(Qt::white), QColor(240, 240, 240), QColor(45, 45, 48), QColor(Qt::black)}) {
        SCOPED_TRACE(window.name().toStdString());
        for (bool calculated : {true, false})
            EXPECT_GE(lightnessGap(TCalcForm::markerColour(calculated, window), window), 80)
                << calculated;
    }
}
