#pragma once

// What a test sees of the machine is pinned before anything reads it: the
// locale (a user's German or French settings must not change a figure's
// text), the time zone, and for programs that draw text the font that stands
// for the reports' "Courier New" (fontconfig picks whichever monospace font a
// machine happens to have; DejaVu Sans Mono, installed with the build
// dependencies, is taken whatever else is installed).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace quorvant::test {

inline std::string testRuntimeDir() {
    const std::string dir = "/tmp/quorvant-test-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    return dir;
}

inline void pinLocaleAndTimeZone() {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    setenv("TZ", "UTC", 1);
}

inline void pinReportFont() {
    const std::string file = testRuntimeDir() + "/fonts.conf";
    std::ofstream(file, std::ios::trunc)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
           "  <match target=\"pattern\">\n"
           "    <test qual=\"any\" name=\"family\"><string>Courier New</string></test>\n"
           "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
           "<string>DejaVu Sans Mono</string></edit>\n"
           "  </match>\n"
           "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
}

} // namespace quorvant::test
