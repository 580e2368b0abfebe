#pragma once

#include "core/engines/flex_row.h"
#include "core/engines/schedule_changes.h"
#include "storage/account_record.h"
#include "storage/schedule_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvant {

// A schedule file: a 752-byte header (a string[16] "Amt", version bytes 1
// and 0 at offsets 17 and 18), the 331-byte account record, the 400-byte
// schedule record, then the schedule record's number of 344-byte rows.
// A schedule with changes ends with a trailer after the rows (a file
// without changes has none, and reads as before):
//   "QVTR", a version byte (1), a count of sections, then each section as
//   a tag byte, a 32-bit length and its bytes:
//   tag 1, the changes: a flags byte (1: extra principal lowers the
//     payment), a 16-bit count, then 32 bytes a change: kind, re-amortize
//     (0 or 1), a 16-bit repeat, start date, start payment and last date
//     (32-bit), the amount (64-bit money value), the rate (64-bit float).
//   A part of another tag is refused: a later version adds tags.
// Numbers are little-endian.
inline constexpr std::size_t ScheduleFileHeaderSize = 752;
inline constexpr std::size_t ScheduleFileFixedSize =
    ScheduleFileHeaderSize + AccountRecordSize + ScheduleRecordSize;
// A schedule has at most one row per payment (a 16-bit count) and the
// origination row.
inline constexpr std::int32_t ScheduleFileMaxRows = 65536;
inline constexpr const char* ScheduleFileExtension = "amo";
inline constexpr const char* ScheduleFileFilter = "AMORT (*.amo)";

struct TScheduleFile {
    TAccountRecord account;
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows;
    TScheduleChanges changes;
};

// The most changes a schedule file holds, and the largest trailer.
inline constexpr std::size_t ScheduleFileMaxChanges = 1000;
inline constexpr std::size_t ScheduleFileMaxTrailer = 6 + 8 + 32 * ScheduleFileMaxChanges;

std::vector<std::uint8_t> EncodeScheduleFile(const TScheduleFile& file);

// Checks the whole file before anything is used: the signature and version
// (EFinanceException 412), then the size against the row count, every length
// byte, code and number (EQuorvantError 412 naming what is wrong).
TScheduleFile DecodeScheduleFile(std::span<const std::uint8_t> bytes);

// Writes the bytes through a temporary file in the target's folder and
// renames it over the target; raises EQuorvantError when any step fails,
// leaving the old file as it was.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
// Reads a file of at most `limit` bytes; raises EQuorvantError otherwise.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t limit);

} // namespace quorvant
