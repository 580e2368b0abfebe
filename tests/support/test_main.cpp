// Test programs without Qt: the locale and time zone pinned, as for the
// others, and the report font for the programs these tests start.
#include "support/test_environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quorvant::test::pinLocaleAndTimeZone();
    quorvant::test::pinReportFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
