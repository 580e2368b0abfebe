#include "cli/gui_context.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvant::cli {

void ensureGuiContext() {
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // a private runtime folder, as the session would give one
        const std::string dir = "/tmp/quorvant-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    static int argc = 1;
    static char name[] = "quorvant-cli";
    static char* argv[] = {name, nullptr};
    // kept for the whole run: it must outlive every font and painter
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace quorvant::cli
