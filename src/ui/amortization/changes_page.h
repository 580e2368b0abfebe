#pragma once

#include "calculators/buf_simple_amort.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace quorvant {

// The Changes page of the Basic Amortization Schedule window: the extra
// payments, lump sums, rate and payment changes of the schedule as a table
// the user edits, how extra principal works out, and the last calculation's
// comparison with the schedule without the changes.
class TScheduleChangesPage : public QWidget {
    Q_OBJECT
public:
    enum Column { cKind, cFrom, cValue, cEvery, cUntil, cPayment, ColumnCount };
    // The help page's section on changes.
    static constexpr int HelpTopic = 438;

    TScheduleChangesPage(TbufSimpleAmort& buffer, QWidget* parent = nullptr);

    // The table from the buffer's changes.
    void showChanges();
    // The buffer's changes from the table. Raises EQuorvantError naming the
    // row and what is wrong; the buffer keeps its changes then.
    void readChanges();
    // The comparison of the buffer's last calculation; blank without changes.
    void showComparison();

    // A new row of `kind`, its cells empty but for the defaults, and the
    // cursor in its first cell to type.
    void addChange(ChangeKind kind);
    // Removes the row of the current cell.
    void removeChange();

    QTableWidget* table() const { return table_; }
    // Sets a row's cells as the user types them (tests and the demo).
    void setRow(int row, ChangeKind kind, const QString& from, const QString& value,
                const QString& every = {}, const QString& until = {}, bool reamortize = false);
    QString comparisonText(int row, int column) const;
    QRadioButton* lowersPayment() const { return lowersPayment_; }

signals:
    // The changes were edited: the schedule shown no longer matches them.
    void changed();

private:
    ChangeKind kindAt(int row) const;
    QString cellText(int row, int column) const;

    TbufSimpleAmort& buffer_;
    QTableWidget* table_;
    QRadioButton* shortensTerm_;
    QRadioButton* lowersPayment_;
    std::vector<QLabel*> comparison_; // rows x (without, with)
    QLabel* notApplied_;
    bool filling_ = false;
};

} // namespace quorvant
