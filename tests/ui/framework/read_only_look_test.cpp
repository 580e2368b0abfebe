#include "shell_fixture.h"

#include "calculators/buf_simple_amort.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"
#include "ui/framework/palettes.h"

#include <QAbstractSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

#include <cstdlib>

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

// A result field never looks like an input: its background is the result
// background of the palette in use, under a light and a dark palette alike,
// and when the palette changes while the window is open.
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
            EXPECT_EQ(result, resultBackground(now, QPalette::Active));
            EXPECT_EQ(background(w, "oedPV"), now.color(QPalette::Base));
        }
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The result background is the window's colour where that stands apart from
// the fields' own; where it does not, a shade a third of the way from the
// fields' background to their text.
TEST(ResultBackground, IsTheWindowsColourOnlyWhereThatStandsApart) {
    const auto palette = [](QColor window, QColor base, QColor text) {
        QPalette p;
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        return p;
    };
    const struct {
        const char* what;
        QPalette palette;
        QColor result;
    } cases[] = {
        {"light", palette(QColor(239, 239, 239), Qt::white, Qt::black), QColor(239, 239, 239)},
        {"dark, far apart", palette(QColor(60, 60, 60), QColor(20, 20, 20), Qt::white),
         QColor(60, 60, 60)},
        {"dark, hardly apart",
         palette(QColor(45, 45, 48), QColor(30, 30, 30), QColor(230, 230, 230)),
         QColor(96, 96, 96)},
        {"white on black", *namedPalette("high-contrast"), QColor(85, 85, 85)},
        {"black on white", *namedPalette("high-contrast-light"), QColor(170, 170, 170)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resultBackground(c.palette, QPalette::Active), c.result) << c.what;
}

namespace {

// The colour a field is painted with, where its text is not (the figures
// stand at the right).
QColor paintedBackground(QWidget* field) {
    const QImage image = field->grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

bool alike(const QColor& a, const QColor& b) {
    return std::abs(qGray(a.rgb()) - qGray(b.rgb())) < 16;
}

} // namespace

// Under the program's palettes, high-contrast white on black and black on
// white among them, every calculator window paints its result fields (and
// the Refinance analysis) apart from its inputs, fresh and stale, and a stale
// result's figures apart from a fresh one's.
TEST_F(ShellTest, ResultsStandApartFromInputsInHighContrast) {
    struct Restore {
        QPalette p = qApp->palette();
        ~Restore() { QApplication::setPalette(p); }
    } restore;
    TfrmLoanCalcMain launcher(session());
    for (const QString& name : paletteNames()) {
        QApplication::setPalette(*namedPalette(name));
        for (const TCalcKind& kind : TfrmLoanCalcMain::Kinds()) {
            const std::string where = name.toStdString() + ", " + kind.name.toStdString();
            TCalcForm* w = launcher.OpenCalculator(kind.name);
            ASSERT_TRUE(w) << where;
            QWidget* input = nullptr;
            QList<QWidget*> results;
            for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
                if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    continue;
                if (e->isReadOnly())
                    results << e;
                else if (!input && qobject_cast<TNumericEdit*>(e))
                    input = e;
            }
            for (QPlainTextEdit* text : w->findChildren<QPlainTextEdit*>())
                results << text->viewport();
            // the schedule's totals and disclosure, once calculated
            if (kind.name == TbufSimpleAmort::KindCaption) {
                edit(w, "oedPV")->setText("10000");
                edit(w, "oedNumPmts")->setText("12");
                edit(w, "oedRate")->setText("6");
                press(w, "btnCalc");
                for (QWidget* label : w->findChildren<QWidget*>())
                    if (label->property("result").toBool())
                        results << label;
            }
            ASSERT_TRUE(input) << where;
            ASSERT_FALSE(results.isEmpty()) << where;
            const QColor inputColour = paintedBackground(input);
            EXPECT_EQ(inputColour, namedPalette(name)->color(QPalette::Base)) << where;
            for (QWidget* result : results) {
                const std::string what = where + ", " + result->objectName().toStdString() +
                                         (result->objectName().isEmpty()
                                              ? result->parentWidget()->objectName().toStdString()
                                              : std::string());
                EXPECT_FALSE(alike(paintedBackground(result), inputColour)) << what;
                // stale: greyed, still apart from the inputs
                result->setEnabled(false);
                EXPECT_FALSE(alike(paintedBackground(result), inputColour)) << what << " stale";
                const QPalette& p = result->palette();
                EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text),
                          p.color(QPalette::Active, QPalette::Text))
                    << what;
                result->setEnabled(true);
            }
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
