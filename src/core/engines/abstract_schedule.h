#pragma once

#include <vector>

namespace quorvant {

// Every period-by-period table: a list of row records that the schedule owns,
// and the operations that read it. Rows are indexed from 0.
template <class Row> class TAbstractSchedule {
public:
    using RowType = Row;
    using RowList = std::vector<Row>;

    virtual ~TAbstractSchedule() = default;

    // The rows, in order. Freed with the schedule.
    RowList Rows;

    // Index of the last row: the row count - 1, -1 when empty.
    virtual int LastIndex() const = 0;
    // Empties `dest` and appends a copy of every row, in order. Raises schedule
    // error 220 when `dest` is null.
    virtual void CopyRows(RowList* dest) const = 0;
    // Copies one row whole into `dest`. Raises schedule error 219 when `dest` is null.
    virtual void CopyRow(const Row& source, Row* dest) const = 0;
};

} // namespace quorvant
