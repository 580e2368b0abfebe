#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace quorvant {

class TbufSimpleAmort;

// The schedule's rows as a table: every row of the buffer, one line each,
// in the grid's columns. The extra principal and the rate follow the six
// columns of every schedule; the window shows them for a schedule with
// changes.
class TScheduleModel : public QAbstractTableModel {
public:
    enum { ExtraColumn = 6, RateColumn = 7, ColumnCount = 8 };

    explicit TScheduleModel(TbufSimpleAmort& buffer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // The buffer's rows changed.
    void refresh();

private:
    TbufSimpleAmort& buffer_;
};

// The year tabs' filter over the schedule's rows: the rows [first, last]
// of its source (every row until told otherwise).
class TYearFilter : public QSortFilterProxyModel {
public:
    explicit TYearFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    // Shows the rows [first, last] (none when last < first); -1, -1: all.
    void setRows(int first, int last);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int first_ = -1;
    int last_ = -1;
};

} // namespace quorvant
