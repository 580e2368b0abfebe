#pragma once

#include "calculators/session.h"
#include "core/foundation/dates.h"
#include "reports/report_canvas.h"

#include <cstdint>

#include <any>
#include <memory>
#include <string>

namespace quorvant {

// The choices of a calculator's Options page: where its start values come from.
struct TStartChoice {
    bool Local = false;
    bool Global = false;
    bool Publisher = true;
    bool LastCalc = true;
    bool Defaults = false;

    // The publisher's choice: the last calculation, publisher's defaults.
    void reset() { *this = TStartChoice{}; }
};

// What every calculator buffer offers its window. A buffer owns the
// calculator's record and its defaults record, calculates, persists both
// through its session's settings store, and prints and copies the record.
class TCalcBuffer {
public:
    // A buffer of `session` (the window's); null: a session of its own.
    explicit TCalcBuffer(TSession* session)
        : own_(session ? nullptr : std::make_shared<TSession>()),
          session_(session ? session : own_.get()) {}
    virtual ~TCalcBuffer() = default;

    TSession& Session() const { return *session_; }

    virtual void Calculate() = 0;
    // The text Copy puts on the clipboard (the window puts it there).
    virtual std::string ClipboardText() const = 0;
    // The margins the calculator's report is printed with.
    virtual TReportMargins ReportMargins() const { return {}; }
    virtual void PrintReport(TReportCanvas& canvas) const = 0;

    virtual void LoadGlobalDefaults() = 0;
    virtual void LoadLocalDefaults() = 0;
    virtual void ResetRecord() = 0;
    virtual void ResetDefaultsRecord() = 0;
    // Raises an error when the last calculation cannot be read.
    virtual void ReadLastCalculation() = 0;
    virtual void WriteLastCalculation() const = 0;
    virtual void ReadDefaults() = 0;
    virtual void WriteDefaults() const = 0;

    void SetTitle(const std::string& caption) { title_ = caption; }
    const std::string& Title() const { return title_; }

    // The record of the window of this kind that calculated last, if any.
    virtual bool HasLatestOfKind() const = 0;
    virtual void CopyInputsFromLatest() = 0;
    virtual void BecomeLatestOfKind() = 0;
    // Clears the reference when it is this buffer's record.
    virtual void ReleaseLatestOfKind() = 0;

    // A copy of the record, and back to it: when a calculation fails the
    // window puts the record back as it was, so that it stays the last
    // calculation and Undo returns to it.
    virtual std::any KeepRecord() const = 0;
    virtual void RestoreRecord(const std::any& kept) = 0;

    // The field the last calculation solved for (0: none, as for the
    // calculators whose unknowns are always the same).
    virtual int SolvedField() const { return 0; }

    virtual TStartChoice& StartChoice() = 0;

protected:
    TCalcBuffer(const TCalcBuffer&) = default;
    TCalcBuffer& operator=(const TCalcBuffer&) = default;

    std::string title_;

private:
    // a copy shares the session it was made in
    std::shared_ptr<TSession> own_;
    TSession* session_;
};

// A buffer whose term is a number of days or a start and an end date. Each
// operation updates the record and returns the new value; a date beyond the
// calendar leaves the record as it was and returns BadDate.
class TDateTermLinks {
public:
    virtual ~TDateTermLinks() = default;
    virtual Date SetEndFromDays() = 0;           // end := start + days
    virtual Date SetStartFromDays() = 0;         // start := end + days (days below 0)
    virtual std::int32_t SetDaysFromDates() = 0; // days := end - start
    // What the window's status strip says about the term; empty: nothing.
    virtual std::string TermStatus() const { return {}; }
};

} // namespace quorvant
