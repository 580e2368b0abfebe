// The keyboard as a user works a calculator window with it: dates typed as
// people type them, and F9 for Calc.

#include "shell_fixture.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>

#include <map>
#include <string>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const char* const dateKinds[] = {TbufSimpleAmort::KindCaption, TbufInterest::KindCaption};

// A key pressed and released on `target` as the keyboard sends it.
void press(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Each character typed in turn.
void typeKeys(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue()
                        : c == '/'  ? Qt::Key_Slash
                        : c == '-'  ? Qt::Key_Minus
                                    : Qt::Key_Period;
        press(target, key, QString(c));
    }
}

} // namespace

// Every date field of every window takes a date as it is typed, with
// slashes, dashes, one-digit parts or digits alone, and shows that date.
TEST_F(ShellTest, DatesTypedWithSeparatorsGiveThatDate) {
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"01/15/2027", QDate(2027, 1, 15)},  {"02/10/2027", QDate(2027, 2, 10)},
        {"1/5/2027", QDate(2027, 1, 5)},     {"01152027", QDate(2027, 1, 15)},
        {"12-31-2030", QDate(2030, 12, 31)}, {"3/1/2029", QDate(2029, 3, 1)},
        {"11/9/2028", QDate(2028, 11, 9)},
    };
    TfrmLoanCalcMain launcher(session());
    for (const char* kind : dateKinds) {
        TCalcForm* w = launcher.OpenCalculator(kind);
        ASSERT_TRUE(w) << kind;
        const auto dates = w->findChildren<QDateEdit*>();
        ASSERT_FALSE(dates.isEmpty()) << kind;
        for (QDateEdit* edit : dates) {
            if (!edit->isEnabled() || edit->isReadOnly())
                continue;
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(kind) + " " + edit->objectName().toStdString() + " " +
                             c.typed);
                // Tab into the field: its first part is selected, as typed over
                edit->setFocus(Qt::TabFocusReason);
                QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &tabIn);
                typeKeys(edit, c.typed);
                EXPECT_EQ(edit->date(), c.date) << edit->text().toStdString();
            }
        }
        w->close();
    }
}

// F9 runs Calc in every calculator, as Enter does in a field.
TEST_F(ShellTest, F9CalculatesInEveryCalculator) {
    TfrmLoanCalcMain launcher(session());
    const struct {
        const char* kind;
        std::map<const char*, const char*> typed;
        const char* result;
        const char* shown;
    } cases[] = {
        {"Loan Calculator",
         {{"oedPV", "10000"}, {"oedNumPmts", "360"}, {"oedRate", "6"}, {"oedPmt", "0"}},
         "oedPmt",
         "$59.96"},
        {TbufAcceleratedPmt::KindCaption,
         {{"oedPV", "10000"},
          {"oedNumPmts", "12"},
          {"oedRate", "12"},
          {"oedIncAfter", "1"},
          {"oedExtraPd", "100"}},
         "oedNewNumPmts",
         "11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TCalcForm* w = launcher.OpenCalculator(c.kind);
        ASSERT_TRUE(w);
        for (const auto& [name, text] : c.typed) {
            auto* edit = w->findChild<TNumericEdit*>(name);
            ASSERT_TRUE(edit) << name;
            edit->setText(text);
            emit edit->textEdited(text);
        }
        QWidget* first = w->findChild<TNumericEdit*>(c.typed.begin()->first);
        first->setFocus();
        press(first, Qt::Key_F9);
        EXPECT_EQ(w->findChild<TNumericEdit*>(c.result)->text(), c.shown);
        w->close();
    }
}
