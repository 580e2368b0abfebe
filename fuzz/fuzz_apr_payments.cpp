// The payments file of `apr`: any file gives the figures of its cash flow or
// a clear error, never a crash. The first byte of an input chooses the
// method and the payment period; the rest is the file.
#include "cli/cli.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const periods[] = {"Daily",         "Weekly",  "BiWeekly",  "Twice Monthly",
                                          "Every 4 Weeks", "Monthly", "BiMonthly", "Quarterly",
                                          "Semiannually",  "Annually"};
    static const std::string path = "/tmp/quorvant-fuzz-apr-" + std::to_string(getpid()) + ".csv";
    if (size == 0)
        return 0;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    std::ostringstream out, err;
    (void)quorvant::cli::runCli({"apr", "--amount-financed", "1000", "--origination", "2026-01-01",
                                 "--payments", path, "--payment-period", periods[data[0] % 10],
                                 "--method", data[0] & 0x80 ? "eu" : "us"},
                                out, err);
    std::remove(path.c_str());
    return 0;
}
