#include "printing/printer_choice.h"

#include <gtest/gtest.h>

using namespace quorvant;

TEST(MatchPrinter, ExactThenPartial) {
    const std::vector<TPrinterEntry> printers{
        {"HP LaserJet 4", "LPT1:"}, {"Office Colour", "usb://office"}, {"Label", "FILE:"}};
    struct Case {
        const char* name;
        bool exactOnly;
        int expected;
    } cases[] = {
        {"Office Colour", true, 1},
        {"HP LaserJet 4 on LPT1:", true, 0}, // device, " on ", port
        {"HP LaserJet 4 on LPT2:", true, -1},
        {"laserjet", true, -1}, // the schedule path matches exactly only
        {"laserjet", false, 0}, // part of "<device> on <port>", any case
        {"on usb", false, 1},
        {"Default Printer", false, -1}, // names no printer: the default stays
        {"", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchPrinter(printers, c.name, c.exactOnly), c.expected) << c.name;
}
