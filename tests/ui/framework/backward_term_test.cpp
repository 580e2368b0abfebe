#include "shell_fixture.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>

#include <functional>

using namespace quorvant;
using namespace quorvant::test;

namespace {

void type(QWidget* w, const char* name, const QString& text) {
    auto* e = w->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setText(text);
    emit e->textEdited(text);
}
QString status(QWidget* w) {
    return w->findChild<QStatusBar*>()->currentMessage();
}

} // namespace

// A negative term keeps its linked dates and its negative interest, and the
// status strip says that the term runs backwards, until it runs forwards again.
TEST_F(ShellTest, ABackwardTermIsCalculatedAndSaidSo) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcInterest*>(launcher.OpenCalculator(TbufInterest::KindCaption));
    auto* start = w->findChild<QDateEdit*>("oedStartDate");
    auto* end = w->findChild<QDateEdit*>("oedEndDate");
    end->setDate(QDate(2004, 3, 31));
    emit end->editingFinished();
    type(w, "oedPV", "1000");
    type(w, "oedRate", "10");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool backwards;
        const char* days;
    };
    const Step steps[] = {
        {"-30 days typed", [&] { type(w, "oedNumDays", "-30"); }, true, "30 days"},
        {"30 days typed", [&] { type(w, "oedNumDays", "30"); }, false, ""},
        {"an end before the start",
         [&] {
             start->setDate(QDate(2004, 3, 31));
             emit start->editingFinished();
             end->setDate(QDate(2004, 3, 1));
             emit end->editingFinished();
         },
         true, "30 days"},
        {"the end moved after the start",
         [&] {
             end->setDate(QDate(2004, 4, 10));
             emit end->editingFinished();
         },
         false, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        if (s.backwards) {
            EXPECT_TRUE(status(w).startsWith("The term runs backwards")) << status(w).toStdString();
            EXPECT_TRUE(status(w).contains(s.days)) << status(w).toStdString();
            EXPECT_EQ(w->findChild<TNumericEdit*>("oedNumDays")->value(), -30);
        } else {
            EXPECT_EQ(status(w), "");
        }
        // the figures are the calculation's, negative interest and all
        w->btnCalcClick();
        ASSERT_TRUE(w->calculated());
        const QString interest = w->findChild<QLineEdit*>("oedInterest")->text();
        EXPECT_EQ(interest.startsWith("-$"), s.backwards) << interest.toStdString();
        EXPECT_EQ(w->typedBuffer().Record.Interest < 0, s.backwards);
        EXPECT_EQ(status(w).startsWith("The term runs backwards"), s.backwards);
    }
    w->close();
}
