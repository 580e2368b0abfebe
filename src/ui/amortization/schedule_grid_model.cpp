#include "ui/amortization/schedule_grid_model.h"

#include "calculators/buf_simple_amort.h"

namespace quorvant {

TScheduleModel::TScheduleModel(TbufSimpleAmort& buffer, QObject* parent)
    : QAbstractTableModel(parent), buffer_(buffer) {}

int TScheduleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(buffer_.Schedule.Rows.size());
}

int TScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TScheduleModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int at = index.row();
    if (at < 0 || at >= static_cast<int>(buffer_.Schedule.Rows.size()))
        return {};
    const TschFlexRow& row = buffer_.Schedule.Rows[static_cast<std::size_t>(at)];
    const TNumberFormat& format = buffer_.Session().Format();
    switch (index.column()) {
    case 0:
        return QString::fromStdString(row.Label);
    case 1:
        return QString::fromStdString(buffer_.RowDateText(row));
    case 2:
        return QString::fromStdString(format.number(row.Payment, 2));
    case 3:
        return QString::fromStdString(format.number(row.Principal, 2));
    case 4:
        return QString::fromStdString(format.number(row.Interest, 2));
    case ExtraColumn:
        return row.ExtraPayment == 0 ? QString()
                                     : QString::fromStdString(format.number(row.ExtraPayment, 2));
    case RateColumn:
        // the rate where it changes
        return row.RateChange ? QString::fromStdString(format.fixed(row.RatePct, 4)) : QString();
    default:
        return QString::fromStdString(format.number(row.Balance, 2));
    }
}

QVariant TScheduleModel::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const titles[] = {"#/YR",     "Date",    "Payment", "Principal",
                                         "Interest", "Balance", "Extra",   "Rate"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString(titles[section]);
    return {};
}

void TScheduleModel::refresh() {
    beginResetModel();
    endResetModel();
}

void TYearFilter::setRows(int first, int last) {
    first_ = first;
    last_ = last;
    invalidateFilter();
}

bool TYearFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (first_ == -1 && last_ == -1)
        return true;
    return sourceRow >= first_ && sourceRow <= last_;
}

} // namespace quorvant
