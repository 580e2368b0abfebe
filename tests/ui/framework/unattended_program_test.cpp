// The program run unattended (--screenshot) never waits for a message box.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings that cannot be written (their folder's place is taken by a
// file): the picture is saved, the failure goes to standard error, and the
// program ends with status 1 instead of showing a box nobody closes.
TEST(UnattendedProgram, SettingsThatCannotBeWrittenEndTheScreenshotRunWithStatusOne) {
#ifndef QUORVANT_APP_PATH
    GTEST_SKIP() << "the program is not built here";
#else
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANT_SETTINGS_DIR", dir.filePath("blocker/settings"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    const QString picture = dir.filePath("shot.png");
    program.start(QUORVANT_APP_PATH, {"--screenshot", picture});
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program is waiting";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains("settings could not be written")) << errors.toStdString();
    EXPECT_TRUE(QFile::exists(picture));
#endif
}

} // namespace
