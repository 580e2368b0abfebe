#include "shell_fixture.h"

#include "ui/framework/launcher.h"

#include <QLineEdit>
#include <QPalette>

using namespace quorvant;
using namespace quorvant::test;

namespace {

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    return p;
}

QColor background(QWidget* w, const char* name) {
    return w->findChild<QLineEdit*>(name)->palette().color(QPalette::Base);
}

} // namespace

// A result field never looks like an input: its background is the window's
// colour of the palette in use, under a light and a dark palette alike, and
// when the palette changes while the window is open.
TEST_F(ShellTest, ResultFieldsLookDifferentFromInputsUnderEveryPalette) {
    const QPalette light = qApp->palette();
    QPalette lightPalette;
    lightPalette.setColor(QPalette::Window, QColor(239, 239, 239));
    lightPalette.setColor(QPalette::Base, Qt::white);
    struct Restore {
        QPalette p;
        ~Restore() { QApplication::setPalette(p); }
    } restore{light};
    TfrmLoanCalcMain launcher(session());
    const char* kind = "Compound/Simple Interest Calculator";
    for (const QPalette& opened : {lightPalette, darkPalette()}) {
        QApplication::setPalette(opened);
        TCalcForm* w = launcher.OpenCalculator(kind);
        ASSERT_TRUE(w);
        for (const QPalette& now : {opened, darkPalette(), lightPalette}) {
            QApplication::setPalette(now);
            QApplication::processEvents();
            const QColor result = background(w, "oedInterest");
            EXPECT_NE(result, background(w, "oedPV"));
            EXPECT_EQ(result, now.color(QPalette::Window));
            EXPECT_EQ(background(w, "oedPV"), now.color(QPalette::Base));
        }
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
