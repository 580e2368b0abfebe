#pragma once

#include "core/engines/flex_row.h"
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
};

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
