#include "calculators/buf_refinance.h"
#include "core/advisors/advisor_exception.h"
#include "core/foundation/text_forms.h"
#include "ui/framework/shell_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace quorvant;

namespace {

using R = TRefinanceRecord;

// Every answer away from its reset value.
void fillAnswers(TRefinanceRecord& r) {
    r.Asset = "Lake house";
    r.Deduct = codes::fromListIndex<TaxEffect>(1);
    r.PointsAre = codes::fromListIndex<RefinancePoints>(1);
    r.SoldAfter = 7;
    r.ProTaxBracket = 28;
    r.DiscountRate = 5.5f;
    r.InvestDifference = codes::fromListIndex<YesNo>(1);
    r.CurrentLender = "First Savings";
    r.CurrentLoanBalance = 95000.25;
    r.PmtsRemaining = 300;
    r.CurrentRate = 9.25f;
    r.CurrentPYR = codes::fromListIndex<PaymentFrequency>(4);
    r.PossibleLender = "Second Federal";
    r.NewPV = 100000;
    r.NumPmts = 180;
    r.PossibleRate = 7.125f;
    r.PossiblePYR = codes::fromListIndex<PaymentFrequency>(3);
    r.Points = 1.5f;
    r.Misc = 1250.5;
    r.Penalty = 300;
}

// Two loans alike in every way: keeping or refinancing costs the same.
void sameLoans(TRefinanceRecord& r) {
    r.SoldAfter = 10;
    r.CurrentLoanBalance = 100000;
    r.PmtsRemaining = 360;
    r.CurrentRate = 8;
    r.NewPV = 100000;
    r.NumPmts = 360;
    r.PossibleRate = 8;
    r.Deduct = codes::fromListIndex<TaxEffect>(1);
}

std::vector<std::uint8_t> fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

template <class T> void put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
    const U bits = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

} // namespace

TEST(TRefinanceRecord, LayoutSizeAndOffsets) {
    TbufRefinance b;
    fillAnswers(b.Record);
    const RefinanceRecordBytes bytes = EncodeRefinanceRecord(b.Record);
    ASSERT_EQ(bytes.size(), 8643u);
    namespace L = refinance_layout;
    // Offsets as the record table fixes them.
    EXPECT_EQ(L::captionOffset(R::lInvestDifference), 2560u);
    EXPECT_EQ(L::captionOffset(R::lCurrentPYR), 5185u);
    EXPECT_EQ(L::captionOffset(R::lPoints), 7542u);
    EXPECT_EQ(L::captionOffset(R::lPenalty), 8054u);
    // the caption of the points, accelerator moved to the "t"
    EXPECT_EQ(bytes[7542], 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[7543]), 13), "Poin&ts? (%):");
    // asset: string[30] at 2816
    EXPECT_EQ(bytes[2816], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2817]), 10), "Lake house");
    // tax treatment: index 1, text "Not Deductible", reference zero
    EXPECT_EQ(bytes[2847], 1);
    EXPECT_EQ(bytes[2851], 14);
    EXPECT_EQ(bytes[2847 + 260], 0);
    // years until sold, 16-bit little-endian at 3375
    EXPECT_EQ(bytes[3375], 7);
    EXPECT_EQ(bytes[3376], 0);
    // periods remaining 300 = 0x012C at 5480
    EXPECT_EQ(bytes[5480], 0x2C);
    EXPECT_EQ(bytes[5481], 0x01);
    // possible payment period index 3 at 8355
    EXPECT_EQ(bytes[8355], 3);
    // penalty 300.0 as a little-endian double at 8631: 0x4072C00000000000
    EXPECT_EQ(bytes[8637], 0x72);
    EXPECT_EQ(bytes[8638], 0x40);
    // points 1.5f = 0x3FC00000 at 8619
    EXPECT_EQ(bytes[8621], 0xC0);
    EXPECT_EQ(bytes[8622], 0x3F);
}

TEST(TbufRefinance, ResetValues) {
    TbufRefinance b;
    const auto& r = b.Record;
    EXPECT_EQ(r.captions[R::lPoints], "Poin&ts? (%):");
    EXPECT_EQ(r.captions[R::lCurrentPYR], "Current P&ayment Period ");
    EXPECT_EQ(codes::text(r.Deduct), "Deductible");
    EXPECT_EQ(codes::text(r.PointsAre), "With First");
    EXPECT_EQ(codes::text(r.InvestDifference), "No");
    EXPECT_EQ(codes::text(r.CurrentPYR), "Monthly");
    EXPECT_EQ(codes::text(r.PossiblePYR), "Monthly");
    EXPECT_TRUE(r.Narrative.empty());
}

TEST(TbufRefinance, CalculateFillsTheNarrativeAndKeepsItOnError) {
    TbufRefinance b;
    sameLoans(b.Record);
    b.Calculate();
    // Identical loans: the two costs are equal, so nothing is saved.
    EXPECT_DOUBLE_EQ(b.Analysis().Results().NetSavings, 0);
    ASSERT_FALSE(b.Record.Narrative.empty());
    EXPECT_EQ(b.Record.Narrative, b.Analysis().Results().Narrative);
    const auto before = b.Record.Narrative;

    const struct {
        const char* what;
        std::function<void(TRefinanceRecord&)> change;
    } errors[] = {
        {"years until sold 0: error 121", [](auto& r) { r.SoldAfter = 0; }},
        {"points 1e30", [](auto& r) { r.Points = 1e30f; }},
        {"rate NaN", [](auto& r) { r.PossibleRate = std::nanf(""); }},
        {"amount beyond money", [](auto& r) { r.NewPV = 1e300; }},
    };
    for (const auto& e : errors) {
        TbufRefinance bad;
        sameLoans(bad.Record);
        bad.Record.Narrative = before;
        e.change(bad.Record);
        EXPECT_THROW(bad.Calculate(), EQuorvantError) << e.what;
        EXPECT_EQ(bad.Record.Narrative, before) << e.what;
    }
}

TEST(TbufRefinance, CopyInputsKeepsTheTargetsNarrative) {
    TbufRefinance source, target;
    fillAnswers(source.Record);
    source.Record.Narrative = {"source"};
    target.Record.Narrative = {"target"};
    TbufRefinance::CopyInputs(source.Record, &target.Record);
    EXPECT_EQ(EncodeRefinanceRecord(target.Record), EncodeRefinanceRecord(source.Record));
    EXPECT_EQ(target.Record.Narrative, std::vector<std::string>{"target"});
    try {
        TbufRefinance::CopyInputs(source.Record, nullptr);
        FAIL() << "no target";
    } catch (const EAdvisorException& e) {
        EXPECT_EQ(e.code(), 123);
    }
}

TEST(TbufRefinance, ClipboardTextSectionsAndParagraphs) {
    TbufRefinance b;
    b.SetTitle("Refinance Advisor");
    sameLoans(b.Record);
    b.Record.Asset = "Home";
    b.Record.Narrative = {"First line", "of one paragraph.", "", "Second."};
    const std::string t = b.ClipboardText();
    EXPECT_EQ(t.rfind("Refinance Advisor\r\n\r\nGeneral Information: \r\n\r\n", 0), 0u) << t;
    // "%-31s %30s" for the asset; the tax caption loses its first two '&'
    EXPECT_NE(t.find("Asset being financed?:          " + std::string(26, ' ') + "Home\r\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Interest & Points are?:" + std::string(23, ' ') + "  Not Deductible\r\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\r\nCurrent Financing: \r\n\r\n"), std::string::npos);
    EXPECT_NE(t.find("\r\nPossible Financing: \r\n\r\n"), std::string::npos);
    EXPECT_NE(t.find("     $100,000.00\r\n"), std::string::npos) << t;
    // the invest choice is not shown
    EXPECT_EQ(t.find("invest the difference"), std::string::npos);
    EXPECT_TRUE(t.ends_with("\r\n\r\nFirst line of one paragraph. \r\n\r\nSecond. ")) << t;
}

namespace {
// Keeps what a report prints, one entry per call, with its position.
class RecordingCanvas : public TReportCanvas {
public:
    std::vector<std::string> printed;
    void SetFont(const std::string&, double) override {}
    void ClearTabs() override {}
    void SetTab(double, Justify, double, int) override {}
    void SetLinePosition(double y) override { y_ = y; }
    double LinePosition() const override { return y_; }
    double PageWidth() const override { return 8.5; }
    void Bold(bool) override {}
    void Italic(bool) override {}
    void Underline(bool) override {}
    void PrintCenter(const std::string& t, double x) override { add("C", t, x); }
    void PrintLeft(const std::string& t, double x) override { add("L", t, x); }
    void PrintRight(const std::string& t, double x) override { add("R", t, x); }
    void PrintTabs(const std::string& t) override { add("T", t, 0); }
    void NewLine() override { y_ += 1.0 / 6; }
    void NewPage() override {}
    int LinesLeft() const override { return 60; }
    void GotoBottomLine() override {}
    void GotoFirstLine() override {}
    void DrawRule(double, double) override {}
    int PageNumber() const override { return 1; }

private:
    void add(const char* how, const std::string& t, double x) {
        printed.push_back(std::string(how) + TNumberFormat::us().fixed(x, 2) + " " + t);
    }
    double y_ = 0;
};
} // namespace

TEST(TbufRefinance, ReportPrintsTheAnswersThenTheNarrative) {
    TbufRefinance b;
    b.SetTitle("Refinance Advisor");
    sameLoans(b.Record);
    b.Record.DiscountRate = 5.1275f; // 5.13 at two decimals, 5.1275 at four
    b.Record.Narrative = {"First.", "", "Second."};
    RecordingCanvas canvas;
    b.PrintReport(canvas);
    const auto& p = canvas.printed;
    // title, three headings, 6 + 5 + 8 answer lines, 3 narrative lines
    ASSERT_EQ(p.size(), 1u + 3 + 19 + 3);
    EXPECT_EQ(p[0], "C4.25 Refinance Advisor");
    EXPECT_EQ(p[1], "L1.65 General Information: ");
    // the report shows the discount rate with two decimals
    EXPECT_EQ(p[7], "C4.25 " + padRight("Discount Rate? (%):", 45) + " " + padLeft("5.13", 16));
    EXPECT_EQ(p[8], "L1.65 Current Financing: ");
    EXPECT_EQ(p[14], "L1.65 Possible Financing: ");
    EXPECT_EQ(p[23], "L0.50 First.");
    EXPECT_EQ(p[24], "L0.50 ");
    EXPECT_EQ(p[25], "L0.50 Second.");
}

TEST(TbufRefinance, AnalysisFileRoundTripRestoresEveryAnswer) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/analysis.ref").toStdString();
    TbufRefinance saved;
    fillAnswers(saved.Record);
    saved.Record.Narrative = {"not saved"};
    saved.SaveToFile(path);

    const auto bytes = fileBytes(QString::fromStdString(path));
    ASSERT_EQ(bytes.size(), 8662u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "ref");
    EXPECT_EQ(bytes[17], 1);
    EXPECT_EQ(bytes[18], 0);
    // no temporary file is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    TbufRefinance loaded;
    loaded.Record.Narrative = {"kept"};
    loaded.LoadFromFile(path);
    const auto& a = saved.Record;
    const auto& b = loaded.Record;
    const struct {
        const char* field;
        bool same;
    } fields[] = {
        {"asset", a.Asset == b.Asset},
        {"tax treatment",
         codes::listIndex(b.Deduct) == 1 && codes::text(b.Deduct) == "Not Deductible"},
        {"points paid",
         codes::listIndex(b.PointsAre) == 1 && codes::text(b.PointsAre) == "Amortized"},
        {"years", b.SoldAfter == 7},
        {"tax bracket", b.ProTaxBracket == 28.0f},
        {"discount", b.DiscountRate == 5.5f},
        {"invest", codes::listIndex(b.InvestDifference) == 1},
        {"current lender", b.CurrentLender == "First Savings"},
        {"balance", b.CurrentLoanBalance == 95000.25},
        {"periods", b.PmtsRemaining == 300},
        {"current rate", b.CurrentRate == 9.25f},
        {"current period", codes::listIndex(b.CurrentPYR) == 4},
        {"possible lender", b.PossibleLender == "Second Federal"},
        {"new amount", b.NewPV == 100000},
        {"payments", b.NumPmts == 180},
        {"possible rate", b.PossibleRate == 7.125f},
        {"possible period", codes::listIndex(b.PossiblePYR) == 3},
        {"points", b.Points == 1.5f},
        {"closing costs", b.Misc == 1250.5},
        {"penalty", b.Penalty == 300},
        {"captions", a.captions == b.captions},
        {"narrative not loaded", b.Narrative == std::vector<std::string>{"kept"}},
    };
    for (const auto& f : fields)
        EXPECT_TRUE(f.same) << f.field;
}

TEST(TbufRefinance, HostileFilesAreRefusedAndChangeNothing) {
    QTemporaryDir dir;
    const QString good = dir.path() + "/good.ref";
    TbufRefinance source;
    fillAnswers(source.Record);
    source.SaveToFile(good.toStdString());
    const auto original = fileBytes(good);
    constexpr std::size_t h = TbufRefinance::FileHeaderSize;
    namespace L = refinance_layout;

    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        int code; // 124 for a file of another kind or version, else 0
    } cases[] = {
        {"empty", [](auto& f) { f.clear(); }, 124},
        {"header only", [](auto& f) { f.resize(h); }, 0},
        {"one byte short", [](auto& f) { f.pop_back(); }, 0},
        {"one byte long", [](auto& f) { f.push_back(0); }, 0},
        {"another kind", [](auto& f) { f[1] = 'a'; }, 124},
        {"signature length", [](auto& f) { f[0] = 4; }, 124},
        {"version 2", [](auto& f) { f[17] = 2; }, 124},
        {"second version 1", [](auto& f) { f[18] = 1; }, 124},
        {"asset length 255", [](auto& f) { f[h + L::Asset] = 255; }, 0},
        {"lender length 31", [](auto& f) { f[h + L::CurrentLender] = 31; }, 0},
        {"possible lender 255", [](auto& f) { f[h + L::PossibleLender] = 255; }, 0},
        {"tax index 2", [](auto& f) { put<std::int32_t>(f, h + L::Deduct, 2); }, 0},
        {"points index -1", [](auto& f) { put<std::int32_t>(f, h + L::PointsAre, -1); }, 0},
        {"invest index 2", [](auto& f) { put<std::int32_t>(f, h + L::InvestDifference, 2); }, 0},
        {"period index 10", [](auto& f) { put<std::int32_t>(f, h + L::CurrentPYR, 10); }, 0},
        {"period index huge", [](auto& f) { put<std::int32_t>(f, h + L::PossiblePYR, 0x7FFFFFFF); },
         0},
        {"balance NaN",
         [](auto& f) {
             put<double>(f, h + L::CurrentLoanBalance, std::numeric_limits<double>::quiet_NaN());
         },
         0},
        {"amount infinite",
         [](auto& f) { put<double>(f, h + L::NewPV, std::numeric_limits<double>::infinity()); }, 0},
        {"penalty negative", [](auto& f) { put<double>(f, h + L::Penalty, -1.0); }, 0},
        {"closing costs 1e300", [](auto& f) { put<double>(f, h + L::Misc, 1e300); }, 0},
        {"rate NaN", [](auto& f) { put<float>(f, h + L::PossibleRate, std::nanf("")); }, 0},
        {"points 1e30", [](auto& f) { put<float>(f, h + L::Points, 1e30f); }, 0},
        {"tax bracket infinite",
         [](auto& f) {
             put<float>(f, h + L::ProTaxBracket, std::numeric_limits<float>::infinity());
         },
         0},
        {"periods negative", [](auto& f) { put<std::int16_t>(f, h + L::PmtsRemaining, -5); }, 0},
    };
    for (const auto& c : cases) {
        auto bytes = original;
        c.damage(bytes);
        const QString path = dir.path() + "/hostile.ref";
        writeBytes(path, bytes);
        TbufRefinance b;
        sameLoans(b.Record);
        b.Record.Asset = "untouched";
        b.Record.Narrative = {"kept"};
        const auto before = EncodeRefinanceRecord(b.Record);
        try {
            b.LoadFromFile(path.toStdString());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EQuorvantError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what << ": " << e.what();
            if (c.code == 124) {
                EXPECT_STREQ(e.what(), "Version Mismatch") << c.what;
            }
        }
        EXPECT_EQ(EncodeRefinanceRecord(b.Record), before) << c.what;
        EXPECT_EQ(b.Record.Narrative, std::vector<std::string>{"kept"}) << c.what;
    }
}

TEST(TbufRefinance, SaveFailureIsReported) {
    QTemporaryDir dir;
    TbufRefinance b;
    const std::string missing = (dir.path() + "/no such folder/a.ref").toStdString();
    EXPECT_THROW(b.SaveToFile(missing), EQuorvantError);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
    EXPECT_THROW(b.LoadFromFile(missing), EQuorvantError);

    // a failed save leaves an earlier file as it was
    const std::string path = (dir.path() + "/kept.ref").toStdString();
    fillAnswers(b.Record);
    b.SaveToFile(path);
    const auto before = fileBytes(QString::fromStdString(path));
    b.Record.Points = std::nanf("");
    EXPECT_THROW(b.SaveToFile(path), EQuorvantError); // it could not be loaded again
    EXPECT_EQ(fileBytes(QString::fromStdString(path)), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

class TbufRefinanceStore : public quorvant::test::ShellTest {};

TEST_F(TbufRefinanceStore, LastCalculationUnderTheRecordsCaptions) {
    TbufRefinance b(&session());
    fillAnswers(b.Record);
    b.WriteLastCalculation();
    TStRegIniEx& store = settings();
    store.SetCurrentKey(KindKey("Refinance Advisor"));
    // value names are the captions as the record holds them
    EXPECT_EQ(store.ReadString("Asset &being financed?:", ""), "Lake house");
    EXPECT_EQ(store.ReadInteger("I&nterest && Points are?:", -1), 1);
    EXPECT_EQ(store.ReadInteger("Current P&ayment Period ", -1), 4);
    EXPECT_DOUBLE_EQ(store.ReadFloat("Poin&ts? (%):", -1), 1.5);
    EXPECT_DOUBLE_EQ(store.ReadFloat("New &Loan Amount?:", -1), 100000);

    TbufRefinance read(&session());
    read.ReadLastCalculation();
    EXPECT_EQ(EncodeRefinanceRecord(read.Record), EncodeRefinanceRecord(b.Record));

    b.DefaultsRecord.Points = 2;
    b.DefaultsRecord.PointsAre = codes::fromListIndex<RefinancePoints>(1);
    b.DefaultsRecord.Start.Local = true;
    b.WriteDefaults();
    EXPECT_DOUBLE_EQ(store.ReadFloat("DefaultP&oints? (%):", -1), 2);
    TbufRefinance d(&session());
    d.ReadDefaults();
    EXPECT_TRUE(d.DefaultsRecord.Start.Local);
    d.LoadLocalDefaults();
    EXPECT_EQ(d.Record.Points, 2.0f);
    EXPECT_EQ(codes::listIndex(d.Record.PointsAre), 1);
}

// Settings as the advisor has always written them: each answer under its
// caption in the advisor's key, a list as its index, a count as an integer,
// a rate or an amount as a float. A fresh buffer reads every one back; a
// name longer than its field is cut, and a number beyond its field keeps the
// buffer's own value.
TEST_F(TbufRefinanceStore, SettingsOfEarlierRunsAreReadBack) {
    TStRegIniEx& store = settings();
    store.SetCurrentKey(KindKey("Refinance Advisor"));
    store.WriteString("Asset &being financed?:", "Lake house");
    store.WriteInteger("I&nterest && Points are?:", 1);
    store.WriteInteger("Points &are?:", 1);
    store.WriteInteger("Property &Sold After? (Yrs):", 7);
    store.WriteFloat("Projected &Tax Bracket?:", 28);
    store.WriteFloat("&Discount Rate? (%):", 5.5);
    store.WriteInteger("If proposed financing is greater, invest the difference?:", 1);
    store.WriteString("Current &lender?:", "First Savings");
    store.WriteFloat("Current loan &balance?:", 95000.25);
    store.WriteInteger("Perio&ds remaining until paid off?:", 300);
    store.WriteFloat("Annual &Rate? (%):", 9.25);
    store.WriteInteger("Current P&ayment Period ", 4);
    store.WriteString("Po&ssible lender?:", "Second Federal");
    store.WriteFloat("New &Loan Amount?:", 100000);
    store.WriteInteger("&Number of payments due?:", 180);
    store.WriteFloat("Anticipated Annual &Rate? (%):", 7.125);
    store.WriteInteger("Possi&ble Payment Period", 3);
    store.WriteFloat("Poin&ts? (%):", 1.5);
    store.WriteFloat("Misc. Closin&g Costs?:", 1250.5);
    store.WriteFloat("Prepay&ment Penalty?:", 300);
    // the Options page's defaults
    store.WriteInteger("DefaultCurrent P&ayment Period ", 7);
    store.WriteFloat("DefaultAnnual &Rate? (%):", 6.5);
    store.WriteFloat("DefaultP&oints? (%):", 2);
    store.WriteInteger("DefaultI&nterest && Points are?:", 1);
    store.WriteInteger("DefaultPoints &are?:", 1);
    store.WriteFloat("Default&Discount Rate? (%):", 4.25);
    store.WriteInteger("DefaultInvest difference if 2nd loan greater?:", 1);
    store.Flush();

    TbufRefinance expected(&session());
    fillAnswers(expected.Record);
    TbufRefinance b(&session());
    b.ReadLastCalculation();
    EXPECT_EQ(EncodeRefinanceRecord(b.Record), EncodeRefinanceRecord(expected.Record));

    b.ReadDefaults();
    const TRefinanceDefaults& d = b.DefaultsRecord;
    EXPECT_EQ(codes::listIndex(d.CurrentPYR), 7);
    EXPECT_EQ(d.AnnualRate, 6.5f);
    EXPECT_EQ(d.Points, 2.0f);
    EXPECT_EQ(codes::listIndex(d.Deduct), 1);
    EXPECT_EQ(codes::listIndex(d.PointsAre), 1);
    EXPECT_EQ(d.DiscountRate, 4.25f);
    EXPECT_EQ(codes::listIndex(d.InvestDifference), 1);

    // what does not fit its field
    const std::string longName(40, 'n');
    store.WriteString("Current &lender?:", longName);
    store.WriteFloat("Poin&ts? (%):", 150);
    store.WriteFloat("New &Loan Amount?:", 9.5e14);
    store.WriteInteger("&Number of payments due?:", 40000);
    store.Flush();
    TbufRefinance cut(&session());
    cut.Record.Points = 3;
    cut.Record.NewPV = 5000;
    cut.Record.NumPmts = 12;
    cut.ReadLastCalculation();
    EXPECT_EQ(cut.Record.CurrentLender, longName.substr(0, TRefinanceRecord::NameLength));
    EXPECT_EQ(cut.Record.Points, 3.0f);
    EXPECT_EQ(cut.Record.NewPV, 5000);
    EXPECT_EQ(cut.Record.NumPmts, 12);
    EXPECT_EQ(cut.Record.PossibleRate, 7.125f);
}
