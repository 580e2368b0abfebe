// The batch CSV reader: any bytes give records, an end, a record that is too
// long or an open quote; never a crash, and a record never exceeds its limit.
#include "cli/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    // a small limit, so that short inputs reach the too-long path
    quorvant::cli::CsvReader reader(in, 256);
    std::vector<std::string> fields;
    for (int records = 0; records < 100000; ++records) {
        const auto status = reader.next(fields);
        if (status == quorvant::cli::CsvReader::Status::Record) {
            std::size_t bytes = 0;
            for (const auto& f : fields)
                bytes += f.size();
            if (bytes > reader.maxRecordBytes())
                std::abort();
            for (const auto& f : fields)
                (void)quorvant::cli::csvField(f);
        } else if (status == quorvant::cli::CsvReader::Status::TooLong) {
            if (!reader.skipRecord(4096))
                break;
        } else {
            break;
        }
    }
    return 0;
}
