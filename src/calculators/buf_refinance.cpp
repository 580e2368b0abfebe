/*
 * Describes the Refinance advisor's three question pages and the figures of its analysis as field
 * tables, and builds the advisor's texts, printed report and analysis file from them. Calculate
 * checks the record's ranges, hands every answer to the analysis object, then copies its results
 * and narrative back into the record. The page table splits the field table by index ranges, and
 * the text order leaves out whether to invest the difference, so both depend on the record order
 * of the field table. The file is a fixed header followed by the encoded record; loading checks
 * the header first, then the exact length, then the decoded values.
 */
#include "calculators/buf_refinance.h"

#include "calculators/common_fields.h"
#include "calculators/printer_font.h"
#include "core/advisors/advisor_exception.h"
#include "core/foundation/atomic_file.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "reports/print_paths.h"
#include "reports/report_font.h"
#include "storage/settings_store.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace quorvant {

namespace {
using R = TRefinanceRecord;
using D = TRefinanceDefaults;

// NameLength as an int, the maximum length given to every name field below.
constexpr int nameLength = static_cast<int>(R::NameLength);

// A name of the advisor's pages: as long as its field, shown in a wider
// column of the clipboard text.
constexpr TFieldDef<R> nameField(const char* labelName, const char* controlName, int helpTopic,
                                 std::string& (*caption)(R&), std::string R::*member,
                                 const char* option, const char* optionHelp = nullptr) {
    // A name is plain text capped at nameLength characters; in the clipboard text its value is 30
    // wide and its label 31.
    return {.labelName = labelName,
            .controlName = controlName,
            .kind = FieldKind::Text,
            .helpTopic = helpTopic,
            .caption = caption,
            .value = member,
            .maxLength = nameLength,
            .clipboard = {.width = 30, .labelWidth = 31},
            .option = option,
            .optionHelp = optionHelp};
}

// An answer of the advisor's pages with its decimals in the clipboard text
// and in the report (numbers and lists are right-aligned in both).
template <class M>
constexpr TFieldDef<R> answerField(const char* labelName, const char* controlName, FieldKind kind,
                                   int helpTopic, std::string& (*caption)(R&), M R::*member,
                                   const char* option, const char* optionHelp = nullptr,
                                   int clipboardDecimals = -1, int reportDecimals = -1) {
    // Every answer's report column is 16 wide; decimals left at -1 are passed on as given.
    TFieldDef<R> f{.labelName = labelName,
                   .controlName = controlName,
                   .kind = kind,
                   .helpTopic = helpTopic,
                   .caption = caption,
                   .value = member,
                   .clipboard = {.decimals = clipboardDecimals},
                   .report = {.decimals = reportDecimals, .width = 16},
                   .option = option,
                   .optionHelp = optionHelp};
    // Rates and money amounts take the advisor's upper limits, and a list bound to a
    // PaymentFrequency member defaults to item 5, Monthly. Counts and the other lists get no
    // maximum or list default here.
    if (kind == FieldKind::Rate)
        f.maximum = RefinancePercentLimit;
    else if (kind == FieldKind::Money)
        f.maximum = RefinanceAmountLimit;
    else if (kind == FieldKind::List && std::holds_alternative<PaymentFrequency R::*>(f.value))
        f.listDefault = 5; // Monthly
    return f;
}

// A figure of the analysis: shown only in the narrative, given by the
// command; it has no caption or control of its own.
template <class M> constexpr TFieldDef<R> figureField(M R::*member, const char* json, int rank) {
    // A figure has no label, control or caption, so only its member, JSON name and rank reach
    // resultField.
    return resultField<R>(nullptr, nullptr, member, nullptr, json, rank);
}

// The three question pages in record order, then the figures of the analysis.
const TFieldDef<R> refinanceFields[] = {
    // General Information
    nameField("lAsset", "oedAsset", 244, rowCaption<R, R::lAsset>, &R::Asset, "asset",
              "what is financed"),
    answerField("lDeduct", "cbxDeduct", FieldKind::List, 76, rowCaption<R, R::lDeduct>, &R::Deduct,
                "deductible", "\"Deductible\" or \"Not Deductible\""),
    answerField("lPntsAre", "cbxPointsAre", FieldKind::List, 78, rowCaption<R, R::lPntsAre>,
                &R::PointsAre, "points-are", "\"With First\" or \"Amortized\""),
    answerField("lSldAfter", "oedSoldAfter", FieldKind::Count, 74, rowCaption<R, R::lSldAfter>,
                &R::SoldAfter, "years-to-sale", "years until the property is sold"),
    answerField("lProTaxBracket", "oedProTaxBracket", FieldKind::Rate, 82,
                rowCaption<R, R::lProTaxBracket>, &R::ProTaxBracket, "tax-rate",
                "projected tax bracket (%)", 2, 2),
    answerField("lDiscRate", "oedDiscountRate", FieldKind::Rate, 84, rowCaption<R, R::lDiscRate>,
                &R::DiscountRate, "discount-rate", "discount rate (%), 0 for none", 4, 2),
    answerField("lInvestDifference", "cbxInvestDifference", FieldKind::List, 31,
                rowCaption<R, R::lInvestDifference>, &R::InvestDifference, "invest-difference",
                "\"No\" or \"Yes\""),
    // Current Financing
    nameField("lCurrentLender", "oedCurrentLender", 347, rowCaption<R, R::lCurrentLender>,
              &R::CurrentLender, "current-lender"),
    answerField("lCurrentloanbalance", "oedCurrentloanbalance", FieldKind::Money, 65,
                rowCaption<R, R::lCurrentloanbalance>, &R::CurrentLoanBalance, "current-balance"),
    answerField("lPmtsRem", "oedPmtsRemaining", FieldKind::Count, 63, rowCaption<R, R::lPmtsRem>,
                &R::PmtsRemaining, "current-term", "periods remaining"),
    answerField("lCurrentRate", "oedCurrentRate", FieldKind::Rate, 9,
                rowCaption<R, R::lCurrentRate>, &R::CurrentRate, "current-rate", "annual rate (%)",
                4, 4),
    answerField("lCurrentPYR", "cbxCurrentPYR", FieldKind::List, 127, rowCaption<R, R::lCurrentPYR>,
                &R::CurrentPYR, "current-freq", "payment period (\"Monthly\")"),
    // Possible Financing
    nameField("lPossibleLender", "oedPossibleLender", 347, rowCaption<R, R::lPossibleLender>,
              &R::PossibleLender, "new-lender"),
    answerField("lNewPV", "oedNewPV", FieldKind::Money, 65, rowCaption<R, R::lNewPV>, &R::NewPV,
                "new-amount"),
    answerField("lNumPmts", "oedNumPmts", FieldKind::Count, 157, rowCaption<R, R::lNumPmts>,
                &R::NumPmts, "new-term", "number of payments"),
    answerField("lPossibleRate", "oedPossibleRate", FieldKind::Rate, 81,
                rowCaption<R, R::lPossibleRate>, &R::PossibleRate, "new-rate", "annual rate (%)", 4,
                4),
    answerField("lPossiblePYR", "cbxPossiblePYR", FieldKind::List, 127,
                rowCaption<R, R::lPossiblePYR>, &R::PossiblePYR, "new-freq",
                "payment period (\"Monthly\")"),
    answerField("lPoints", "oedPoints", FieldKind::Rate, 70, rowCaption<R, R::lPoints>, &R::Points,
                "points-pct", "points (% of the new loan)", 4, 2),
    answerField("lMisc", "oedMisc", FieldKind::Money, 71, rowCaption<R, R::lMisc>, &R::Misc,
                "closing-costs"),
    answerField("lPenalty", "oedPenalty", FieldKind::Money, 192, rowCaption<R, R::lPenalty>,
                &R::Penalty, "prepayment-penalty"),
    // The figures of the analysis
    figureField(&R::NetSavings, "net_savings", 1),
    figureField(&R::CurrentPayment, "current_payment", 2),
    figureField(&R::NewPayment, "new_payment", 3),
    figureField(&R::NewApr, "new_apr", 4),
    figureField(&R::CurrentCost, "current_cost", 5),
    figureField(&R::NewCost, "new_cost", 6),
    figureField(&R::PointsCost, "points", 7),
    figureField(&R::InterestSaving, "interest_saving", 8),
    figureField(&R::PaymentInvestGain, "payment_invest_gain", 9),
    figureField(&R::DifferenceInvestGain, "difference_invest_gain", 10),
    figureField(&R::TaxCost, "tax_cost", 11),
    figureField(&R::CurrentPrincipalPaid, "current_principal_paid", 12),
    figureField(&R::NewPrincipalPaid, "new_principal_paid", 13),
    figureField(&R::Horizon, "horizon", 14),
};

// Each page gives the index of its first field and its count: 0 to 6, 7 to 11 and 12 to 19 cover
// all twenty answers, so the figures from index 20 on belong to no page. Adding an answer to a
// page means shifting the first index of every later page.
const TRefinancePage refinancePages[] = {
    {"pgGeneral", " General Information ", "General Information", "1/3",
     "General Information: ", "General:", 0, 7},
    {"pgCurrent", " Current Financing Information ", "Current Financing", "2/3",
     "Current Financing: ", "Current loan:", 7, 5},
    {"pgPossible", " Possible Financing ", "Possible Financing", "3/3",
     "Possible Financing: ", "Possible new loan:", 12, 8},
};

// The Options page: each default goes to the answer of the same option.
// The invest-the-difference default is kept, but no new analysis takes it.
template <class M>
constexpr TFieldDef<D> defaultField(const char* labelName, const char* controlName, int helpTopic,
                                    std::string& (*caption)(D&), M D::*member, const char* option,
                                    GlobalValue global) {
    // The kind follows the member's type: a float becomes a rate field and any other type a list.
    TFieldDef<D> f{.labelName = labelName,
                   .controlName = controlName,
                   .kind = std::is_same_v<M, float> ? FieldKind::Rate : FieldKind::List,
                   .helpTopic = helpTopic,
                   .caption = caption,
                   .value = member,
                   .global = global,
                   .option = option};
    // Only the payment-period default starts on item 5, Monthly; the other lists leave listDefault
    // as initialised.
    if (std::is_same_v<M, PaymentFrequency>)
        f.listDefault = 5; // Monthly
    return f;
}

// Defaults are paired with answers by option name; the invest-the-difference default has no option
// name, so no answer is paired with it.
const TFieldDef<D> refinanceDefaultFields[] = {
    defaultField("lDefaultCurrentPyr", "cbxDefaultCurrentPYR", 127,
                 rowCaption<D, D::lDefaultCurrentPyr>, &D::CurrentPYR, "current-freq",
                 GlobalValue::PaymentPeriod),
    defaultField("lDefaultAnnualRate", "oedDefaultAnnualRate", 9,
                 rowCaption<D, D::lDefaultAnnualRate>, &D::AnnualRate, "current-rate",
                 GlobalValue::AnnualRate),
    defaultField("lDefaultPoints", "oedDefaultPoints", 70, rowCaption<D, D::lDefaultPoints>,
                 &D::Points, "points-pct", GlobalValue::Points),
    defaultField("lDefaultDeduct", "cbxDefaultDeduct", 76, rowCaption<D, D::lDefaultDeduct>,
                 &D::Deduct, "deductible", GlobalValue::InterestAndPointsAre),
    // Global Options' three choices are mapped by LoadGlobalDefaults
    defaultField("lDefaultPntsAre", "cbxDefaultPointsAre", 78, rowCaption<D, D::lDefaultPntsAre>,
                 &D::PointsAre, "points-are", GlobalValue::None),
    defaultField("lDefaultDiscRate", "OedDefaultDiscRate", 84, rowCaption<D, D::lDefaultDiscRate>,
                 &D::DiscountRate, "discount-rate", GlobalValue::DiscountRate),
    defaultField("lDefaultInvestDifference", "cbxDefaultInvestDifference", 31,
                 rowCaption<D, D::lDefaultInvestDifference>, &D::InvestDifference, nullptr,
                 GlobalValue::None),
};

// The answers in the clipboard text and the report: all but whether to
// invest the difference.
const int refinanceTextOrder[] = {0,  1,  2,  3,  4,  5,  7,  8,  9, 10,
                                  11, 12, 13, 14, 15, 16, 17, 18, 19};

// Both label columns are 45 wide, and textOrder decides which answers the texts show and in what
// order.
const TbufRefinance::Description refinanceDescription{.kindCaption = TbufRefinance::KindCaption,
                                                      .helpTopic = TbufRefinance::HelpTopic,
                                                      .fields = refinanceFields,
                                                      .defaults = refinanceDefaultFields,
                                                      .clipboardLabelWidth = 45,
                                                      .reportLabelWidth = 45,
                                                      .textOrder = refinanceTextOrder,
                                                      .windowName = "advRefinance",
                                                      .command = "refinance"};

// The caption at 7542 carries its accelerator on the "t": the '&' of
// "P&oints? (%):" moves before the fifth character.
std::string pointsCaption(const std::string& designed) {
    // After stripping, index 4 is the fifth character, so "Points? (%):" becomes "Poin&ts? (%):".
    // A caption shorter than four characters gets its '&' at the end, because at is clamped to the
    // size.
    const std::string plain = StripChar('&', designed);
    const std::size_t at = std::min<std::size_t>(4, plain.size());
    // built from its two parts (an insert in place trips a false GCC 12 warning at -O3)
    std::string caption;
    // One extra character is reserved for the '&'.
    caption.reserve(plain.size() + 1);
    caption.append(plain, 0, at);
    caption.push_back('&');
    caption.append(plain, at, std::string::npos);
    return caption;
}

// The file's header: string[16] signature "ref", then the version bytes 1 and 0.
std::array<std::uint8_t, TbufRefinance::FileHeaderSize> fileHeader() {
    // The value-initialisation leaves every byte not set below at zero.
    std::array<std::uint8_t, TbufRefinance::FileHeaderSize> header{};
    header[0] = 3;
    header[1] = 'r';
    header[2] = 'e';
    header[3] = 'f';
    header[17] = 1;
    header[18] = 0;
    return header;
}

// fromStdString reads the name as UTF-8.
QString qtFileName(const std::string& fileName) {
    return QString::fromStdString(fileName);
}

// The answers of a page that the texts show, in their order.
std::vector<const TFieldDef<R>*> pageTextFields(const TRefinancePage& page) {
    // Walking refinanceTextOrder, not the page's own range, keeps the text order, and the range
    // test drops indices that belong to other pages. For the General page this yields indices 0 to
    // 5, because index 6 (invest the difference) is not in the order.
    std::vector<const TFieldDef<R>*> shown;
    for (const int i : refinanceTextOrder)
        if (const auto at = static_cast<std::size_t>(i);
            at >= page.first && at < page.first + page.count)
            shown.push_back(&refinanceFields[at]);
    return shown;
}

EQuorvantError fileError(const std::string& fileName, const std::string& why) {
    // Error code 0 with a message of the form: The analysis file "name" followed by the reason and
    // a full stop.
    return EQuorvantError(0, "The analysis file \"" + fileName + "\" " + why + ".");
}
} // namespace

const TbufRefinance::Description& TbufRefinance::Fields() {
    return refinanceDescription;
}

std::span<const TRefinancePage> TbufRefinance::Pages() {
    return refinancePages;
}

// The page's slice of the whole field table; unlike pageTextFields, it includes the
// invest-the-difference answer on the General page.
std::span<const TFieldDef<TRefinanceRecord>> TbufRefinance::PageFields(const TRefinancePage& page) {
    return refinanceDescription.fields.subspan(page.first, page.count);
}

// The points caption is rebuilt after the base reset, so the reset record carries its moved
// accelerator; the narrative is cleared along with it.
void TbufRefinance::ResetRecord() {
    TDescribedBuffer::ResetRecord();
    Record.captions[R::lPoints] = pointsCaption(R::DefaultCaptions[R::lPoints]);
    Record.Narrative.clear();
}

void TbufRefinance::LoadGlobalDefaults() {
    // The base defaults are loaded first, so the mapping below decides PointsAre: a global value
    // of 2 gives Amortized and every other value gives WithFirst.
    TDescribedBuffer::LoadGlobalDefaults();
    // The program-wide setting has three choices ("With Origination",
    // "With First", "Amortized"); points paid in cash at origination are
    // paid with the first payment here, and only financed points amortize.
    Record.PointsAre = Session().Settings().Globals().PointsAre == 2 ? RefinancePoints::Amortized
                                                                     : RefinancePoints::WithFirst;
}

// A null target raises advisor error 123, and copying a record onto itself does nothing. The
// inputs are copied through the field description; the captions are then copied whole, including
// the points caption's moved accelerator.
void TbufRefinance::CopyInputs(const TRefinanceRecord& source, TRefinanceRecord* target) {
    if (!target)
        throw EAdvisorException(123);
    if (target == &source)
        return;
    TDescribedBuffer::CopyInputs(source, *target, refinanceDescription);
    target->captions = source.captions;
}

// The range check comes first, so an out-of-range record raises an error that names the reason,
// and the analysis is not run. The results are copied only after Analyse returns, so an exception
// from it leaves the record's previous figures in place.
void TbufRefinance::Calculate() {
    const auto& r = Record;
    const std::string why = RefinanceRangeError(r);
    if (!why.empty())
        throw EQuorvantError(0, "Cannot analyse: " + why + ".");
    analysis_.Analyse({.Asset = r.Asset,
                       .Deductible = r.Deduct,
                       .PointsAre = codes::pointsPaidOf(r.PointsAre),
                       .YearsToSale = r.SoldAfter,
                       .TaxRate = r.ProTaxBracket,
                       .DiscountRate = r.DiscountRate,
                       .NewLender = r.PossibleLender,
                       .NewAmount = r.NewPV,
                       .NewTerm = r.NumPmts,
                       .NewRate = r.PossibleRate,
                       .NewFreq = r.PossiblePYR,
                       .PointsPct = r.Points,
                       .ClosingCosts = r.Misc,
                       .PrepaymentPenalty = r.Penalty,
                       .CurrentLender = r.CurrentLender,
                       .CurrentBalance = r.CurrentLoanBalance,
                       .CurrentTerm = r.PmtsRemaining,
                       .CurrentRate = r.CurrentRate,
                       .CurrentFreq = r.CurrentPYR,
                       .InvestDifference = r.InvestDifference,
                       .Format = Session().Format()});
    // Every figure and the narrative replace the record's own; NewApr is widened to double.
    const TRefinanceResults& e = analysis_.Results();
    auto& out = Record;
    out.NetSavings = e.NetSavings;
    out.CurrentPayment = e.CurrentPayment;
    out.NewPayment = e.NewPayment;
    out.NewApr = static_cast<double>(e.NewApr);
    out.CurrentCost = e.CurrentCost;
    out.NewCost = e.NewCost;
    out.PointsCost = e.Points;
    out.InterestSaving = e.InterestSaving;
    out.PaymentInvestGain = e.PaymentInvestGain;
    out.DifferenceInvestGain = e.DifferenceInvestGain;
    out.TaxCost = e.TaxCost;
    out.CurrentPrincipalPaid = e.CurrentPrincipalPaid;
    out.NewPrincipalPaid = e.NewPrincipalPaid;
    out.Horizon = e.Horizon;
    out.Narrative = e.Narrative;
}

// The title and a blank line, the net savings with 2 decimals in a width of 16 and another blank
// line, then each narrative line ending in CRLF. The net savings are read from the analysis
// object, not from the record.
std::string TbufRefinance::SummaryText() const {
    std::string text =
        title_ + "\r\n\r\n" +
        labelValueLine("Net Savings:",
                       Session().Format().money(analysis_.Results().NetSavings, 2, 16)) +
        "\r\n\r\n";
    for (const auto& line : Record.Narrative)
        text += line + "\r\n";
    return text;
}

std::string TbufRefinance::ClipboardText() const {
    std::string text = title_ + "\r\n\r\n";
    for (const TRefinancePage& page : refinancePages) {
        // A blank line goes before every page heading except the first, whose first index is 0.
        if (page.first > 0)
            text += "\r\n";
        text += page.heading;
        text += "\r\n\r\n";
        for (const auto* f : pageTextFields(page))
            text += FieldLabel(*f, false) + " " + FieldValue(*f, false) + "\r\n";
    }
    // A blank line separates the last page's answers from the narrative. For example, the
    // narrative lines "A", "B", "", "C" then come out as "A B \r\n\r\nC ".
    text += "\r\n";
    // each paragraph of the narrative on one line, a blank line between paragraphs
    for (const auto& l : Record.Narrative)
        text += l.empty() ? std::string("\r\n\r\n") : l + " ";
    return text;
}

TReportMargins TbufRefinance::ReportMargins() const {
    // Only the left and right margins are set; the others keep TReportMargins' own values.
    TReportMargins margins;
    margins.left = 0.3;
    margins.right = 0.2;
    return margins;
}

void TbufRefinance::PrintReport(TReportCanvas& canvas) const {
    // All answers and the title are centred on this fixed position, in the same units as the line
    // position and the left offsets below.
    constexpr double centre = 4.25;
    const TReportFont font = reportFont(Session());
    canvas.SetFont(font.name, font.size);
    canvas.ClearTabs();
    canvas.SetLinePosition(1.5);
    canvas.Bold(true);
    // Only the title is bold.
    canvas.PrintCenter(title_, centre);
    canvas.Bold(false);
    canvas.NewLine();
    canvas.NewLine();
    // Unlike the clipboard text, each page ends with its own blank line instead of having one put
    // before its heading.
    for (const TRefinancePage& page : refinancePages) {
        canvas.PrintLeft(page.heading, 1.65);
        canvas.NewLine();
        canvas.NewLine();
        for (const auto* f : pageTextFields(page)) {
            // Each label and its value are centred together as one line.
            canvas.PrintCenter(FieldLabel(*f, true) + " " + FieldValue(*f, true), centre);
            canvas.NewLine();
        }
        canvas.NewLine();
    }
    for (const auto& l : Record.Narrative) {
        // Each narrative line is printed on its own, from 0.5; an empty line gives a blank line.
        canvas.PrintLeft(l, 0.5);
        canvas.NewLine();
    }
}

void TbufRefinance::SaveToFile(const std::string& fileName) const {
    // a file this buffer would refuse to load is never written
    const std::string why = RefinanceRangeError(Record);
    if (!why.empty())
        throw fileError(fileName, "was not written: " + why);
    const auto header = fileHeader();
    const RefinanceRecordBytes body = EncodeRefinanceRecord(Record);
    // The header bytes come first and the encoded record follows, joined into one string for a
    // single write.
    std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
    bytes.append(reinterpret_cast<const char*>(body.data()), body.size());
    try {
        writeFileAtomically(fileName, bytes);
    } catch (const EQuorvantError& e) {
        // An error from the write is rethrown with the file's name and the cause.
        throw fileError(fileName, std::string("cannot be written: ") + e.what());
    }
}

void TbufRefinance::LoadFromFile(const std::string& fileName) {
    QFile file(qtFileName(fileName));
    // The message carries Qt's own reason for the failed open.
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(fileName, "cannot be read: " + file.errorString().toStdString());
    // one byte more than the file should hold, to tell a longer file
    const QByteArray bytes = file.read(static_cast<qint64>(FileSize) + 1);
    file.close();
    // A file too short for the header, or with a wrong signature or version, raises advisor error
    // 124 before its length is checked. The signature test compares only the first 4 bytes (the
    // length byte and "ref") and the two version bytes.
    const auto header = fileHeader();
    if (bytes.size() < static_cast<qsizetype>(header.size()) ||
        !std::equal(header.begin(), header.begin() + 4, bytes.begin()) ||
        static_cast<std::uint8_t>(bytes[17]) != header[17] ||
        static_cast<std::uint8_t>(bytes[18]) != header[18])
        throw EAdvisorException(124);
    // The read asks for FileSize + 1 bytes, so a longer file gives more than FileSize and a
    // shorter one gives fewer; either is reported as damaged.
    if (bytes.size() != static_cast<qsizetype>(FileSize))
        throw fileError(fileName,
                        "is damaged: it is not " + std::to_string(FileSize) + " bytes long");
    // The body is the RefinanceRecordSize bytes that start at FileHeaderSize.
    std::array<std::uint8_t, RefinanceRecordSize> body;
    std::copy_n(bytes.begin() + static_cast<qsizetype>(FileHeaderSize), RefinanceRecordSize,
                body.begin());
    // A non-empty reason from decoding is reported as damage, with that reason.
    const std::string why = DecodeRefinanceRecord(body, Record);
    if (!why.empty())
        throw fileError(fileName, "is damaged: " + why);
}

} // namespace quorvant
