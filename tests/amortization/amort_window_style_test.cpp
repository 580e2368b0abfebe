#include "ui/framework/shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"

#include <QDateEdit>
#include <QLabel>
#include <QPalette>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// A dark palette as a desktop's dark style sets it.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(55, 55, 58));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 63));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return p;
}

// Sets the program's palette and font for one test.
struct LookFor {
    LookFor(const QPalette& palette, int pointSize)
        : palette_(qApp->palette()), font_(qApp->font()) {
        QApplication::setPalette(palette);
        QFont f = font_;
        f.setPointSize(pointSize);
        QApplication::setFont(f);
    }
    ~LookFor() {
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }
    QPalette palette_;
    QFont font_;
};

} // namespace

// Under a dark style with a larger font every total shows whole: a label is
// as wide as its text, for totals in the millions too.
TEST_F(ShellTest, TotalsShowWholeUnderADarkStyleAndALargeFont) {
    LookFor dark(darkPalette(), 14);
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    ASSERT_TRUE(w);
    for (double pv : {100000.0, 25000000.0}) {
        SCOPED_TRACE(pv);
        edit(w, "oedPV")->setText(QString::number(pv));
        edit(w, "oedNumPmts")->setText("360");
        edit(w, "oedRate")->setText("6");
        w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2026, 1, 15));
        w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2026, 3, 1));
        press(w, "btnCalc");
        QApplication::processEvents();
        for (const char* name :
             {"lTotalPmt", "lTotalPrincipal", "lTotalInterest", "lRunningTotalPmt",
              "lRunningTotalPrincipal", "lRunningTotalInterest"}) {
            auto* l = w->findChild<QLabel*>(name);
            ASSERT_TRUE(l);
            EXPECT_FALSE(l->text().isEmpty());
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << name << " " << l->text().toStdString();
        }
    }
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
