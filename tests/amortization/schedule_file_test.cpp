/*
 * Round-trip and damage tests for the .amo schedule file that TbufSimpleAmort writes with
 * SaveToFile and reads with LoadFromFile. The fixture calculates one 180-payment loan and links it
 * to an account record held in the fixture, so edits made after SetUp still reach the saved file.
 * Tests read and write raw bytes and patch fields at offsets into the header, account, schedule,
 * row and trailer blocks. Each patched file must be refused with code 412 while the loading buffer
 * keeps its old loan. A save cut short by a file-size limit and a save into a missing folder are
 * covered too.
 */
#include "amort_test_support.h"

#include "core/engines/flex_row_codec.h"
#include "core/foundation/errors.h"
#include "storage/schedule_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <sys/resource.h>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Uses EXPECT, not ASSERT, so a missing file fails the test but still returns an empty vector.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    return {d.begin(), d.end()};
}

// Truncate makes a shorter edited copy, such as the empty one, replace all of the old content.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Writes the bit pattern of v least significant byte first, eight bytes from at; there is no
// bounds check, so at + 8 must fit inside b.
void putDouble(std::vector<std::uint8_t>& b, std::size_t at, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Same byte order over four bytes: 0x80000000 is written as 00 00 00 80.
void putInt(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Block starts made by summing the header 752, account 331 and schedule record 400 sizes that
// SizeFollowsTheLayout checks; rows follow at 344 bytes each.
constexpr std::size_t accountAt = 752, scheduleAt = 752 + 331, rowsAt = 752 + 331 + 400;

class ScheduleFileTest : public ::testing::Test {
protected:
    // b keeps the address of account, so the names set after Calculate still land in the saved
    // file, and EmptyAccountRecordReloadsEmpty can clear the record later.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        b.SetAccountRecord(&account);
        setLoan(b, 150000, 180, 5.5f, ymd(2005, 6, 10), ymd(2005, 8, 1));
        // Points and three settings are set before Calculate so the saved file carries them;
        // SaveThenLoad compares them through Record.Points and Settings.
        b.Record.Points = 1.25f;
        b.Settings.PointsHow = static_cast<PointsPaid>(2);
        b.Settings.WeekendAdjustment = 3;
        b.Settings.TwiceMonthlyDays = 7;
        b.Calculate();
        account.FIRSTNAME = "Ann";
        account.LASTNAME = "Lee";
        account.STATE = "OR";
        b.ScheduleRecord().Collateral = "Boat";
        b.ScheduleRecord().PropZIP = "97201";
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // Members are destroyed in reverse order, so b goes before the account record it points at,
    // and dir goes last.
    QTemporaryDir dir;
    TAccountRecord account;
    TbufSimpleAmort b;
};

} // namespace

TEST_F(ScheduleFileTest, SizeFollowsTheLayout) {
    b.SaveToFile(path("a.amo"));
    const auto bytes = readBytes(path("a.amo"));
    // header 752 + account 331 + schedule record 400 + 344 per row
    EXPECT_EQ(bytes.size(), 752u + 331u + 400u + 344u * b.Schedule.Rows.size());
    // Byte 0 holds 3 and bytes 1 to 3 the signature. Bytes 17 and 18 hold 1 and 0; the "version
    // 1.1" case sets byte 18 to 1.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "Amt");
    EXPECT_EQ(bytes[17], 1);
    EXPECT_EQ(bytes[18], 0);
}

TEST_F(ScheduleFileTest, SaveThenLoadGivesTheSameLoan) {
    ASSERT_TRUE(b.SaveToFile(path("a.amo")));

    TAccountRecord otherAccount;
    TbufSimpleAmort r;
    r.SetAccountRecord(&otherAccount);
    r.LoadFromFile(path("a.amo"));
    // Rows, account, schedule record and settings are compared whole, PYR and CmpPYR by list
    // index, and ClipboardText checks the rendered output as well.
    EXPECT_EQ(r.Schedule.Rows, b.Schedule.Rows);
    EXPECT_EQ(otherAccount, account);
    EXPECT_EQ(r.ScheduleRecord(), b.ScheduleRecord());
    EXPECT_EQ(r.Settings, b.Settings);
    EXPECT_EQ(r.Record.PV, b.Record.PV);
    EXPECT_EQ(r.Record.NumPmts, b.Record.NumPmts);
    EXPECT_EQ(r.Record.Rate, b.Record.Rate);
    EXPECT_EQ(r.Record.OrgDate, b.Record.OrgDate);
    EXPECT_EQ(r.Record.FirstPmtDate, b.Record.FirstPmtDate);
    EXPECT_EQ(codes::listIndex(r.Record.PYR), codes::listIndex(b.Record.PYR));
    EXPECT_EQ(codes::listIndex(r.Record.CmpPYR), codes::listIndex(b.Record.CmpPYR));
    EXPECT_EQ(r.Record.Points, b.Record.Points);
    EXPECT_EQ(r.Schedule.Results.SolvedPayment, b.Schedule.Results.SolvedPayment);
    EXPECT_EQ(r.Schedule.Results.TotalPayments, b.Schedule.Results.TotalPayments);
    EXPECT_EQ(r.Schedule.Results.FinanceCharge, b.Schedule.Results.FinanceCharge);
    EXPECT_EQ(r.Schedule.Results.TotalPrincipal, b.Schedule.Results.TotalPrincipal);
    EXPECT_EQ(r.Schedule.Results.LastRowNo, b.Schedule.Results.LastRowNo);
    EXPECT_EQ(r.ClipboardText(), b.ClipboardText());
}

TEST_F(ScheduleFileTest, EmptyAccountRecordReloadsEmpty) {
    account = {};
    b.SaveToFile(path("a.amo"));
    TAccountRecord loaded;
    // Prefilled so that a field that is empty in the file has to be cleared by the load, not left
    // as it was.
    loaded.CITY = "to be replaced";
    TbufSimpleAmort r;
    r.SetAccountRecord(&loaded);
    r.LoadFromFile(path("a.amo"));
    EXPECT_EQ(loaded, TAccountRecord{});
}

TEST_F(ScheduleFileTest, HostileFilesAreRefusedAndTheBufferIsUntouched) {
    b.SaveToFile(path("good.amo"));
    const auto good = readBytes(path("good.amo"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    // Each case patches one copy of the good bytes. An offset adds a field position to accountAt,
    // scheduleAt or rowsAt, and rowsAt + 344 * n reaches row n, so row 3's balance is at rowsAt +
    // 1032 + 112.
    struct Case {
        const char* what;
        Edit edit;
    } cases[] = {
        {"version 1.1", [](auto& f) { f[18] = 1; }},
        {"another signature", [](auto& f) { f[1] = 'X'; }},
        {"empty file", [](auto& f) { f.clear(); }},
        {"cut in the header", [](auto& f) { f.resize(100); }},
        // erase, not resize: GCC 12 with the sanitizers warns falsely on resize
        {"cut in the rows", [](auto& f) { f.erase(f.end() - 100, f.end()); }},
        {"one byte too many", [](auto& f) { f.push_back(0); }},
        {"account length byte 255", [](auto& f) { f[accountAt + 21] = 255; }},
        {"schedule string length 255", [](auto& f) { f[scheduleAt + 147] = 255; }},
        {"row label length 255", [](auto& f) { f[rowsAt + 344 + 12] = 255; }},
        {"payment code 0", [](auto& f) { f[scheduleAt + 48] = 0; }},
        {"compounding code 12", [](auto& f) { f[scheduleAt + 49] = 12; }},
        {"method 200", [](auto& f) { f[scheduleAt + 56] = 200; }},
        {"NaN amount", [&](auto& f) { putDouble(f, scheduleAt + 16, nan); }},
        {"infinite row balance",
         [](auto& f) {
             putDouble(f, rowsAt + 344 * 3 + 112, std::numeric_limits<double>::infinity());
         }},
        {"NaN row payment", [&](auto& f) { putDouble(f, rowsAt + 40, nan); }},
        {"row count 2^31", [](auto& f) { putInt(f, scheduleAt + 392, 0x80000000u); }},
        {"row count 2^31 - 1", [](auto& f) { putInt(f, scheduleAt + 392, 0x7FFFFFFFu); }},
        {"row count one more",
         [&](auto& f) {
             // One more than the rows actually present, so the stated count disagrees with the
             // length of the file.
             putInt(f, scheduleAt + 392, static_cast<std::uint32_t>(b.Schedule.Rows.size() + 1));
         }},
        {"bad row date", [](auto& f) { putInt(f, rowsAt + 344 * 2 + 4, 0xFFFFFFFFu); }},
        {"row amount beyond money", [](auto& f) { putDouble(f, rowsAt + 344 + 40, 1e300); }},
    };

    // The buffer that loads holds a different loan of its own.
    TAccountRecord heldAccount;
    heldAccount.LASTNAME = "Held";
    // r is loaded into once per case. Its rows, schedule, settings, PV, account and text are
    // captured first, so each refused load can be checked to leave them as they were.
    TbufSimpleAmort r;
    r.SetAccountRecord(&heldAccount);
    setLoan(r, 5000, 12, 3, ymd(2010, 1, 1), ymd(2010, 2, 1));
    r.Calculate();
    r.ScheduleRecord().Comment = "held";
    const auto rows = r.Schedule.Rows;
    const auto schedule = r.ScheduleRecord();
    const auto settings = r.Settings;
    const double pv = r.Record.PV;
    const std::string text = r.ClipboardText();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so edits never pile up.
        auto bytes = good;
        c.edit(bytes);
        writeBytes(path("bad.amo"), bytes);
        try {
            r.LoadFromFile(path("bad.amo"));
            ADD_FAILURE() << "accepted";
        } catch (const EQuorvantError& e) {
            // Every kind of damage, from a wrong signature to a NaN, is expected to give the same
            // code 412.
            EXPECT_EQ(e.code(), 412) << e.what();
        }
        EXPECT_EQ(r.Schedule.Rows, rows);
        EXPECT_EQ(r.ScheduleRecord(), schedule);
        EXPECT_EQ(r.Settings, settings);
        EXPECT_EQ(r.Record.PV, pv);
        EXPECT_EQ(heldAccount.LASTNAME, "Held");
        EXPECT_EQ(r.ClipboardText(), text);
    }
}

TEST_F(ScheduleFileTest, VersionMessageIsTheNumberedOne) {
    b.SaveToFile(path("a.amo"));
    auto bytes = readBytes(path("a.amo"));
    // Only byte 18 changes, as in the "version 1.1" case; the message must match exactly,
    // including its two carriage returns.
    bytes[18] = 1;
    writeBytes(path("a.amo"), bytes);
    try {
        b.LoadFromFile(path("a.amo"));
        FAIL();
    } catch (const EQuorvantError& e) {
        EXPECT_EQ(e.code(), 412);
        EXPECT_EQ(
            std::string(e.what()),
            "Data file was created with an unsupported version.\r\rOr unrecognized file type.");
    }
}

TEST_F(ScheduleFileTest, InterruptedSaveLeavesTheOldFile) {
    // The old file: a short loan.
    TbufSimpleAmort small;
    small.SetAccountRecord(&account);
    setLoan(small, 1000, 6, 5, ymd(2005, 1, 1), ymd(2005, 2, 1));
    small.Calculate();
    small.SaveToFile(path("loan.amo"));
    const auto before = readBytes(path("loan.amo"));

    // A disk that fills after 20 KB: the 180-payment schedule (about 63 KB)
    // cannot be written.
    struct rlimit old {};
    // The current limit is saved so it can be put back right after the save attempt.
    getrlimit(RLIMIT_FSIZE, &old);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // 20000 bytes lies far below the new file: 344 bytes for each of 180 rows is already 61920.
    limit.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    try {
        b.SaveToFile(path("loan.amo"));
    } catch (const EQuorvantError&) {
        failed = true;
    }
    // Limit and handler are restored before any check, so a failing expectation does not leave
    // later tests under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(failed) << "a failed save was reported as success";
    // The short loan's bytes are unchanged, so the failed save did not write over loan.amo in
    // place.
    EXPECT_EQ(readBytes(path("loan.amo")), before);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ScheduleFileTest, SaveToAMissingFolderIsAnError) {
    // Expected to throw rather than just return a false result.
    EXPECT_THROW(b.SaveToFile(path("no/such/folder/a.amo")), EQuorvantError);
}

// Changes travel in a trailer after the rows; a schedule without changes
// writes the file as before. A damaged trailer is refused as any damaged
// file is, and the buffer keeps what it held.
TEST_F(ScheduleFileTest, ChangesTravelInATrailer) {
    b.SaveToFile(path("plain.amo"));
    const auto plain = readBytes(path("plain.amo"));
    // Without changes the size is exactly the layout sum, with no trailer bytes.
    EXPECT_EQ(plain.size(), 752u + 331u + 400u + 344u * b.Schedule.Rows.size());

    // Two changes: an extra 150 starting at payment 3 with Every 2, and a re-amortizing rate
    // change to 6.25% from the start of 2009.
    b.Changes.List = {
        {.Kind = ChangeKind::Extra, .Amount = MoneyFromFloat(150), .StartPayment = 3, .Every = 2},
        {.Kind = ChangeKind::RateChange,
         .RatePct = 6.25,
         .StartDate = ymd(2009, 1, 1),
         .Reamortize = true}};
    b.Changes.ExtraLowersPayment = true;
    b.Calculate();
    ASSERT_TRUE(b.HasChanges());
    b.SaveToFile(path("changes.amo"));
    const auto good = readBytes(path("changes.amo"));
    // The trailer follows the last row. Its 6 + 5 + 3 + 32 * 2 = 78 bytes are six header bytes
    // (magic QVTR, version, part count), five for the single part's tag and length, three starting
    // with flags and count, and 32 per change.
    const std::size_t trailerAt = 752u + 331u + 400u + 344u * b.Schedule.Rows.size();
    ASSERT_EQ(good.size(), trailerAt + 6 + 5 + 3 + 32 * 2);
    EXPECT_EQ(std::string(good.begin() + static_cast<long>(trailerAt),
                          good.begin() + static_cast<long>(trailerAt) + 4),
              "QVTR");

    TAccountRecord otherAccount;
    TbufSimpleAmort r;
    r.SetAccountRecord(&otherAccount);
    r.LoadFromFile(path("changes.amo"));
    EXPECT_EQ(r.Changes, b.Changes);
    EXPECT_EQ(r.Schedule.Rows, b.Schedule.Rows);
    EXPECT_EQ(r.Schedule.Results.ChangeRows, b.Schedule.Results.ChangeRows);
    EXPECT_EQ(r.Schedule.Results.BaselineRowNo, b.Schedule.Results.BaselineRowNo);
    EXPECT_EQ(r.ClipboardText(), b.ClipboardText());

    // change1 is the first 32-byte change; the second starts at change1 + 32, so its date sits at
    // change1 + 36 and its rate at change1 + 56.
    const std::size_t change1 = trailerAt + 6 + 5 + 3;
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    const std::pair<const char*, Edit> damaged[] = {
        {"another magic", [&](auto& f) { f[trailerAt] = 'X'; }},
        {"version 2", [&](auto& f) { f[trailerAt + 4] = 2; }},
        {"no parts", [&](auto& f) { f[trailerAt + 5] = 0; }},
        {"two parts", [&](auto& f) { f[trailerAt + 5] = 2; }},
        {"unknown tag", [&](auto& f) { f[trailerAt + 6] = 9; }},
        {"length past the end", [&](auto& f) { putInt(f, trailerAt + 7, 0xFFFFFFF0u); }},
        {"count one more", [&](auto& f) { f[trailerAt + 11 + 1] = 3; }},
        {"flags 7", [&](auto& f) { f[trailerAt + 11] = 7; }},
        {"kind 0", [&](auto& f) { f[change1] = 0; }},
        {"kind 5", [&](auto& f) { f[change1] = 5; }},
        {"re-amortize 2", [&](auto& f) { f[change1 + 1] = 2; }},
        {"repeat 0", [&](auto& f) { f[change1 + 2] = 0; }},
        {"negative amount", [&](auto& f) { putDouble(f, change1 + 16, -1.0); }},
        {"NaN rate", [&](auto& f) { putDouble(f, change1 + 32 + 24, std::nan("")); }},
        {"rate 5000 %", [&](auto& f) { putDouble(f, change1 + 32 + 24, 5000.0); }},
        {"date before origination", [&](auto& f) { putInt(f, change1 + 32 + 4, 5); }},
        {"cut in a change", [&](auto& f) { f.erase(f.end() - 10, f.end()); }},
        {"a byte after it", [](auto& f) { f.push_back(0); }},
    };
    // r now holds the changes loaded from the good file; each refused load must leave those and
    // its rows in place.
    const auto changes = r.Changes;
    const auto rows = r.Schedule.Rows;
    for (const auto& [what, edit] : damaged) {
        SCOPED_TRACE(what);
        auto bytes = good;
        edit(bytes);
        writeBytes(path("bad.amo"), bytes);
        try {
            r.LoadFromFile(path("bad.amo"));
            ADD_FAILURE() << "accepted";
        } catch (const EQuorvantError& e) {
            EXPECT_EQ(e.code(), 412) << e.what();
            // Besides code 412, the message for a damaged trailer must contain the word damaged.
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
        }
        EXPECT_EQ(r.Changes, changes);
        EXPECT_EQ(r.Schedule.Rows, rows);
    }
}
