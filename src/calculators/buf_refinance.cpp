#include "calculators/buf_refinance.h"

#include "calculators/printer_font.h"
#include "calculators/record_persistence.h"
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
#include <limits>

namespace quorvant {

namespace {
using R = TRefinanceRecord;

// The caption at 7542 carries its accelerator on the "t": the '&' of
// "P&oints? (%):" moves before the fifth character.
std::string pointsCaption(const std::string& designed) {
    const std::string plain = StripChar('&', designed);
    const std::size_t at = std::min<std::size_t>(4, plain.size());
    // built from its two parts (an insert in place trips a false GCC 12 warning at -O3)
    std::string caption;
    caption.reserve(plain.size() + 1);
    caption.append(plain, 0, at);
    caption.push_back('&');
    caption.append(plain, at, std::string::npos);
    return caption;
}

// A count read back into 16 bits; other values keep the current one.
std::int16_t readSigned16(const RegistryStore& store, std::string_view name, std::int16_t current) {
    const int v = store.ReadInteger(name, current);
    return v >= 0 && v <= std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(v)
                                                                   : current;
}

// The file's header: string[16] signature "ref", then the version bytes 1 and 0.
std::array<std::uint8_t, TbufRefinance::FileHeaderSize> fileHeader() {
    std::array<std::uint8_t, TbufRefinance::FileHeaderSize> header{};
    header[0] = 3;
    header[1] = 'r';
    header[2] = 'e';
    header[3] = 'f';
    header[17] = 1;
    header[18] = 0;
    return header;
}

QString qtFileName(const std::string& fileName) {
    return QString::fromStdString(fileName);
}

EQuorvantError fileError(const std::string& fileName, const std::string& why) {
    return EQuorvantError(0, "The analysis file \"" + fileName + "\" " + why + ".");
}
} // namespace

TbufRefinance::TbufRefinance(TSession* session) : TRecordBuffer(session) {
    ResetRecord();
    ResetDefaultsRecord();
}

void TbufRefinance::ResetRecord() {
    auto& r = Record;
    for (std::size_t i = 0; i < r.captions.size(); ++i)
        r.captions[i] = R::DefaultCaptions[i];
    r.captions[R::lPoints] = pointsCaption(R::DefaultCaptions[R::lPoints]);
    r.Asset.clear();
    r.Deduct = TaxEffect::Deductible;
    r.PointsAre = RefinancePoints::WithFirst;
    r.SoldAfter = 0;
    r.ProTaxBracket = 0;
    r.DiscountRate = 0;
    r.InvestDifference = YesNo::No;
    r.CurrentLender.clear();
    r.CurrentLoanBalance = 0;
    r.PmtsRemaining = 0;
    r.CurrentRate = 0;
    r.CurrentPYR = PaymentFrequency::Monthly;
    r.PossibleLender.clear();
    r.NewPV = 0;
    r.NumPmts = 0;
    r.PossibleRate = 0;
    r.PossiblePYR = PaymentFrequency::Monthly;
    r.Points = 0;
    r.Misc = 0;
    r.Penalty = 0;
    r.Narrative.clear();
}

void TbufRefinance::ResetDefaultsRecord() {
    auto& d = DefaultsRecord;
    for (std::size_t i = 0; i < d.captions.size(); ++i)
        d.captions[i] = TRefinanceDefaults::DefaultCaptions[i];
    d.CurrentPYR = PaymentFrequency::Monthly;
    d.AnnualRate = 0;
    d.Points = 0;
    d.Deduct = TaxEffect::Deductible;
    d.PointsAre = RefinancePoints::WithFirst;
    d.DiscountRate = 0;
    d.InvestDifference = YesNo::No;
    d.Start.reset();
}

void TbufRefinance::LoadGlobalDefaults() {
    const GlobalDefaults& g = Session().Settings().Globals();
    auto& r = Record;
    r.Points = g.Points;
    // The program-wide setting has three choices ("With Origination",
    // "With First", "Amortized"); points paid in cash at origination are
    // paid with the first payment here, and only financed points amortize.
    r.PointsAre = g.PointsAre == 2 ? RefinancePoints::Amortized : RefinancePoints::WithFirst;
    if (codes::isListIndex<PaymentFrequency>(g.PaymentPeriod))
        r.CurrentPYR = codes::fromListIndex<PaymentFrequency>(g.PaymentPeriod);
    r.DiscountRate = g.DiscountRate;
    r.CurrentRate = g.AnnualRate;
    if (codes::isListIndex<TaxEffect>(g.InterestAndPointsAre))
        r.Deduct = codes::fromListIndex<TaxEffect>(g.InterestAndPointsAre);
}

void TbufRefinance::LoadLocalDefaults() {
    const auto& d = DefaultsRecord;
    auto& r = Record;
    r.Points = d.Points;
    r.PointsAre = d.PointsAre;
    r.CurrentPYR = d.CurrentPYR;
    r.DiscountRate = d.DiscountRate;
    r.CurrentRate = d.AnnualRate;
    r.Deduct = d.Deduct;
}

void TbufRefinance::CopyInputs(const TRefinanceRecord& source, TRefinanceRecord* target) {
    if (!target)
        throw EAdvisorException(123);
    if (target == &source)
        return;
    std::vector<std::string> narrative = std::move(target->Narrative);
    *target = source;
    target->Narrative = std::move(narrative);
}

void TbufRefinance::ReadLastCalculation() {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    TRefinanceRecord r = Record;
    const auto& c = r.captions;
    auto name = [](const std::string& s) { return s.substr(0, R::NameLength); };
    r.Asset = name(store.ReadString(c[R::lAsset], r.Asset));
    readChoice(store, c[R::lDeduct], r.Deduct);
    readChoice(store, c[R::lPntsAre], r.PointsAre);
    r.SoldAfter = readSigned16(store, c[R::lSldAfter], r.SoldAfter);
    r.ProTaxBracket = readRate(store, c[R::lProTaxBracket], r.ProTaxBracket);
    r.DiscountRate = readRate(store, c[R::lDiscRate], r.DiscountRate);
    readChoice(store, c[R::lInvestDifference], r.InvestDifference);
    r.CurrentLender = name(store.ReadString(c[R::lCurrentLender], r.CurrentLender));
    r.CurrentLoanBalance = readMoney(store, c[R::lCurrentloanbalance], r.CurrentLoanBalance);
    r.PmtsRemaining = readSigned16(store, c[R::lPmtsRem], r.PmtsRemaining);
    r.CurrentRate = readRate(store, c[R::lCurrentRate], r.CurrentRate);
    readChoice(store, c[R::lCurrentPYR], r.CurrentPYR);
    r.PossibleLender = name(store.ReadString(c[R::lPossibleLender], r.PossibleLender));
    r.NewPV = readMoney(store, c[R::lNewPV], r.NewPV);
    r.NumPmts = readSigned16(store, c[R::lNumPmts], r.NumPmts);
    r.PossibleRate = readRate(store, c[R::lPossibleRate], r.PossibleRate);
    readChoice(store, c[R::lPossiblePYR], r.PossiblePYR);
    r.Points = readRate(store, c[R::lPoints], r.Points);
    r.Misc = readMoney(store, c[R::lMisc], r.Misc);
    r.Penalty = readMoney(store, c[R::lPenalty], r.Penalty);
    // values stored beyond their fields keep the record's own
    const TRefinanceRecord before = Record;
    auto keep = [](auto& value, const auto& old, double limit) {
        if (!(value <= limit))
            value = old;
    };
    keep(r.ProTaxBracket, before.ProTaxBracket, RefinancePercentLimit);
    keep(r.DiscountRate, before.DiscountRate, RefinancePercentLimit);
    keep(r.CurrentRate, before.CurrentRate, RefinancePercentLimit);
    keep(r.PossibleRate, before.PossibleRate, RefinancePercentLimit);
    keep(r.Points, before.Points, RefinancePercentLimit);
    keep(r.CurrentLoanBalance, before.CurrentLoanBalance, RefinanceAmountLimit);
    keep(r.NewPV, before.NewPV, RefinanceAmountLimit);
    keep(r.Misc, before.Misc, RefinanceAmountLimit);
    keep(r.Penalty, before.Penalty, RefinanceAmountLimit);
    Record = std::move(r);
}

void TbufRefinance::WriteLastCalculation() const {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& r = Record;
    const auto& c = r.captions;
    store.WriteString(c[R::lAsset], r.Asset);
    writeChoice(store, c[R::lDeduct], r.Deduct);
    writeChoice(store, c[R::lPntsAre], r.PointsAre);
    store.WriteInteger(c[R::lSldAfter], r.SoldAfter);
    store.WriteFloat(c[R::lProTaxBracket], r.ProTaxBracket);
    store.WriteFloat(c[R::lDiscRate], r.DiscountRate);
    writeChoice(store, c[R::lInvestDifference], r.InvestDifference);
    store.WriteString(c[R::lCurrentLender], r.CurrentLender);
    store.WriteFloat(c[R::lCurrentloanbalance], r.CurrentLoanBalance);
    store.WriteInteger(c[R::lPmtsRem], r.PmtsRemaining);
    store.WriteFloat(c[R::lCurrentRate], r.CurrentRate);
    writeChoice(store, c[R::lCurrentPYR], r.CurrentPYR);
    store.WriteString(c[R::lPossibleLender], r.PossibleLender);
    store.WriteFloat(c[R::lNewPV], r.NewPV);
    store.WriteInteger(c[R::lNumPmts], r.NumPmts);
    store.WriteFloat(c[R::lPossibleRate], r.PossibleRate);
    writeChoice(store, c[R::lPossiblePYR], r.PossiblePYR);
    store.WriteFloat(c[R::lPoints], r.Points);
    store.WriteFloat(c[R::lMisc], r.Misc);
    store.WriteFloat(c[R::lPenalty], r.Penalty);
    store.Flush();
}

void TbufRefinance::ReadDefaults() {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    auto& d = DefaultsRecord;
    using D = TRefinanceDefaults;
    const std::string p = "Default";
    readChoice(store, p + d.captions[D::lDefaultDeduct], d.Deduct);
    d.DiscountRate = readRate(store, p + d.captions[D::lDefaultDiscRate], d.DiscountRate);
    d.AnnualRate = readRate(store, p + d.captions[D::lDefaultAnnualRate], d.AnnualRate);
    readChoice(store, p + d.captions[D::lDefaultCurrentPyr], d.CurrentPYR);
    d.Points = readRate(store, p + d.captions[D::lDefaultPoints], d.Points);
    readChoice(store, p + d.captions[D::lDefaultPntsAre], d.PointsAre);
    readChoice(store, p + d.captions[D::lDefaultInvestDifference], d.InvestDifference);
    readStartChoice(store, d.Start);
}

void TbufRefinance::WriteDefaults() const {
    TStRegIniEx& store = Session().Settings();
    store.SetCurrentKey(KindKey(KindCaption));
    const auto& d = DefaultsRecord;
    using D = TRefinanceDefaults;
    const std::string p = "Default";
    writeChoice(store, p + d.captions[D::lDefaultDeduct], d.Deduct);
    store.WriteFloat(p + d.captions[D::lDefaultDiscRate], d.DiscountRate);
    store.WriteFloat(p + d.captions[D::lDefaultAnnualRate], d.AnnualRate);
    writeChoice(store, p + d.captions[D::lDefaultCurrentPyr], d.CurrentPYR);
    store.WriteFloat(p + d.captions[D::lDefaultPoints], d.Points);
    writeChoice(store, p + d.captions[D::lDefaultPntsAre], d.PointsAre);
    writeChoice(store, p + d.captions[D::lDefaultInvestDifference], d.InvestDifference);
    writeStartChoice(store, d.Start);
    store.Flush();
}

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
    Record.Narrative = analysis_.Narrative();
}

std::string TbufRefinance::SummaryText() const {
    std::string text =
        title_ + "\r\n\r\n" +
        labelValueLine("Net Savings:", Session().Format().money(analysis_.NetSavings(), 2, 16)) +
        "\r\n\r\n";
    for (const auto& line : Record.Narrative)
        text += line + "\r\n";
    return text;
}

std::string TbufRefinance::ClipboardText() const {
    const auto& r = Record;
    auto caption = [&](int row) {
        const std::string stripped = StripChar('&', r.captions[static_cast<std::size_t>(row)]);
        return row == R::lDeduct ? StripChar('&', stripped) : stripped;
    };
    std::string text = title_ + "\r\n\r\n";
    auto nameLine = [&](int row, const std::string& value) {
        text += padRight(caption(row), 31) + " " + padLeft(value, 30) + "\r\n";
    };
    auto line = [&](int row, const std::string& value) {
        text += padRight(caption(row), 45) + " " + padLeft(value, 16) + "\r\n";
    };
    text += "General Information: \r\n\r\n";
    nameLine(R::lAsset, r.Asset);
    line(R::lDeduct, codes::text(r.Deduct));
    line(R::lPntsAre, codes::text(r.PointsAre));
    line(R::lSldAfter, formatInteger(r.SoldAfter));
    line(R::lProTaxBracket, Session().Format().fixed(r.ProTaxBracket, 2));
    line(R::lDiscRate, Session().Format().fixed(r.DiscountRate, 4));
    text += "\r\nCurrent Financing: \r\n\r\n";
    nameLine(R::lCurrentLender, r.CurrentLender);
    line(R::lCurrentloanbalance, Session().Format().money(r.CurrentLoanBalance, 2));
    line(R::lPmtsRem, formatInteger(r.PmtsRemaining));
    line(R::lCurrentRate, Session().Format().fixed(r.CurrentRate, 4));
    line(R::lCurrentPYR, codes::text(r.CurrentPYR));
    text += "\r\nPossible Financing: \r\n\r\n";
    nameLine(R::lPossibleLender, r.PossibleLender);
    line(R::lNewPV, Session().Format().money(r.NewPV, 2));
    line(R::lNumPmts, formatInteger(r.NumPmts));
    line(R::lPossibleRate, Session().Format().fixed(r.PossibleRate, 4));
    line(R::lPossiblePYR, codes::text(r.PossiblePYR));
    line(R::lPoints, Session().Format().fixed(r.Points, 4));
    line(R::lMisc, Session().Format().money(r.Misc, 2));
    line(R::lPenalty, Session().Format().money(r.Penalty, 2));
    text += "\r\n";
    // each paragraph of the narrative on one line, a blank line between paragraphs
    for (const auto& l : r.Narrative)
        text += l.empty() ? std::string("\r\n\r\n") : l + " ";
    return text;
}

TReportMargins TbufRefinance::ReportMargins() const {
    TReportMargins margins;
    margins.left = 0.3;
    margins.right = 0.2;
    return margins;
}

void TbufRefinance::PrintReport(TReportCanvas& canvas) const {
    const auto& r = Record;
    constexpr double centre = 4.25;
    const TReportFont font = reportFont(Session());
    canvas.SetFont(font.name, font.size);
    canvas.ClearTabs();
    canvas.SetLinePosition(1.5);
    canvas.Bold(true);
    canvas.PrintCenter(title_, centre);
    canvas.Bold(false);
    canvas.NewLine();
    canvas.NewLine();
    auto caption = [&](int row) {
        const std::string stripped = StripChar('&', r.captions[static_cast<std::size_t>(row)]);
        return row == R::lDeduct ? StripChar('&', stripped) : stripped;
    };
    auto line = [&](int row, const std::string& value) {
        canvas.PrintCenter(padRight(caption(row), 45) + " " + padLeft(value, 16), centre);
        canvas.NewLine();
    };
    auto heading = [&](const char* text) {
        canvas.PrintLeft(text, 1.65);
        canvas.NewLine();
        canvas.NewLine();
    };
    heading("General Information: ");
    line(R::lAsset, r.Asset);
    line(R::lDeduct, codes::text(r.Deduct));
    line(R::lPntsAre, codes::text(r.PointsAre));
    line(R::lSldAfter, formatInteger(r.SoldAfter));
    line(R::lProTaxBracket, Session().Format().fixed(r.ProTaxBracket, 2));
    line(R::lDiscRate, Session().Format().fixed(r.DiscountRate, 2));
    canvas.NewLine();
    heading("Current Financing: ");
    line(R::lCurrentLender, r.CurrentLender);
    line(R::lCurrentloanbalance, Session().Format().money(r.CurrentLoanBalance, 2));
    line(R::lPmtsRem, formatInteger(r.PmtsRemaining));
    line(R::lCurrentRate, Session().Format().fixed(r.CurrentRate, 4));
    line(R::lCurrentPYR, codes::text(r.CurrentPYR));
    canvas.NewLine();
    heading("Possible Financing: ");
    line(R::lPossibleLender, r.PossibleLender);
    line(R::lNewPV, Session().Format().money(r.NewPV, 2));
    line(R::lNumPmts, formatInteger(r.NumPmts));
    line(R::lPossibleRate, Session().Format().fixed(r.PossibleRate, 4));
    line(R::lPossiblePYR, codes::text(r.PossiblePYR));
    line(R::lPoints, Session().Format().fixed(r.Points, 2));
    line(R::lMisc, Session().Format().money(r.Misc, 2));
    line(R::lPenalty, Session().Format().money(r.Penalty, 2));
    canvas.NewLine();
    for (const auto& l : r.Narrative) {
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
    std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
    bytes.append(reinterpret_cast<const char*>(body.data()), body.size());
    try {
        writeFileAtomically(fileName, bytes);
    } catch (const EQuorvantError& e) {
        throw fileError(fileName, std::string("cannot be written: ") + e.what());
    }
}

void TbufRefinance::LoadFromFile(const std::string& fileName) {
    QFile file(qtFileName(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(fileName, "cannot be read: " + file.errorString().toStdString());
    // one byte more than the file should hold, to tell a longer file
    const QByteArray bytes = file.read(static_cast<qint64>(FileSize) + 1);
    file.close();
    const auto header = fileHeader();
    if (bytes.size() < static_cast<qsizetype>(header.size()) ||
        !std::equal(header.begin(), header.begin() + 4, bytes.begin()) ||
        static_cast<std::uint8_t>(bytes[17]) != header[17] ||
        static_cast<std::uint8_t>(bytes[18]) != header[18])
        throw EAdvisorException(124);
    if (bytes.size() != static_cast<qsizetype>(FileSize))
        throw fileError(fileName,
                        "is damaged: it is not " + std::to_string(FileSize) + " bytes long");
    std::array<std::uint8_t, RefinanceRecordSize> body;
    std::copy_n(bytes.begin() + static_cast<qsizetype>(FileHeaderSize), RefinanceRecordSize,
                body.begin());
    const std::string why = DecodeRefinanceRecord(body, Record);
    if (!why.empty())
        throw fileError(fileName, "is damaged: " + why);
}

} // namespace quorvant
