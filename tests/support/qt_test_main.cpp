// Test programs that need Qt run it on the offscreen platform, set before the
// application object exists (test discovery at build time runs the binary too),
// with the locale, time zone and report font pinned.
#include "support/test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    quorvant::test::pinLocaleAndTimeZone();
    quorvant::test::pinReportFont();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", quorvant::test::testRuntimeDir().c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
