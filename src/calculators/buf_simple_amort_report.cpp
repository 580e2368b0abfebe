/*
 * Renders the amortization buffer three ways: a printed report on a TReportCanvas, a text of tabs
 * and CRLF line ends for the clipboard, and a CSV of the schedule rows. All three are const and
 * read the same state: Record and its captions, Settings, AppliedOptions, scheduleRecord_,
 * AccountRecord() and Schedule. PrintReport lays out a summary page, then schedule pages with
 * fiscal-year totals, then PrintChart on a page of its own. The summary page holds the disclosure
 * box, the inputs, the applied options, the change summary and, optionally, the loan and account
 * details. printSchedulePageStart draws the header of each schedule page, and a new page starts
 * whenever fewer than seven lines remain.
 */
#include "calculators/buf_simple_amort.h"

#include "calculators/printer_font.h"
#include "core/foundation/captions.h"
#include "core/foundation/date_text.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "storage/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace quorvant {

namespace {

using J = TReportCanvas::Justify;

// Returns an empty string for any index outside the list, negative ones included, so an option
// value with no caption prints as a blank value instead of reading past the list.
std::string captionOf(CaptionList list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? std::string(list[static_cast<std::size_t>(index)])
               : std::string();
}

// A report label: the first "&" and the first "?" removed.
std::string reportLabel(std::string_view caption) {
    // For example "Per&iodic Payment?:" becomes "Periodic Payment:".
    return StripChar('?', StripChar('&', caption));
}

std::string preparerName(const TSession& session) {
    // Empty when the session has no settings, so the "Prepared By:" lines still print, only
    // without a name.
    return session.HasSettings() ? session.Settings().Preparer() : std::string();
}

std::string nowText(const std::string& datePicture) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one; only the clock part
    // comes from it, the date part comes from CurrentDate() in the given picture.
    localtime_r(&t, &local);
    char clock[16];
    // A 12-hour clock with AM or PM, such as "02:05 PM", which fits the 16-byte buffer.
    std::strftime(clock, sizeof clock, "%I:%M %p", &local);
    return DateText(CurrentDate(), datePicture) + " " + clock;
}

// Two decimals, no thousands separators, and never "-0.00".
std::string csvAmount(const TNumberFormat& format, double value) {
    // Rounding to whole cents first lets the zero test see what will print. For example -0.004
    // gives round(-0.4) = -0.0, which compares equal to 0, so 0.0 is formatted and the text is
    // "0.00".
    const double cents = std::round(value * 100.0);
    return format.fixed(cents == 0 ? 0.0L : static_cast<long double>(cents) / 100.0L, 2);
}

} // namespace

// The date text of the printed and clipboard rows; the CSV uses ISO dates instead.
std::string TbufSimpleAmort::RowDateText(const TschFlexRow& row) const {
    return DateText(row.Date, DatePicture);
}

// ---------------------------------------------------------------------------
// The printed report.

void TbufSimpleAmort::printSchedulePageStart(TReportCanvas& canvas) const {
    // The footer is printed first, after jumping to the bottom line; then the canvas goes back to
    // the first line for the header and column headings, and the caller's rows follow below the
    // rule.
    const TAccountRecord& a = AccountRecord();
    canvas.NewPage();
    canvas.NewLine();
    canvas.NewLine();
    canvas.GotoBottomLine();
    // The first name is cut to 39 characters; a middle initial gets ". " after it, and an empty
    // last name adds nothing.
    std::string preparedFor = "Prepared For: " + a.FIRSTNAME.substr(0, 39) + " ";
    if (!a.MI.empty())
        preparedFor += a.MI + ". ";
    if (!a.LASTNAME.empty())
        preparedFor += a.LASTNAME;
    canvas.PrintLeft(preparedFor, 0.3);
    canvas.PrintRight("Prepared By: " + preparerName(Session()), 7.75);
    canvas.GotoFirstLine();
    canvas.NewLine();
    canvas.Bold(true);
    canvas.PrintLeft("Prepared On: " + nowText(ShortDatePicture), 0.3);
    canvas.PrintCenter(title_, 4.25);
    canvas.PrintRight("Page: " + std::to_string(canvas.PageNumber()), 7.75);
    canvas.Bold(false);
    canvas.NewLine();
    canvas.NewLine();
    canvas.NewLine();
    canvas.Bold(true);
    canvas.Italic(true);
    // The headings are right-aligned at the right edges the row lines use: 2 for the date, 3.5 for
    // the payment, 4.75 principal, 6.5 interest and 7.75 balance.
    canvas.PrintRight("#/YR", 0.65);
    canvas.PrintRight("Date", 2);
    canvas.PrintRight("Payment", 3.5);
    canvas.PrintRight("Principal", 4.75);
    canvas.PrintRight("Interest", 6.5);
    canvas.PrintRight("Balance", 7.75);
    canvas.Bold(false);
    canvas.Italic(false);
    canvas.SetLinePosition(canvas.LinePosition() + 0.07);
    canvas.DrawRule(0.3, 8.0);
}

void TbufSimpleAmort::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    const auto& c = r.captions;
    const TScheduleRecord& s = scheduleRecord_;
    const TAccountRecord& a = AccountRecord();
    const TAppliedOptions& applied = AppliedOptions;

    // Frame.
    const TReportFont font = reportFont(Session());
    canvas.SetFont(font.name, font.size);
    // w comes from the font size. The two tab stops both have width w: the first starts at 4.25 -
    // w and is left-justified, the second follows it and is right-justified.
    const double w = FontSizeFactor(static_cast<unsigned>(font.size));
    canvas.ClearTabs();
    // The "\t"-led lines of the prepared-for block below are printed through these stops by
    // PrintLnTabs.
    canvas.SetTab(4.25 - w, J::Left, w, 2);
    canvas.SetTab(TReportCanvas::AfterPrevious, J::Right, w, 2);

    // Summary page.
    canvas.SetLinePosition(1.5);
    canvas.Bold(true);
    canvas.PrintCenter(title_, 4.25);
    canvas.NewLine();
    canvas.NewLine();
    canvas.NewLine();
    canvas.Bold(false);
    // The disclosure, boxed: what the loan costs, fees and points included.
    if (const auto d = ScheduleDisclosure()) {
        // Without a disclosure the whole box is skipped. Its first line is the prepaid finance
        // charges from Record.Fees: a 34-wide label and a 16-wide amount, the 50 characters every
        // boxed line is padded to.
        std::vector<std::string> lines = {padRight("Prepaid Finance Charges:", 34) +
                                          padLeft(Session().Format().money(Record.Fees), 16)};
        std::string text = DisclosureText(*d, Session().Format());
        // Splits the disclosure text at each CRLF. Each piece before one becomes a line and is
        // erased together with its two separator bytes, so the next search starts at the front
        // again.
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n")) {
            lines.push_back(text.substr(0, at));
            text.erase(0, at + 2);
        }
        // The box's top sits 0.2 above the title line and its bottom 0.1 above the line after the
        // last text line. Its sides are 1.5 in from either page edge.
        const double top = canvas.LinePosition() - 0.2;
        canvas.Bold(true);
        canvas.PrintCenter("Truth in Lending Disclosure", canvas.PageWidth() / 2);
        canvas.Bold(false);
        canvas.NewLine();
        for (const std::string& l : lines) {
            canvas.PrintCenter(padRight(l, 50), canvas.PageWidth() / 2);
            canvas.NewLine();
        }
        const double bottom = canvas.LinePosition() - 0.1;
        const double left = 1.5, right = canvas.PageWidth() - 1.5;
        canvas.DrawLine(left, top, right, top);
        canvas.DrawLine(left, bottom, right, bottom);
        canvas.DrawLine(left, top, left, bottom);
        canvas.DrawLine(right, top, right, bottom);
        canvas.NewLine();
    }
    // Every summary line is the caption, without its first "&" and "?", padded to 42, then a
    // space, then the value right-aligned in 16: 59 characters centred on the page.
    auto line = [&](std::string_view label, const std::string& value) {
        canvas.PrintCenter(padRight(reportLabel(label), 42) + " " + padLeft(value, 16),
                           canvas.PageWidth() / 2);
        canvas.NewLine();
    };
    line(c[TAmortRecord::lPV], Session().Format().money(r.PV, 2, 16));
    line(c[TAmortRecord::lNumPmts], formatInteger(r.NumPmts, 16));
    line(c[TAmortRecord::lRate], Session().Format().fixed(r.Rate, 4, 16));
    // Not a stored caption: the payment the calculation solved for, taken from the results.
    line("Per&iodic Payment?:", Session().Format().money(Schedule.Results.SolvedPayment, 2, 16));
    line(c[TAmortRecord::lOrigDate], DateText(r.OrgDate, DatePicture));
    line(c[TAmortRecord::lFirstPmtDate], DateText(r.FirstPmtDate, DatePicture));
    line(c[TAmortRecord::lPYR], codes::text(r.PYR));
    line(c[TAmortRecord::lCmpPYR], codes::text(r.CmpPYR));
    line(c[TAmortRecord::lPoints], Session().Format().number(r.Points, 2, 16));
    line("Amorti&zing Method?:", codes::text(Settings.AmortMethod));
    line("Rate Basis?:", codes::text(Settings.RateBasisCode));
    // The options the calculation applied, not the stored choices it ignores.
    line("Loan Acceleration Method?:",
         captionOf(LoanAccelerationCaptions, applied.AccelerationMethod));
    line("Weekend Adjustment Method?:",
         captionOf(WeekendAdjustmentCaptions, applied.WeekendAdjustment));
    line("Last Period Adjusting Method?:",
         captionOf(FinalPaymentCaptions, applied.LastPeriodAdjusting));
    line("Apply US Rule?:", captionOf(YesNoCaptions, applied.ApplyUSRule ? 1 : 0));
    line("Last Day of Month Adjustment?:",
         captionOf(RoundingHandlingCaptions, applied.LastDayOfMonth));
    canvas.NewLine();
    // The changes and what they do, before the schedule they made.
    if (HasChanges()) {
        // Printed only when there are changes; each summary line is padded to 60 and centred.
        for (const std::string& text : ChangesSummary()) {
            canvas.PrintCenter(padRight(text, 60), canvas.PageWidth() / 2);
            canvas.NewLine();
        }
        canvas.NewLine();
    }

    // Loan details.
    if (PrintDetails) {
        // A blank or space-only value prints nothing, so an empty detail leaves no line behind.
        auto detail = [&](const char* label, const std::string& value) {
            if (!TrimSpaces(value).empty()) {
                canvas.PrintCenter(padRight(label, 42) + " " + padLeft(value, 16),
                                   canvas.PageWidth() / 2);
                canvas.NewLine();
            }
        };
        detail("Collateral:", s.Collateral);
        detail("Additional Collateral:", s.Comment);
        detail("Block No:", s.BlockNo);
        detail("Lot No:", s.LotNo);
        if (!TrimSpaces(s.PropAddress).empty()) {
            canvas.PrintCenter(padRight("Property Address:", 20) + " " + padLeft(s.PropAddress, 38),
                               canvas.PageWidth() / 2);
            canvas.NewLine();
        }
        // The line is built from the city, a comma only when a state follows, the state, then the
        // ZIP: "Reno", "NV", "89501" give "Reno, NV 89501". With neither city nor state, the ZIP
        // prints on a labelled line of its own.
        std::string place;
        if (!TrimSpaces(s.PropCity).empty())
            place = TrimSpaces(s.PropCity) + (TrimSpaces(s.PropState).empty() ? "" : ",");
        if (!TrimSpaces(s.PropState).empty())
            place += " " + TrimSpaces(s.PropState);
        if (TrimSpaces(place).empty()) {
            detail("ZIP:", s.PropZIP);
        } else {
            if (!TrimSpaces(s.PropZIP).empty())
                place += " " + TrimSpaces(s.PropZIP);
            canvas.PrintCenter(padRight(" ", 20) + " " + padLeft(place, 38),
                               canvas.PageWidth() / 2);
            canvas.NewLine();
        }
        detail("Country:", s.PropCountry);

        // Prepared for.
        canvas.SetLinePosition(8.5);
        // The block starts 8.5 down whatever the details above took. Each line begins with a tab
        // to reach the tab stops. A 18 + 1 + 30 split puts every value's right edge at character
        // 49, and the unlabelled address, city, ZIP and country lines pad to the same 49: 9 + 40,
        // 49 - m + m, 39 + 10.
        auto tabbed = [&](const std::string& label, const std::string& value) {
            std::string line = "\t";
            line.append(padRight(label, 18)).append(" ").append(padLeft(value, 30));
            canvas.PrintLnTabs(line);
        };
        std::string name;
        if (!TrimSpaces(a.FIRSTNAME).empty())
            name = TrimSpaces(a.FIRSTNAME) + " ";
        if (!a.MI.empty())
            name += a.MI + ". ";
        // The last name is added as it is; the whole name is trimmed, and skipped when blank.
        name += a.LASTNAME;
        if (!TrimSpaces(name).empty())
            tabbed("Prepared For:", TrimSpaces(name));
        if (!TrimSpaces(a.BUSINESS).empty())
            tabbed("Business:", TrimSpaces(a.BUSINESS));
        if (!TrimSpaces(a.ADDRESS1).empty())
            tabbed("Address:", TrimSpaces(a.ADDRESS1));
        if (!TrimSpaces(a.ADDRESS2).empty())
            canvas.PrintLnTabs("\t" + padRight("", 9) + padLeft(TrimSpaces(a.ADDRESS2), 40));
        std::string city = " ";
        if (!TrimSpaces(a.CITY).empty())
            city = TrimSpaces(a.CITY) + (TrimSpaces(a.STATE).empty() ? "" : ",");
        if (!TrimSpaces(a.STATE).empty())
            city += " " + TrimSpaces(a.STATE);
        city = TrimSpaces(city);
        if (!city.empty()) {
            const int m = static_cast<int>(textWidth(city));
            canvas.PrintLnTabs("\t" + padRight(" ", 49 - m) + padLeft(city, m));
        }
        if (!TrimSpaces(a.ZIP).empty())
            canvas.PrintLnTabs("\t" + padRight("", 39) + padLeft(TrimSpaces(a.ZIP), 10));
        if (!TrimSpaces(a.COUNTRY).empty())
            canvas.PrintLnTabs("\t" + padRight("", 9) + padLeft(TrimSpaces(a.COUNTRY), 40));
        // Removes at most two dashes and trims, only to test for an empty number: "   -   -    "
        // counts as blank. The phone is printed as stored.
        auto phoneDigits = [](std::string p) {
            for (int i = 0; i < 2; ++i)
                if (auto at = p.find('-'); at != std::string::npos)
                    p.erase(at, 1);
            return TrimSpaces(p);
        };
        if (!phoneDigits(a.PHONE1).empty())
            tabbed("Phone 1:", a.PHONE1);
        if (!phoneDigits(a.PHONE2).empty())
            tabbed("Phone 2:", a.PHONE2);
        if (!TrimSpaces(a.PHONE2EXT).empty())
            tabbed(StripChar('&', "E&xt:"), a.PHONE2EXT);
        canvas.NewLine();
        canvas.NewLine();
        tabbed("Prepared By:", preparerName(Session()));
    }

    // Schedule pages with fiscal-year totals.
    printSchedulePageStart(canvas);
    // Annual totals cover the current fiscal year's rows and running totals cover every row
    // already printed. Both payment totals include the extra payment, while the payment column
    // shows the scheduled payment alone.
    Money annualPay = 0, annualPrin = 0, annualInt = 0;
    Money runPay = 0, runPrin = 0, runInt = 0;
    // Prints both sets of totals under a short rule. The last call starts no new page, since the
    // chart's page follows it.
    auto totalsBlock = [&](bool last) {
        canvas.SetLinePosition(canvas.LinePosition() + 0.07);
        canvas.DrawRule(2.55, 6.6);
        canvas.NewLine();
        canvas.Italic(true);
        canvas.PrintRight("Annual Totals:", 2);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(annualPay)), 3.5);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(annualPrin)), 4.75);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(annualInt)), 6.5);
        canvas.NewLine();
        canvas.PrintRight("Running Totals:", 2);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(runPay)), 3.5);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(runPrin)), 4.75);
        canvas.PrintRight(Session().Format().money(MoneyToExtended(runInt)), 6.5);
        canvas.NewLine();
        canvas.Italic(false);
        if (!last && canvas.LinesLeft() < 7)
            printSchedulePageStart(canvas);
    };
    for (std::size_t i = 0; i < Schedule.Rows.size(); ++i) {
        const TschFlexRow& row = Schedule.Rows[i];
        const Money pay = MoneyFromFloat(row.Payment + row.ExtraPayment);
        const Money prin = MoneyFromFloat(row.Principal);
        const Money intr = MoneyFromFloat(row.Interest);
        // A fiscal year's totals follow its last row.
        const bool newYear =
            i > 0 && FiscalYearLabel(row.Date) != FiscalYearLabel(Schedule.Rows[i - 1].Date);
        // A year ends when a row's fiscal year label differs from the previous row's; the first
        // row never ends one.
        if (newYear) {
            // The block prints before this row is counted anywhere, so its running totals end at
            // the previous year's last row. The annual sums then restart from this row's values.
            totalsBlock(false);
            annualPay = pay;
            annualPrin = prin;
            annualInt = intr;
        } else {
            annualPay = addMoney(annualPay, pay);
            annualPrin = addMoney(annualPrin, prin);
            annualInt = addMoney(annualInt, intr);
        }
        canvas.NewLine();
        canvas.PrintRight(row.Label, 0.75);
        canvas.PrintRight(RowDateText(row), 2);
        canvas.PrintRight(Session().Format().money(row.Payment), 3.5);
        canvas.PrintRight(Session().Format().money(row.Principal), 4.75);
        canvas.PrintRight(Session().Format().money(row.Interest), 6.5);
        canvas.PrintRight(Session().Format().money(row.Balance), 7.75);
        // A row with an extra payment gets a second line with the same label and the extra amount
        // in the payment column.
        if (row.ExtraPayment != 0) {
            canvas.NewLine();
            canvas.PrintRight(row.Label, 0.75);
            canvas.PrintRight("Extra:", 2);
            canvas.PrintRight(Session().Format().money(row.ExtraPayment), 3.5);
        }
        // The check comes after the extra line, so a page break never separates a row from its
        // extra.
        if (canvas.LinesLeft() < 7)
            printSchedulePageStart(canvas);
        // Added after the row and after any totals block, which keeps running totals in step with
        // the order described above.
        runPay = addMoney(runPay, pay);
        runPrin = addMoney(runPrin, prin);
        runInt = addMoney(runInt, intr);
    }
    // The final fiscal year's totals; here the running totals cover every row.
    totalsBlock(true);

    // The chart, on a page of its own.
    canvas.NewPage();
    PrintChart(canvas);
}

// ---------------------------------------------------------------------------
// The clipboard text.

std::string TbufSimpleAmort::ClipboardText() const {
    const auto& r = Record;
    const auto& c = r.captions;
    const TScheduleRecord& s = scheduleRecord_;
    const TAccountRecord& a = AccountRecord();
    const TAppliedOptions& applied = AppliedOptions;
    // Removes only the first "&", so a "?" in a caption stays in this text: "Per&iodic Payment?:"
    // becomes "Periodic Payment?:".
    auto label = [](std::string_view caption, int width) {
        return padRight(StripChar('&', caption), width);
    };
    // "%-Ws %Vs" with the value right-aligned.
    auto lv = [&](std::string_view caption, int w, const std::string& value, int v) {
        return label(caption, w) + " " + padLeft(value, v);
    };
    std::string t;
    // Only capacity: a fixed part plus an estimate for each row; the text may grow past it.
    t.reserve(5381 + 344 * Schedule.Rows.size());
    // The inputs are set two to a line. The first field is followed by two tabs and the second by
    // CRLF, each label padded to 28 and each value to 16.
    t += title_ + "\r\n\r\n";
    t += lv(c[TAmortRecord::lPV], 28, Session().Format().money(r.PV, 2, 16), 16) + "\t\t";
    t += lv(c[TAmortRecord::lNumPmts], 28, formatInteger(r.NumPmts, 16), 16) + "\r\n";
    t += lv(c[TAmortRecord::lRate], 28, Session().Format().number(r.Rate, 4, 16), 16) + "\t\t";
    t += lv("Per&iodic Payment?:", 28,
            Session().Format().money(Schedule.Results.SolvedPayment, 2, 16), 16) +
         "\r\n";
    t += lv(c[TAmortRecord::lOrigDate], 28, DateText(r.OrgDate, DatePicture), 16) + " \t\t";
    t +=
        lv(c[TAmortRecord::lFirstPmtDate], 28, DateText(r.FirstPmtDate, DatePicture), 16) + " \r\n";
    t += lv(c[TAmortRecord::lPYR], 28, codes::text(r.PYR), 16) + "\t\t";
    t += lv(c[TAmortRecord::lCmpPYR], 28, codes::text(r.CmpPYR), 16) + "\r\n";
    t += lv(c[TAmortRecord::lPoints], 28, Session().Format().number(r.Points, 2, 16), 16) + "\t\t";
    t += lv("Amorti&zing Method?:", 28, codes::text(Settings.AmortMethod), 16) + "\r\n\r\n";

    // The disclosure: what the loan costs, fees and points included.
    if (const auto d = ScheduleDisclosure()) {
        t += lv("Prepaid Finance Charges?:", 28, Session().Format().money(Record.Fees, 2, 16), 16) +
             "\r\n";
        t += DisclosureText(*d, Session().Format()) + "\r\n";
    }
    // The Extra column is added to both the heading and every row, or to neither, so the columns
    // line up either way.
    const bool changes = HasChanges();
    if (changes) {
        for (const std::string& text : ChangesSummary())
            t += text + "\r\n";
        t += "\r\n";
    }
    t += padRight("#/Yr", 5) + "\t" + padLeft("Date", 10) + "\t" + padLeft(" E) Payment ", 20) +
         "\t" + (changes ? padLeft("Extra", 20) + "\t" : "") + padLeft("Principal", 20) + "\t" +
         padLeft("Interest", 20) + "\t" + padLeft("Balance", 20) + "\r\n\r\n";
    for (const auto& row : Schedule.Rows) {
        t += padRight(row.Label, 5) + "\t" + padLeft(RowDateText(row), 10) + "\t" +
             Session().Format().money(row.Payment, 2, 20) + "\t" +
             (changes ? Session().Format().money(row.ExtraPayment, 2, 20) + "\t" : "") +
             Session().Format().money(row.Principal, 2, 20) + "\t" +
             Session().Format().money(row.Interest, 2, 20) + "\t" +
             Session().Format().money(row.Balance, 2, 20) + "\r\n";
    }

    // The settings: the options the calculation applied.
    auto setting = [&](std::string_view caption, int w, const std::string& value, int v,
                       const char* end) {
        // Removes only the first "?", unlike lv, which removes the first "&".
        t += padRight(StripChar('?', caption), w) + " " + padLeft(value, v) + end;
    };
    t += "\r\n\r\n";
    setting("Rate Basis?:", 28, codes::text(Settings.RateBasisCode), 16, "\t");
    setting("Loan Acceleration Method?:", 28,
            captionOf(LoanAccelerationCaptions, applied.AccelerationMethod), 16, "\r\n");
    setting("Points Are?:", 28, codes::text(Settings.PointsHow), 16, "\t");
    // This caption has both marks, so both are removed before setting strips again.
    setting(StripChar('&', StripChar('?', "&Twice monthly payment days?:")), 28,
            captionOf(TwiceMonthlyDaysCaptions, applied.TwiceMonthlyDays), 16, "\r\n");
    setting("Weekend Adjustment Method?:", 28,
            captionOf(WeekendAdjustmentCaptions, applied.WeekendAdjustment), 16, "\t");
    setting("Last Period Adjusting Method?:", 28,
            captionOf(FinalPaymentCaptions, applied.LastPeriodAdjusting), 16, "\r\n");
    // Here the US rule uses the false/true captions, where the printed report uses yes/no.
    setting("Apply US Rule?:", 28, captionOf(FalseTrueCaptions, applied.ApplyUSRule ? 1 : 0), 16,
            "\t");
    setting("Last Day of Month Adjustment?:", 28,
            captionOf(RoundingHandlingCaptions, applied.LastDayOfMonth), 16, "\r\n");
    setting("Odd Days Interest Paid When?:", 28,
            captionOf(FeesPaidWithNoneCaptions, applied.OddDaysPaidWhen), 16, "\t");
    setting("Odd Days Interest Calculation?:", 28,
            captionOf(OddDaysInterestCaptions, applied.OddDaysCalc), 16, "\r\n");
    // Widths 31 and 13 keep the 45-character pair of 28 + 1 + 16 for these longer captions.
    setting("Short Period Interest Paid How?:", 31,
            captionOf(PaymentReductionCaptions, applied.ShortPeriodPaidHow), 13, "\t");
    // ShortPeriodCalc is lowered by one to index its captions; a value of 0 gives -1, which
    // captionOf turns into an empty value.
    setting("Short Period Interest Calculation?:", 31,
            captionOf(ShortPeriodInterestCaptions, applied.ShortPeriodCalc - 1), 13, "\r\n");
    t += lv("Balloon Payment Amount:", 28, Session().Format().money(s.BalloonAmount, 2, 16), 16) +
         "\t";

    // The account and collateral fields keep the 45-character total with other splits: 12 + 1 +
    // 32, 10 + 1 + 34, 14 + 1 + 30, 24 + 1 + 20 and 18 + 1 + 26.
    t += lv("First Name:", 12, a.FIRSTNAME, 32) + "\t";
    t += lv("Last Name:", 12, a.LASTNAME, 32) + "\r\n";
    t += lv("Business:", 10, a.BUSINESS, 34) + "\r\n";
    t += lv("Address:", 12, a.ADDRESS1, 32) + "\t";
    t += lv("Address:", 12, a.ADDRESS2, 32) + "\r\n";
    t += lv("City:", 12, a.CITY, 32) + "\t";
    t += lv("State:", 12, a.STATE, 32) + "\r\n";
    t += lv("ZIP:", 12, a.ZIP, 32) + "\t";
    t += lv("Country:", 12, a.COUNTRY, 32) + "\r\n";
    t += lv("Phone:", 10, a.PHONE1, 34) + "\t";
    t += lv("Phone:", 10, a.PHONE2, 34) + "\r\n\r\n";

    t += lv("Collateral:", 14, s.Collateral, 30) + "\t";
    t += lv("Additional Collateral:", 24, s.Comment, 20) + "\r\n";
    t += lv("Block No:", 24, s.BlockNo, 20) + "\t";
    t += lv("Lot No:", 24, s.LotNo, 20) + "\r\n";
    t += lv("Property Address:", 18, s.PropAddress, 26) + "\r\n";
    t += lv("City:", 10, s.PropCity, 34) + "\t";
    t += lv("State", 10, s.PropState, 34) + "\r\n";
    t += lv("ZIP:", 10, s.PropZIP, 34) + "\t";
    t += lv("Country:", 10, s.PropCountry, 34) + "\r\n";
    return t;
}

std::string TbufSimpleAmort::ScheduleCsv() const {
    // the extra principal of each row after the payment when there are changes
    const bool changes = HasChanges();
    // When there are changes, an extra column follows the payment in the header and in every row
    // alike.
    std::string csv = changes ? "row,date,payment,extra,interest,principal,balance\n"
                              : "row,date,payment,interest,principal,balance\n";
    for (const auto& row : Schedule.Rows) {
        // Each line holds the row number, the ISO date and amounts with two decimals and no
        // thousands separators. Interest comes before principal here, unlike the clipboard, and
        // lines end in "\n" alone.
        csv += std::to_string(row.RowNo) + "," + IsoDateText(row.Date) + "," +
               csvAmount(Session().Format(), row.Payment) + "," +
               (changes ? csvAmount(Session().Format(), row.ExtraPayment) + "," : "") +
               csvAmount(Session().Format(), row.Interest) + "," +
               csvAmount(Session().Format(), row.Principal) + "," +
               csvAmount(Session().Format(), row.Balance) + "\n";
    }
    return csv;
}

} // namespace quorvant
