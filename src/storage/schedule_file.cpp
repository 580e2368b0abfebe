#include "storage/schedule_file.h"

#include "core/engines/flex_row_codec.h"
#include "core/foundation/atomic_file.h"
#include "core/foundation/byte_codec.h"
#include "core/foundation/dates.h"
#include "core/foundation/errors.h"
#include "core/foundation/finance_exception.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <variant>

namespace quorvant {

namespace {

constexpr std::uint8_t VersionMajor = 1, VersionMinor = 0;
constexpr int UnsupportedFile = 412;
// Far above any loan the entry fields take, far below the money limit.
constexpr double MaxStoredAmount = 1e13;

[[noreturn]] void damaged(const std::string& what) {
    throw EQuorvantError(UnsupportedFile,
                         std::string("The schedule file is damaged: ") + what + ".");
}

// The row's strings fit their fields, its amounts are numbers and its date
// is a valid date.
void checkRow(std::span<const std::uint8_t, FlexRowSize> bytes, std::size_t index) {
    namespace L = flex_row_layout;
    ByteReader r(bytes);
    const std::string which = std::string("row ") + std::to_string(index);
    const std::pair<std::size_t, std::size_t> texts[] = {{L::Label, L::LabelSize},
                                                         {L::UserText, L::UserTextSize},
                                                         {L::ClientRef, L::ClientRefSize},
                                                         {L::Comment, L::CommentSize}};
    for (const auto& [at, capacity] : texts)
        if (!r.textFits(at, capacity))
            damaged(which + " has a text longer than its field");
    const std::size_t numbers[] = {
        L::Payment,      L::ExtraPayment,  L::Advance,        L::Principal,   L::Interest,
        L::Shortfall,    L::Balance,       L::PeriodFraction, L::RatePct,     L::AccrualRatePct,
        L::PeriodRate,   L::DailyRate,     L::MinPaymentDue,  L::Escrow,      L::LatePenalty,
        L::OtherAmount,  L::EscrowBalance, L::PenaltyBalance, L::CumPayments, L::CumExtraPayments,
        L::CumPrincipal, L::CumInterest,   L::UnpaidInterest};
    for (std::size_t at : numbers) {
        if (!r.finite64(at))
            damaged(which + " holds an amount that is not a number");
        if (std::fabs(r.f64(at)) > MaxStoredAmount)
            damaged(which + " holds an amount beyond any loan");
    }
    if (!IsValidDate(r.i32(L::Date)))
        damaged(which + " has no valid date");
}

constexpr char TrailerMagic[4] = {'Q', 'V', 'T', 'R'};
constexpr std::uint8_t TrailerVersion = 1;
constexpr std::uint8_t ChangesTag = 1;
constexpr std::size_t TrailerHeaderSize = 6, SectionHeaderSize = 5, ChangeSize = 32;
// Ten million million: far above any loan, far below the money limit.
constexpr Money MaxTrailerAmount = Money{10'000'000'000'000} * MoneyScale;

bool hasTrailer(const TScheduleFile& file) {
    return !file.changes.empty();
}

std::vector<std::uint8_t> encodeTrailer(const TScheduleFile& file) {
    const auto& list = file.changes.List;
    const std::size_t changesSize = SectionHeaderSize + 3 + ChangeSize * list.size();
    std::vector<std::uint8_t> bytes(TrailerHeaderSize + changesSize);
    ByteWriter w(bytes);
    for (std::size_t i = 0; i < 4; ++i)
        w.u8(i, static_cast<std::uint8_t>(TrailerMagic[i]));
    w.u8(4, TrailerVersion);
    w.u8(5, 1); // one part: the changes
    std::size_t at = TrailerHeaderSize;
    {
        w.u8(at, ChangesTag);
        w.unsignedValue(at + 1, changesSize - SectionHeaderSize, 4);
        at += SectionHeaderSize;
        w.u8(at, file.changes.ExtraLowersPayment ? 1 : 0);
        w.u16(at + 1, static_cast<std::uint16_t>(list.size()));
        at += 3;
        for (const TScheduleChange& c : list) {
            w.u8(at, static_cast<std::uint8_t>(c.Kind));
            w.u8(at + 1, c.Reamortize ? 1 : 0);
            w.u16(at + 2, static_cast<std::uint16_t>(c.Every));
            w.i32(at + 4, c.StartDate);
            w.i32(at + 8, c.StartPayment);
            w.i32(at + 12, c.Until);
            w.unsignedValue(at + 16, static_cast<std::uint64_t>(c.Amount), 8);
            w.f64(at + 24, c.RatePct);
            at += ChangeSize;
        }
    }
    return bytes;
}

// Reads the trailer into `file`; every field is checked.
void decodeTrailer(std::span<const std::uint8_t> bytes, TScheduleFile& file) {
    if (bytes.size() < TrailerHeaderSize ||
        !std::equal(TrailerMagic, TrailerMagic + 4, bytes.begin()))
        damaged(std::string("it is longer than its ") + std::to_string(file.rows.size()) + " rows");
    ByteReader r(bytes);
    if (r.u8(4) != TrailerVersion)
        damaged("its extension was written by another version");
    const int sections = r.u8(5);
    std::size_t at = TrailerHeaderSize;
    bool seen = false;
    for (int s = 0; s < sections; ++s) {
        if (bytes.size() - at < SectionHeaderSize)
            damaged("its extension is cut short");
        const std::uint8_t tag = r.u8(at);
        const std::uint64_t length = r.unsignedValue(at + 1, 4);
        at += SectionHeaderSize;
        if (length > bytes.size() - at)
            damaged("its extension is cut short");
        if (tag != ChangesTag)
            damaged("its extension holds an unknown part");
        if (seen)
            damaged("its extension holds a part twice");
        seen = true;
        ByteReader p(bytes.subspan(at, static_cast<std::size_t>(length)));
        if (length < 3)
            damaged("its changes are cut short");
        const std::uint8_t flags = p.u8(0);
        const std::size_t count = p.u16(1);
        if (flags > 1 || count == 0 || count > ScheduleFileMaxChanges ||
            length != 3 + ChangeSize * count)
            damaged("its changes do not match their count");
        auto& changes = file.changes;
        changes.ExtraLowersPayment = flags == 1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t c = 3 + ChangeSize * i;
            TScheduleChange change;
            const std::uint8_t kind = p.u8(c);
            const std::uint8_t reamortize = p.u8(c + 1);
            if (kind < 1 || kind > 4 || reamortize > 1)
                damaged(std::string("change ") + std::to_string(i + 1) + " has an unknown kind");
            change.Kind = static_cast<ChangeKind>(kind);
            change.Reamortize = reamortize == 1;
            change.Every = p.u16(c + 2);
            change.StartDate = p.i32(c + 4);
            change.StartPayment = p.i32(c + 8);
            change.Until = p.i32(c + 12);
            change.Amount = static_cast<Money>(p.unsignedValue(c + 16, 8));
            change.RatePct = p.f64(c + 24);
            if (!std::isfinite(change.RatePct) || change.Amount < 0 ||
                change.Amount > MaxTrailerAmount)
                damaged(std::string("change ") + std::to_string(i + 1) +
                        " holds an amount beyond any loan");
            changes.List.push_back(change);
        }
        try {
            CheckScheduleChanges(changes, file.rows.empty() ? -1 : file.rows.front().Date);
        } catch (const EQuorvantError& e) {
            damaged(std::string("its changes cannot be used: ") + e.what());
        }
        at += static_cast<std::size_t>(length);
    }
    if (sections == 0 || at != bytes.size())
        damaged("its extension does not end where its parts do");
}

} // namespace

std::vector<std::uint8_t> EncodeScheduleFile(const TScheduleFile& file) {
    std::vector<std::uint8_t> bytes(ScheduleFileFixedSize + FlexRowSize * file.rows.size());
    ByteWriter header{std::span<std::uint8_t>(bytes).first(ScheduleFileHeaderSize)};
    header.text(0, "Amt", 16);
    header.u8(17, VersionMajor);
    header.u8(18, VersionMinor);
    const auto account = EncodeAccountRecord(file.account);
    std::copy(account.begin(), account.end(), bytes.begin() + ScheduleFileHeaderSize);
    TScheduleRecord schedule = file.schedule;
    schedule.NumberOfRows = static_cast<std::int32_t>(file.rows.size());
    const auto record = EncodeScheduleRecord(schedule);
    std::copy(record.begin(), record.end(),
              bytes.begin() + ScheduleFileHeaderSize + AccountRecordSize);
    auto at = bytes.begin() + ScheduleFileFixedSize;
    for (const auto& row : file.rows) {
        const auto encoded = EncodeFlexRow(row);
        at = std::copy(encoded.begin(), encoded.end(), at);
    }
    if (hasTrailer(file)) {
        const auto trailer = encodeTrailer(file);
        bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    }
    return bytes;
}

TScheduleFile DecodeScheduleFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < ScheduleFileHeaderSize)
        throw EFinanceException(UnsupportedFile);
    ByteReader header(bytes.first(ScheduleFileHeaderSize));
    if (header.u8(0) != 3 || header.text(0, 16) != "Amt" || header.u8(17) != VersionMajor ||
        header.u8(18) != VersionMinor)
        throw EFinanceException(UnsupportedFile);
    if (bytes.size() < ScheduleFileFixedSize)
        damaged("it is cut short");

    TScheduleFile file;
    const auto account =
        DecodeAccountRecord(bytes.subspan(ScheduleFileHeaderSize, AccountRecordSize));
    if (!account)
        damaged("a text of the account record is longer than its field");
    file.account = *account;
    auto schedule = DecodeScheduleRecord(
        bytes.subspan(ScheduleFileHeaderSize + AccountRecordSize, ScheduleRecordSize));
    if (auto* why = std::get_if<std::string>(&schedule))
        damaged(*why);
    file.schedule = std::get<TScheduleRecord>(schedule);

    const std::int32_t rows = file.schedule.NumberOfRows;
    if (rows < 0 || rows > ScheduleFileMaxRows)
        damaged(std::string("the row count ") + std::to_string(rows) +
                " is beyond what a schedule holds");
    const std::size_t expected =
        ScheduleFileFixedSize + FlexRowSize * static_cast<std::size_t>(rows);
    if (bytes.size() < expected)
        damaged("it is cut short");

    file.rows.reserve(static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i) {
        const auto row =
            bytes.subspan(ScheduleFileFixedSize + i * FlexRowSize).first<FlexRowSize>();
        checkRow(row, i);
        file.rows.push_back(DecodeFlexRow(row));
    }
    for (std::size_t i = 1; i < file.rows.size(); ++i)
        if (file.rows[i].Date < file.rows[i - 1].Date)
            damaged("its rows are not in date order");
    if (bytes.size() > expected)
        decodeTrailer(bytes.subspan(expected), file);
    return file;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    try {
        writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const EQuorvantError& e) {
        throw EQuorvantError(0, std::string("The schedule could not be saved to \"") + path +
                                    "\": " + e.what());
    }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t limit) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EQuorvantError(0, std::string("The file \"") + path +
                                    "\" could not be opened: " + file.errorString().toStdString());
    const auto tooLarge = [] {
        return EQuorvantError(UnsupportedFile,
                              "The schedule file is damaged: it is larger than any schedule.");
    };
    if (static_cast<std::uint64_t>(file.size()) > limit)
        throw tooLarge();
    // Read in pieces up to one byte beyond the limit: a device or a pipe
    // tells no size and may never end.
    std::vector<std::uint8_t> data;
    constexpr std::size_t piece = 1 << 20;
    while (data.size() <= limit) {
        const std::size_t at = data.size();
        data.resize(at + std::min(piece, limit + 1 - at));
        const qint64 got = file.read(reinterpret_cast<char*>(data.data() + at),
                                     static_cast<qint64>(data.size() - at));
        if (got < 0)
            throw EQuorvantError(0, std::string("The file \"") + path + "\" could not be read: " +
                                        file.errorString().toStdString());
        data.resize(at + static_cast<std::size_t>(got));
        if (got == 0)
            break;
    }
    if (data.size() > limit)
        throw tooLarge();
    return data;
}

} // namespace quorvant
