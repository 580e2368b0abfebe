/*
 * Exports the schedule as an xlsx workbook when QUORVANT_XLSX is defined; otherwise
 * WorkbookAvailable answers false and SaveWorkbook throws. SaveWorkbook has libxlsxwriter write
 * three sheets, Loan, Schedule and Years, into a hidden scratch file beside the target. It then
 * reads those bytes back and hands them to writeFileAtomically, so the target is replaced whole.
 * The Schedule sheet holds the values, and the totals on Years and Loan are SUM formulas over its
 * cells, each stored with the program's own sum as its cached result. An EQuorvantError raised on
 * the way comes out with the target path in its message, and the scratch file is unlinked as
 * SaveWorkbook leaves.
 */
#include "calculators/buf_simple_amort.h"

#include "core/foundation/errors.h"

#ifdef QUORVANT_XLSX

#include "core/foundation/atomic_file.h"
#include "core/foundation/captions.h"
#include "core/foundation/date_text.h"
#include "core/foundation/text_helpers.h"
#include "core/foundation/typed_rate.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <stdlib.h>
#include <unistd.h>

#endif

namespace quorvant {

#ifndef QUORVANT_XLSX

// Without QUORVANT_XLSX this build cannot write workbooks.
bool TbufSimpleAmort::WorkbookAvailable() {
    return false;
}

void TbufSimpleAmort::SaveWorkbook(const std::string&) const {
    // Error code 0, like every error raised in this file.
    throw EQuorvantError(0, "xlsx export is not available in this build");
}

#else

bool TbufSimpleAmort::WorkbookAvailable() {
    return true;
}

namespace {

// The library writes a workbook to a file it opens by name: a scratch file
// beside the target, removed whatever happens, whose bytes then replace the
// target whole.
class ScratchFile {
public:
    // Names the file ".<target name>.XXXXXX" in the target's folder, or in "." when the path has
    // no folder.
    explicit ScratchFile(const std::filesystem::path& target) {
        const std::filesystem::path folder =
            target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        // appended piece by piece: a "literal" + string temporary trips a
        // false GCC 12 warning at -O3
        std::string hidden(1, '.');
        hidden += target.filename().string();
        hidden += ".XXXXXX";
        std::string name = (folder / hidden).string();
        // mkstemp replaces the X's and creates a new file with a unique name. Its handle is closed
        // at once, because the library opens the file again by name when the workbook closes.
        const int handle = ::mkstemp(name.data());
        if (handle < 0)
            throw EQuorvantError(0, std::strerror(errno));
        ::close(handle);
        path_ = std::move(name);
    }
    // Unlinks on every exit, success included, since SaveWorkbook has read the bytes by then.
    ~ScratchFile() { ::unlink(path_.c_str()); }
    // Not copyable, so a single object owns the unlink of the path.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    // Reads the whole file in binary; a failed stream is reported with the EIO message.
    std::string bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            throw EQuorvantError(0, std::strerror(EIO));
        return bytes;
    }

private:
    std::string path_;
};

// Turns any library status other than LXW_NO_ERROR into an EQuorvantError carrying the library's
// text.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw EQuorvantError(0, lxw_strerror(error));
}

// A caption as the report prints it: the first "&" and the first "?"
// removed.
std::string label(std::string_view caption) {
    return StripChar('?', StripChar('&', caption));
}

// The money format of the session's conventions: the currency symbol where
// its texts put it; the separators are the reader's.
std::string currencyFormat(const TNumberFormat& format) {
    // Builds one section of a number format from a currency pattern. "%s" becomes "#,##0.00", the
    // currency sign (two bytes in UTF-8) becomes the session's symbol, and anything else is
    // literal text placed in quotation marks. With symbol "$", "¤%s" gives "\"$\"#,##0.00" and
    // "(¤%s)" gives "\"($\"#,##0.00\")\"".
    auto shape = [&](std::string_view pattern) {
        std::string code, literal;
        auto flush = [&] {
            if (!literal.empty())
                code += "\"" + literal + "\"";
            literal.clear();
        };
        for (std::size_t i = 0; i < pattern.size();) {
            if (pattern.substr(i, 2) == "%s") {
                flush();
                code += "#,##0.00";
                i += 2;
            } else if (pattern.substr(i, 2) == "\u00A4") {
                literal += format.currencySymbol;
                i += 2;
            } else {
                literal += pattern[i++];
            }
            // a quotation mark would end the literal
            std::erase(literal, '"');
        }
        flush();
        return code;
    };
    // The positive and negative sections are joined by ";", the spreadsheet's two-section form.
    return shape(format.positiveCurrency) + ";" + shape(format.negativeCurrency);
}

// The date picture as a number format: the day, month and year runs as they
// are, every other character a literal.
std::string dateFormat(std::string_view picture) {
    // The letters d, m and y, in either case, become the lowercase codes. Every other character is
    // escaped with a backslash so it prints as itself: "MM/DD/YYYY" gives "mm\/dd\/yyyy".
    std::string code;
    for (const char c : picture) {
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            code += lower;
        } else {
            code += '\\';
            code += c;
        }
    }
    // A picture that lacks a day, a month or a year falls back to "yyyy-mm-dd", so no cell shows a
    // partial date.
    return code.find('d') == std::string::npos || code.find('m') == std::string::npos ||
                   code.find('y') == std::string::npos
               ? std::string("yyyy-mm-dd")
               : code;
}

// Money as the program holds it: whole units of 1/10000.
double moneyValue(double amount) {
    // Round-trips through Money so a cell holds the amount at the grain the totals use, not the
    // raw double.
    return MoneyToFloat(MoneyFromFloat(amount));
}

struct WorkbookFree {
    // Frees a workbook that was never closed. After owner.release() at close, workbook_close frees
    // it instead.
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The spreadsheet's name of a cell: column letter (A to Z) and row number
// counted from 1.
std::string cell(char column, std::size_t row, bool fixedRow = false) {
    // The rows passed in are the library's 0-based lines, so the name adds 1: cell('C', 1) is
    // "C2", and with fixedRow it is "C$2".
    return std::string(1, column) + (fixedRow ? "$" : "") + std::to_string(row + 1);
}

} // namespace

void TbufSimpleAmort::SaveWorkbook(const std::string& path) const {
    try {
        // An empty schedule is refused before any file is created.
        if (Schedule.Rows.empty())
            throw EQuorvantError(0, "there is no schedule");
        ScratchFile scratch{std::filesystem::path(path)};
        // The workbook writes to the scratch path, never to the target.
        std::unique_ptr<lxw_workbook, WorkbookFree> owner(workbook_new(scratch.path().c_str()));
        if (!owner)
            throw EQuorvantError(0, lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        lxw_workbook* book = owner.get();

        // A format of the workbook; `code` its number format, if any.
        auto addFormat = [book](const std::string& code, bool isBold = false) {
            lxw_format* format = workbook_add_format(book);
            if (!format)
                check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            if (!code.empty())
                format_set_num_format(format, code.c_str());
            if (isBold)
                format_set_bold(format);
            return format;
        };
        // Each format is created once and shared by every cell that uses it.
        lxw_format* bold = addFormat("", true);
        lxw_format* heading = addFormat("", true);
        format_set_align(heading, LXW_ALIGN_RIGHT);
        lxw_format* money = addFormat(currencyFormat(Session().Format()));
        lxw_format* boldMoney = addFormat(currencyFormat(Session().Format()), true);
        lxw_format* date = addFormat(dateFormat(DatePicture));
        format_set_align(date, LXW_ALIGN_RIGHT);
        lxw_format* count = addFormat("0");
        lxw_format* rate = addFormat("0.0000");
        lxw_format* points = addFormat("0.00");

        lxw_worksheet* loan = workbook_add_worksheet(book, "Loan");
        lxw_worksheet* schedule = workbook_add_worksheet(book, "Schedule");
        lxw_worksheet* years = workbook_add_worksheet(book, "Years");
        if (!loan || !schedule || !years)
            check(LXW_ERROR_MEMORY_MALLOC_FAILED);

        // A date the spreadsheet counts (from 1900 on) is a date; an earlier
        // one is its text.
        auto writeDate = [&](lxw_worksheet* sheet, std::size_t row, int column, Date day) {
            const DayMonthYear d = DateToDMY(day);
            // Years before 1900 are written as ISO text, still in the right-aligned date format.
            if (d.year < 1900) {
                check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                             static_cast<lxw_col_t>(column),
                                             IsoDateText(day).c_str(), date));
                return;
            }
            // The time fields are zero: a date with no time of day.
            lxw_datetime when{d.year, d.month, d.day, 0, 0, 0.0};
            check(worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row),
                                           static_cast<lxw_col_t>(column), &when, date));
        };
        auto text = [&](lxw_worksheet* sheet, std::size_t row, int column, const std::string& s,
                        lxw_format* format = nullptr) {
            check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                         static_cast<lxw_col_t>(column), s.c_str(), format));
        };
        auto number = [&](lxw_worksheet* sheet, std::size_t row, int column, double value,
                          lxw_format* format) {
            check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row),
                                         static_cast<lxw_col_t>(column), value, format));
        };
        // The cached value lets a reader that does not recalculate show the program's own figure.
        auto formula = [&](lxw_worksheet* sheet, std::size_t row, int column, const std::string& f,
                           lxw_format* format, double value) {
            check(worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(row),
                                              static_cast<lxw_col_t>(column), f.c_str(), format,
                                              value));
        };

        // The schedule: a heading, then one line a row from line 2 on, with
        // the window's columns: Payment + Extra = Interest + Principal on
        // every line, the rate where the interest is first charged at a new
        // one.
        const char* const columns[] = {"#/Yr",     "Date",      "Payment", "Extra",
                                       "Interest", "Principal", "Balance", "Rate"};
        for (int c = 0; c < 8; ++c)
            text(schedule, 0, c, columns[c], c == 0 ? bold : heading);
        for (std::size_t i = 0; i < Schedule.Rows.size(); ++i) {
            const TschFlexRow& row = Schedule.Rows[i];
            text(schedule, i + 1, 0, row.Label);
            writeDate(schedule, i + 1, 1, row.Date);
            number(schedule, i + 1, 2, moneyValue(row.Payment), money);
            number(schedule, i + 1, 3, moneyValue(row.ExtraPayment), money);
            number(schedule, i + 1, 4, moneyValue(row.Interest), money);
            number(schedule, i + 1, 5, moneyValue(row.Principal), money);
            number(schedule, i + 1, 6, moneyValue(row.Balance), money);
            // The rate column stays empty except on rows flagged RateChange.
            if (row.RateChange)
                number(schedule, i + 1, 7, row.RatePct, rate);
        }
        // Schedule.Rows[k] sits on line firstLine + k. With three rows the lines are 1 to 3, which
        // are cells C2 to C4.
        const std::size_t firstLine = 1;
        const std::size_t lastLine = Schedule.Rows.size();
        // The sum of a schedule column over the lines [from, to].
        // (appended piece by piece: a "literal" + string temporary trips a
        // false GCC 12 warning at -O3)
        auto sum = [&](char column, std::size_t from, std::size_t to, bool fixedFrom = false) {
            // sum('C', 1, 3) is "SUM(Schedule!C2:C4)", and with fixedFrom it is
            // "SUM(Schedule!C$2:C4)".
            std::string f("SUM(Schedule!");
            f += cell(column, from, fixedFrom);
            f += ':';
            f += cell(column, to);
            f += ')';
            return f;
        };
        // A formula of the sum of one column, and what the borrower paid over
        // the lines: the payments and the extra.
        auto total = [&](char column, std::size_t from, std::size_t to, bool fixedFrom = false) {
            // A whole formula: "=" and one sum.
            std::string f(1, '=');
            f += sum(column, from, to, fixedFrom);
            return f;
        };
        // The payment column C plus the extra column D:
        // "=SUM(Schedule!C2:C4)+SUM(Schedule!D2:D4)".
        auto paid = [&](std::size_t from, std::size_t to, bool fixedFrom = false) {
            std::string f = total('C', from, to, fixedFrom);
            f += '+';
            f += sum('D', from, to, fixedFrom);
            return f;
        };
        check(worksheet_set_column(schedule, 0, 0, 8, nullptr));
        check(worksheet_set_column(schedule, 1, 1, 12, nullptr));
        check(worksheet_set_column(schedule, 2, 6, 15, nullptr));
        check(worksheet_set_column(schedule, 7, 7, 10, nullptr));
        // Keeps the heading row in view while scrolling.
        worksheet_freeze_panes(schedule, 1, 0);

        // The fiscal years: each one's rows are one run of lines, the running
        // totals every line up to its last; payments with the extra, as the
        // year view sums them.
        const char* const yearColumns[] = {"Year",
                                           "Payments",
                                           "Interest",
                                           "Principal",
                                           "Running Payments",
                                           "Running Interest",
                                           "Running Principal"};
        for (int c = 0; c < 7; ++c)
            text(years, 0, c, yearColumns[c], c == 0 ? bold : heading);
        std::size_t line = 1;
        for (const TYearTotals& year : YearTotals()) {
            // The year label is a number shown in the "0" format.
            check(worksheet_write_number(years, static_cast<lxw_row_t>(line), 0, year.year.label,
                                         count));
            // firstRow and lastRow index Schedule.Rows and are shifted to lines by firstLine. A
            // year with no rows, where lastRow is before firstRow, gets zeros instead of a formula
            // over a reversed range.
            const bool empty = year.lastRow < year.firstRow;
            const std::size_t from = firstLine + static_cast<std::size_t>(year.firstRow);
            const std::size_t to = firstLine + static_cast<std::size_t>(year.lastRow);
            if (empty) {
                for (int c = 1; c <= 3; ++c)
                    number(years, line, c, 0, money);
            } else {
                formula(years, line, 1, paid(from, to), money, MoneyToFloat(year.payments));
                formula(years, line, 2, total('E', from, to), money, MoneyToFloat(year.interest));
                formula(years, line, 3, total('F', from, to), money, MoneyToFloat(year.principal));
            }
            // Running totals sum from the fixed first line to the year's last line; a year before
            // any row, with a negative lastRow, shows zeros.
            if (year.lastRow < 0) {
                for (int c = 4; c <= 6; ++c)
                    number(years, line, c, 0, money);
            } else {
                formula(years, line, 4, paid(firstLine, to, true), money,
                        MoneyToFloat(year.runningPayments));
                formula(years, line, 5, total('E', firstLine, to, true), money,
                        MoneyToFloat(year.runningInterest));
                formula(years, line, 6, total('F', firstLine, to, true), money,
                        MoneyToFloat(year.runningPrincipal));
            }
            ++line;
        }
        check(worksheet_set_column(years, 0, 0, 8, nullptr));
        check(worksheet_set_column(years, 1, 6, 18, nullptr));
        worksheet_freeze_panes(years, 1, 0);

        // The loan: its inputs, the totals over the schedule's lines, the
        // disclosure, then the changes and the schedule without them.
        const auto& r = Record;
        const auto& c = r.captions;
        text(loan, 0, 0, title_.empty() ? std::string(KindCaption) : title_, bold);
        std::size_t at = 2;
        text(loan, at, 0, label(c[TAmortRecord::lPV]));
        number(loan, at++, 1, moneyValue(r.PV), money);
        text(loan, at, 0, label(c[TAmortRecord::lNumPmts]));
        number(loan, at++, 1, r.NumPmts, count);
        text(loan, at, 0, label(c[TAmortRecord::lRate]));
        // The rate and the points both pass through RateFromFloat before they are written.
        number(loan, at++, 1, static_cast<double>(RateFromFloat(r.Rate)), rate);
        text(loan, at, 0, label(c[TAmortRecord::lOrigDate]));
        writeDate(loan, at++, 1, r.OrgDate);
        text(loan, at, 0, label(c[TAmortRecord::lFirstPmtDate]));
        writeDate(loan, at++, 1, r.FirstPmtDate);
        text(loan, at, 0, label(c[TAmortRecord::lPYR]));
        text(loan, at++, 1, codes::text(r.PYR));
        text(loan, at, 0, label(c[TAmortRecord::lCmpPYR]));
        text(loan, at++, 1, codes::text(r.CmpPYR));
        text(loan, at, 0, label(c[TAmortRecord::lPoints]));
        number(loan, at++, 1, static_cast<double>(RateFromFloat(r.Points)), points);
        text(loan, at, 0, label("Amorti&zing Method?:"));
        text(loan, at++, 1, codes::text(Settings.AmortMethod));
        text(loan, at, 0, label("Rate Basis?:"));
        text(loan, at++, 1, codes::text(Settings.RateBasisCode));
        text(loan, at, 0, label("Points Are?:"));
        text(loan, at++, 1, codes::text(Settings.PointsHow));
        text(loan, at, 0, label("Per&iodic Payment?:"));
        number(loan, at++, 1, moneyValue(Schedule.Results.SolvedPayment), money);
        // A blank line separates the inputs from the totals.
        ++at;
        // These sums supply the cached interest and principal below.
        const TRowSums all = AllRowSums(Schedule.Rows);
        text(loan, at, 0, "Total Payments:", bold);
        // The formula sums columns C and D over every line; its cached value is the results'
        // TotalPayments.
        formula(loan, at++, 1, paid(firstLine, lastLine), boldMoney,
                MoneyToFloat(Schedule.Results.TotalPayments));
        text(loan, at, 0, "Total Extra Principal:", bold);
        // The extra principal is summed as Money, in the same units the cells hold.
        Money extra = 0;
        for (const TschFlexRow& row : Schedule.Rows)
            extra = addMoney(extra, MoneyFromFloat(row.ExtraPayment));
        formula(loan, at++, 1, total('D', firstLine, lastLine), boldMoney, MoneyToFloat(extra));
        text(loan, at, 0, "Total Interest:", bold);
        formula(loan, at++, 1, total('E', firstLine, lastLine), boldMoney,
                MoneyToFloat(all.interest));
        text(loan, at, 0, "Total Principal:", bold);
        formula(loan, at++, 1, total('F', firstLine, lastLine), boldMoney,
                MoneyToFloat(all.principal));

        // The disclosure: its total counts the payments after closing alone.
        if (const auto d = ScheduleDisclosure()) {
            // The disclosure figures are plain numbers, not formulas.
            ++at;
            text(loan, at++, 0, "Truth in Lending Disclosure", bold);
            text(loan, at, 0, "Annual Percentage Rate:");
            number(loan, at++, 1, static_cast<double>(d->Apr), rate);
            text(loan, at, 0, "Finance Charge:");
            number(loan, at++, 1, static_cast<double>(d->FinanceCharge), money);
            text(loan, at, 0, "Amount Financed:");
            number(loan, at++, 1, static_cast<double>(d->AmountFinanced), money);
            text(loan, at, 0, "Total of Payments:");
            number(loan, at++, 1, static_cast<double>(d->TotalOfPayments), money);
        }

        if (HasChanges()) {
            const auto& res = Schedule.Results;
            ++at;
            // the changes as the report lists them, one a line
            for (const std::string& l : ChangesSummary()) {
                // The summary is copied only up to its first empty line, and its "Schedule
                // Changes:" heading is set in bold.
                if (l.empty())
                    break;
                text(loan, at++, 0, l, l == "Schedule Changes:" ? bold : nullptr);
            }
            ++at;
            text(loan, at, 1, "Without Changes", heading);
            text(loan, at++, 2, "With Changes", heading);
            // The comparison with the schedule without changes appears only when a baseline row
            // count was worked out.
            if (res.BaselineRowNo > 0) {
                text(loan, at, 0, "Payoff Date:");
                writeDate(loan, at, 1, res.BaselinePayoff);
                writeDate(loan, at++, 2, res.LastPmtDate);
                text(loan, at, 0, "Number of Payments:");
                number(loan, at, 1, res.BaselineRowNo, count);
                number(loan, at++, 2, res.LastRowNo, count);
                text(loan, at, 0, "Paid, Closing Included:");
                number(loan, at, 1, MoneyToFloat(res.BaselinePayments), money);
                number(loan, at++, 2, MoneyToFloat(res.TotalPayments), money);
                text(loan, at, 0, "Total Interest:");
                number(loan, at, 1, MoneyToFloat(res.BaselineInterest), money);
                number(loan, at++, 2, MoneyToFloat(res.FinanceCharge), money);
                text(loan, at, 0, "Interest Saved:");
                number(loan, at++, 2, MoneyToFloat(Schedule.InterestSaved()), money);
                text(loan, at, 0, "Payments Saved:");
                // The baseline row count less the last row number, such as 360 - 342 = 18.
                number(loan, at++, 2, res.BaselineRowNo - res.LastRowNo, count);
            }
        }
        check(worksheet_set_column(loan, 0, 0, 26, nullptr));
        check(worksheet_set_column(loan, 1, 2, 18, nullptr));

        // Closing writes the file and frees the workbook.
        const lxw_error closed = workbook_close(owner.release());
        // owner.release() hands the workbook to workbook_close, which frees it, so the unique_ptr
        // cannot free it a second time.
        check(closed);
        // Only after a successful close are the scratch file's bytes read and written over the
        // target.
        writeFileAtomically(path, scratch.bytes());
    } catch (const EQuorvantError& e) {
        // Only EQuorvantError is rewrapped with the path; other exceptions pass through unchanged.
        // By then the scratch file's destructor has already unlinked it.
        throw EQuorvantError(0, "The workbook could not be saved to \"" + path + "\": " + e.what());
    }
}

#endif

} // namespace quorvant
