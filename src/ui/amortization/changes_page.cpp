/*
 * Lets the user edit the loan's schedule changes (extra principal, lump sums, rate changes and
 * payment changes) in a table, and shows how the schedule compares with and without them.
 * showChanges rebuilds the rows from the buffer's Changes through setRow while filling_ is set, so
 * filling the table emits no changed(). Edits by the user emit changed(). readChanges turns each
 * row into a text option for ParseChangeOption and replaces the buffer's Changes only when every
 * row parses. showComparison reads the results of the buffer's last calculation, so it is only
 * meaningful after a Calc.
 */
#include "ui/amortization/changes_page.h"

#include "calculators/date_picture.h"
#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"
#include "core/foundation/text_forms.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvant {

namespace {

// The order of this array is the order of the Kind combo's items, so a combo index is an index
// into Kinds; kindIndex and kindAt convert between the two.
constexpr ChangeKind Kinds[] = {ChangeKind::Extra, ChangeKind::LumpSum, ChangeKind::RateChange,
                                ChangeKind::PaymentChange};
// Index 1 means re-amortize; setRow and readChanges both rely on that position.
const char* const PaymentChoices[] = {"Keep payment", "Re-amortize"};
// Each of the five rows gets two value labels, Without Changes in column 0 and With Changes in
// column 1.
const char* const ComparisonRows[] = {
    "Payoff Date:", "Number of Payments:", "Total Interest:", "Interest Saved:", "Payments Saved:"};

// A kind not found in Kinds falls back to index 0, the extra payment.
int kindIndex(ChangeKind kind) {
    for (int i = 0; i < 4; ++i)
        if (Kinds[i] == kind)
            return i;
    return 0;
}

} // namespace

TScheduleChangesPage::TScheduleChangesPage(TbufSimpleAmort& buffer, QWidget* parent)
    : QWidget(parent), buffer_(buffer) {
    setObjectName("pgChanges");
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(
        "Extra payments, lump sums and rate or payment changes. A change takes effect with the "
        "first payment on or after its date; an extra principal payment may start with a payment "
        "number instead, and repeat every so many payments until a date.",
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName("gridChanges");
    table_->setHorizontalHeaderLabels(
        {"Kind", "From", "Amount / Rate %", "Every", "Until", "Payment"});
    table_->horizontalHeaderItem(cFrom)->setToolTip(
        "A date, or for extra principal a payment number");
    table_->horizontalHeaderItem(cEvery)->setToolTip("Extra principal with every k-th payment");
    table_->horizontalHeaderItem(cUntil)->setToolTip("The last date of a recurring extra payment");
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(true);
    table_->setAccessibleName("Schedule changes");
    table_->setTabKeyNavigation(true);
    layout->addWidget(table_, 1);
    // setItem during filling also fires cellChanged, so the filling_ guard keeps a refill from
    // reporting an edit.
    connect(table_, &QTableWidget::cellChanged, this, [this] {
        if (!filling_)
            emit changed();
    });

    auto* buttons = new QHBoxLayout;
    // Returns the button so that the callers below can chain setToolTip onto it.
    auto button = [&](const char* name, const QString& text, const std::function<void()>& run) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [run] { run(); });
        buttons->addWidget(b);
        return b;
    };
    button("btnAddExtra", "Add &Extra", [this] {
        addChange(ChangeKind::Extra);
    })->setToolTip("Extra principal with every payment, or every few, from a payment or a date");
    button("btnAddLump", "Add Lump S&um", [this] {
        addChange(ChangeKind::LumpSum);
    })->setToolTip("One extra principal payment, with the payment due on or after its date");
    button("btnAddRate", "Add &Rate Change", [this] {
        addChange(ChangeKind::RateChange);
    })->setToolTip("A new annual rate from a date");
    button("btnAddPayment", "Add Pa&yment Change", [this] {
        addChange(ChangeKind::PaymentChange);
    })->setToolTip("A new regular payment from a date");
    button("btnRemoveChange", "Re&move", [this] {
        removeChange();
    })->setToolTip("Removes the change of the current row");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* extraBox = new QGroupBox("Extra principal", this);
    auto* extraLayout = new QHBoxLayout(extraBox);
    shortensTerm_ = new QRadioButton("Shortens the &term (the payment is kept)", extraBox);
    shortensTerm_->setObjectName("rbShortensTerm");
    lowersPayment_ = new QRadioButton("Lo&wers the payment (the term is kept)", extraBox);
    lowersPayment_->setObjectName("rbLowersPayment");
    shortensTerm_->setChecked(true);
    shortensTerm_->setToolTip("Extra principal keeps the payment: the loan is paid off sooner");
    lowersPayment_->setToolTip(
        "Extra principal keeps the term: the loan is re-amortized after each extra payment");
    extraLayout->addWidget(shortensTerm_);
    extraLayout->addWidget(lowersPayment_);
    extraLayout->addStretch(1);
    // The two radio buttons share a parent and are auto-exclusive, so lowersPayment_ toggles
    // whichever one the user picks; one connection is enough to catch every switch.
    connect(lowersPayment_, &QRadioButton::toggled, this, [this] {
        if (!filling_)
            emit changed();
    });
    layout->addWidget(extraBox);

    auto* compareBox = new QGroupBox("Compared with the schedule without changes", this);
    compareBox->setObjectName("gbComparison");
    auto* grid = new QGridLayout(compareBox);
    grid->addWidget(new QLabel("<b>Without Changes</b>", compareBox), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel("<b>With Changes</b>", compareBox), 0, 2, Qt::AlignRight);
    // Labels are pushed in row-major order, so row r, column c sits at index r*2+c; set() in
    // showComparison and comparisonText depend on this layout.
    for (int r = 0; r < 5; ++r) {
        grid->addWidget(new QLabel(ComparisonRows[r], compareBox), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            auto* value = new QLabel(compareBox);
            value->setObjectName(QString("lCompare%1%2").arg(r).arg(c));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(value, r + 1, c + 1);
            comparison_.push_back(value);
        }
    }
    grid->setColumnStretch(3, 1);
    notApplied_ = new QLabel(compareBox);
    notApplied_->setObjectName("lNotApplied");
    notApplied_->setWordWrap(true);
    // The not-applied note spans all four columns on row 6, below the five figure rows.
    grid->addWidget(notApplied_, 6, 0, 1, 4);
    layout->addWidget(compareBox);

    // F1 on any control of the page opens its help; a screen reader reads
    // each control's hint
    for (QWidget* w : findChildren<QWidget*>()) {
        // Controls that cannot take focus, such as labels, cannot receive F1 or be reached by a
        // screen reader, so they are skipped.
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        w->setProperty("helpTopic", HelpTopic);
        // An existing description is kept; otherwise the tooltip is used, or the intro text when
        // there is no tooltip.
        if (w->accessibleDescription().isEmpty())
            w->setAccessibleDescription(w->toolTip().isEmpty() ? intro->text() : w->toolTip());
    }
}

void TScheduleChangesPage::setRow(int row, ChangeKind kind, const QString& from,
                                  const QString& value, const QString& every, const QString& until,
                                  bool reamortize) {
    // The caller's flag is saved and restored rather than cleared, so calls made from showChanges,
    // which already holds filling_, do not end its suppression early.
    const bool filling = filling_;
    filling_ = true;
    // The table grows to reach the row. addChange and showChanges always ask for the next row, so
    // at most one row is added per call.
    if (row >= table_->rowCount())
        table_->setRowCount(row + 1);
    // A refilled row reuses its combo boxes; cell widgets are created only the first time a row is
    // filled.
    auto* kindBox = qobject_cast<QComboBox*>(table_->cellWidget(row, cKind));
    if (!kindBox) {
        kindBox = new QComboBox(table_);
        for (ChangeKind k : Kinds)
            kindBox->addItem(ChangeKindCaption(k));
        kindBox->setAccessibleName("Kind");
        connect(kindBox, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_)
                emit changed();
        });
        kindBox->setProperty("helpTopic", HelpTopic);
        table_->setCellWidget(row, cKind, kindBox);
    }
    kindBox->setCurrentIndex(kindIndex(kind));
    auto* paymentBox = qobject_cast<QComboBox*>(table_->cellWidget(row, cPayment));
    if (!paymentBox) {
        paymentBox = new QComboBox(table_);
        for (const char* choice : PaymentChoices)
            paymentBox->addItem(choice);
        paymentBox->setAccessibleName("Payment after a rate change");
        paymentBox->setToolTip("After a new rate: keep the payment (the term changes) or "
                               "re-amortize over the remaining term (the payment changes)");
        connect(paymentBox, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_)
                emit changed();
        });
        paymentBox->setProperty("helpTopic", HelpTopic);
        table_->setCellWidget(row, cPayment, paymentBox);
        // When the user changes the kind, the payment choice is enabled only for a rate change.
        // The bounds test covers the index -1 that a combo reports when it has no current item.
        connect(kindBox, &QComboBox::currentIndexChanged, paymentBox, [paymentBox](int index) {
            paymentBox->setEnabled(index >= 0 && index < 4 &&
                                   Kinds[index] == ChangeKind::RateChange);
        });
    }
    paymentBox->setCurrentIndex(reamortize ? 1 : 0);
    // the choice belongs to a new rate
    paymentBox->setEnabled(kind == ChangeKind::RateChange);
    // The four text cells are replaced on every call, including the blank ones.
    const QString texts[] = {from, value, every, until};
    const int columns[] = {cFrom, cValue, cEvery, cUntil};
    for (int i = 0; i < 4; ++i)
        table_->setItem(row, columns[i], new QTableWidgetItem(texts[i]));
    filling_ = filling;
}

// A new extra payment starts at payment number 1 and repeats every 1 payment; other kinds start
// with a blank From. setRow stays silent under filling_, so the explicit changed() below is the
// one notice for the new row.
void TScheduleChangesPage::addChange(ChangeKind kind) {
    const int row = table_->rowCount();
    setRow(row, kind, kind == ChangeKind::Extra ? "1" : "", "",
           kind == ChangeKind::Extra ? "1" : "");
    table_->setCurrentCell(row, cFrom);
    table_->setFocus();
    // Opens the editor on From, the first cell the user has to fill in.
    table_->editItem(table_->item(row, cFrom));
    emit changed();
}

void TScheduleChangesPage::removeChange() {
    // With no current row there is nothing to remove, and no signal is sent.
    const int row = table_->currentRow();
    if (row < 0)
        return;
    table_->removeRow(row);
    emit changed();
}

ChangeKind TScheduleChangesPage::kindAt(int row) const {
    const auto* box = qobject_cast<QComboBox*>(table_->cellWidget(row, cKind));
    // A missing combo, or an index of -1, is read as Kinds[0].
    const int index = box ? box->currentIndex() : 0;
    return Kinds[index >= 0 && index < 4 ? index : 0];
}

QString TScheduleChangesPage::cellText(int row, int column) const {
    const QTableWidgetItem* item = table_->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void TScheduleChangesPage::showChanges() {
    filling_ = true;
    // Clearing the row count also deletes the rows' cell widgets, so setRow builds fresh combo
    // boxes for every row.
    table_->setRowCount(0);
    const TNumberFormat& f = buffer_.Session().Format();
    const auto& list = buffer_.Changes.List;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TScheduleChange& c = list[i];
        auto date = [&](Date d) {
            // Date 0 stands for no date and shows as a blank cell.
            return d == 0 ? QString() : QString::fromStdString(dateToText(d, buffer_.DatePicture));
        };
        // A change with no start date started at a payment number, which is shown as a bare
        // number.
        const QString from = c.StartDate != 0 ? date(c.StartDate) : QString::number(c.StartPayment);
        // Rates are shown with 4 decimals and amounts with 2, in the session's number format.
        const QString value = c.Kind == ChangeKind::RateChange
                                  ? QString::fromStdString(f.fixed(c.RatePct, 4))
                                  : QString::fromStdString(f.fixed(MoneyToExtended(c.Amount), 2));
        const bool extra = c.Kind == ChangeKind::Extra;
        setRow(static_cast<int>(i), c.Kind, from, value, extra ? QString::number(c.Every) : "",
               extra ? date(c.Until) : "", c.Reamortize);
    }
    (buffer_.Changes.ExtraLowersPayment ? lowersPayment_ : shortensTerm_)->setChecked(true);
    filling_ = false;
}

void TScheduleChangesPage::readChanges() {
    const TNumberFormat& f = buffer_.Session().Format();
    TScheduleChanges changes;
    changes.ExtraLowersPayment = lowersPayment_->isChecked();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const ChangeKind kind = kindAt(row);
        auto fail = [&](const std::string& why) {
            // Rows are numbered from 1 in the message, for example "Changes, row 2 (<caption>):
            // the amount is missing.".
            throw EQuorvantError(0, std::string("Changes, row ") + std::to_string(row + 1) + " (" +
                                        ChangeKindCaption(kind) + "): " + why + ".");
        };
        // a date as the window shows dates, or ISO; a payment number as digits
        auto when = [&](const QString& text, bool numberAllowed) {
            const std::string t = text.toStdString();
            if (numberAllowed && !text.isEmpty() &&
                text.toStdString().find_first_not_of("0123456789") == std::string::npos)
                return t;
            Date d = textToDate(t, buffer_.DatePicture);
            if (d == BadDate)
                d = ParseIsoDate(t);
            if (d == BadDate)
                fail(std::string("'") + t + "' is not a date" +
                     (numberAllowed ? " or a payment number" : ""));
            return IsoDateText(d);
        };
        // Removes the currency symbol, thousands separator, percent sign and spaces. With "." as
        // the thousands separator and "," as the decimal separator, "1.250,50 %" becomes
        // "1250,50", and the step below turns it into "1250.50". The thousands separator must be
        // removed before the decimal conversion.
        std::string value = cellText(row, cValue).toStdString();
        for (const std::string& drop :
             {f.currencySymbol, f.thousandSeparator, std::string("%"), std::string(" ")})
            if (!drop.empty())
                for (auto at = value.find(drop); at != std::string::npos; at = value.find(drop))
                    value.erase(at, drop.size());
        if (f.decimalSeparator != "." && !f.decimalSeparator.empty()) {
            // the locale's decimal separator as a point
            std::string plain;
            for (std::size_t at = 0; at < value.size();) {
                if (value.compare(at, f.decimalSeparator.size(), f.decimalSeparator) == 0) {
                    plain.push_back('.');
                    at += f.decimalSeparator.size();
                } else {
                    plain.push_back(value[at++]);
                }
            }
            value = std::move(plain);
        }
        if (value.empty())
            fail(kind == ChangeKind::RateChange ? "the rate is missing" : "the amount is missing");
        // Builds the option text. An extra payment reads value@from/every[/until], for example
        // "100@1/1". A rate change reads value@<ISO date>:reamortize or :keep-payment. Lump sums
        // and payment changes read value@<ISO date>.
        std::string text = value + "@" + when(cellText(row, cFrom), kind == ChangeKind::Extra);
        if (kind == ChangeKind::Extra) {
            const QString every = cellText(row, cEvery);
            const QString until = cellText(row, cUntil);
            // A blank Every means every payment.
            text += std::string("/") + (every.isEmpty() ? std::string("1") : every.toStdString());
            if (!until.isEmpty())
                text += std::string("/") + when(until, false);
        } else if (kind == ChangeKind::RateChange) {
            const auto* box = qobject_cast<QComboBox*>(table_->cellWidget(row, cPayment));
            text += box && box->currentIndex() == 1 ? ":reamortize" : ":keep-payment";
        }
        std::string why;
        // An empty result carries its reason in why, which is reported with the row's number.
        const auto change = ParseChangeOption(kind, text, why);
        if (!change)
            fail(why);
        changes.List.push_back(*change);
    }
    // Reached only when every row has parsed; a throw from any row leaves buffer_.Changes as it
    // was.
    buffer_.Changes = std::move(changes);
}

void TScheduleChangesPage::showComparison() {
    // Every label is cleared first, so no figures from an earlier calculation survive when there
    // is nothing to compare.
    for (QLabel* l : comparison_)
        l->clear();
    notApplied_->clear();
    if (!buffer_.HasChanges() || !buffer_.HasSchedule())
        return;
    const auto& r = buffer_.Schedule.Results;
    const TNumberFormat& f = buffer_.Session().Format();
    auto date = [&](Date d) { return QString::fromStdString(dateToText(d, buffer_.DatePicture)); };
    auto money = [&](Money m) { return QString::fromStdString(f.money(MoneyToExtended(m))); };
    auto set = [&](int row, int column, const QString& text) {
        comparison_[static_cast<std::size_t>(row * 2 + column)]->setText(text);
    };
    // The Without Changes column and the saved figures are filled only when the results have a
    // baseline payoff row. For example, a baseline of 360 payments against a last row of 300 shows
    // 60 Payments Saved, in the With Changes column.
    if (r.BaselineRowNo > 0) {
        set(0, 0, date(r.BaselinePayoff));
        set(1, 0, QString::number(r.BaselineRowNo));
        set(2, 0, money(r.BaselineInterest));
        set(3, 1, money(buffer_.Schedule.InterestSaved()));
        set(4, 1, QString::number(r.BaselineRowNo - r.LastRowNo));
    }
    set(0, 1, date(r.LastPmtDate));
    set(1, 1, QString::number(r.LastRowNo));
    set(2, 1, money(r.FinanceCharge));
    QStringList unused;
    // A ChangeRows entry of 0 marks a change that was never applied. The changes are listed
    // numbered from 1, like the table rows, so {12, 0, 0} gives "Not applied (after the payoff):
    // row 2, row 3.".
    for (std::size_t i = 0; i < r.ChangeRows.size(); ++i)
        if (r.ChangeRows[i] == 0)
            unused << QString::number(i + 1);
    if (!unused.isEmpty())
        notApplied_->setText("Not applied (after the payoff): row " + unused.join(", row ") + ".");
}

QString TScheduleChangesPage::comparisonText(int row, int column) const {
    // Uses the same r*2+c layout as the constructor. at() throws std::out_of_range unless row is
    // between 0 and 4 and column is 0 or 1.
    return comparison_.at(static_cast<std::size_t>(row * 2 + column))->text();
}

} // namespace quorvant
