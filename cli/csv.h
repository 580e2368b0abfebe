#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvant::cli {

// Reads CSV records (RFC 4180 quoting, CRLF or LF) from a stream in large
// blocks. Field strings are reused from record to record, so a long file
// costs no allocation per record. A UTF-8 byte order mark before the first
// record is skipped. A record longer than the limit is not kept in memory:
// it is reported, and the caller skips it or stops.
class CsvReader {
public:
    enum class Status { Record, End, TooLong, OpenQuote };

    // Reads `blockBytes` at a time, at least 4 (a small block makes every
    // line cross blocks, as the fuzz targets want).
    explicit CsvReader(std::istream& in, std::size_t maxRecordBytes = 64 * 1024,
                       std::size_t blockBytes = 1 << 20);

    // The next record into `fields` (resized to its field count). After
    // TooLong the rest of that record is still unread.
    Status next(std::vector<std::string>& fields);
    // The same record as views, valid until the next call: a plain line (no
    // quote, no carriage return but before its end) is cut straight from the
    // block, any other record is read as above into strings kept here.
    Status next(std::vector<std::string_view>& fields);
    // Reads past the rest of a record that was too long, `bound` bytes at
    // most; false when its end did not come within them.
    bool skipRecord(std::size_t bound);
    // The line the last record began on (1 for the first line).
    long recordLine() const { return recordLine_; }
    // For OpenQuote: the line where the unclosed quote opened.
    long quoteLine() const { return quoteLine_; }
    std::size_t maxRecordBytes() const { return maxRecord_; }

private:
    bool fill();
    // Moves the unread rest of the block to its front and reads on after it.
    void refillKeepingRest();

    std::istream& in_;
    std::size_t maxRecord_;
    std::vector<char> block_;
    std::size_t pos_ = 0, end_ = 0;
    bool started_ = false;
    long line_ = 1, recordLine_ = 1, quoteLine_ = 0;
    bool inQuote_ = false;
    std::vector<std::string> quotedFields_;
};

// One field, quoted when it needs to be.
std::string csvField(std::string_view text);
void appendCsvField(std::string& out, std::string_view text);

} // namespace quorvant::cli
