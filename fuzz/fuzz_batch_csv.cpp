// The batch CSV reader as the batch commands drive it: records as views
// (the path every `--batch` reads), records past the length limit skipped,
// and a read block of a few bytes so that lines cross blocks. Any bytes give
// records, an end, a record that is too long or an open quote; never a
// crash, and a record never exceeds its limit.
#include "cli/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using quorvant::cli::CsvReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // the first byte chooses the record limit and the read block, so that
    // short inputs pass the limit and cross blocks
    const std::size_t limit = 8 + data[0] % 120;
    const std::size_t block = 1 + (data[0] >> 4) * 3;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::istringstream in(text);
        CsvReader reader(in, limit, block);
        std::vector<std::string_view> fields;
        for (int records = 0; records < 100000; ++records) {
            const auto status = reader.next(fields);
            if (status == CsvReader::Status::Record) {
                std::size_t bytes = 0;
                for (const auto f : fields)
                    bytes += f.size();
                if (bytes > reader.maxRecordBytes())
                    std::abort();
                for (const auto f : fields)
                    (void)quorvant::cli::csvField(f);
            } else if (status == CsvReader::Status::TooLong) {
                if (!reader.skipRecord(limit * 4))
                    break;
            } else {
                break;
            }
        }
    }
    {
        // the reader of whole strings, as the header and the quoted records use it
        std::istringstream in(text);
        CsvReader reader(in, limit, block);
        std::vector<std::string> fields;
        for (int records = 0; records < 100000; ++records) {
            const auto status = reader.next(fields);
            if (status == CsvReader::Status::TooLong) {
                if (!reader.skipRecord(limit * 4))
                    break;
            } else if (status != CsvReader::Status::Record) {
                break;
            }
        }
    }
    return 0;
}
