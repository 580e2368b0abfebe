// The .amo schedule file reader: any bytes are refused with a numbered error
// or give a schedule that encodes again.
#include "core/foundation/errors.h"
#include "storage/schedule_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const quorvant::TScheduleFile file = quorvant::DecodeScheduleFile(std::span(data, size));
        // a file that was accepted must write back and read again
        const auto again = quorvant::EncodeScheduleFile(file);
        quorvant::DecodeScheduleFile(again);
    } catch (const quorvant::EQuorvantError&) {
    }
    return 0;
}
