// The file types the package installs for the file manager: a saved
// schedule and a saved analysis are known by their extension and, renamed,
// by their first bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(MimeTypes, SchedulesAndAnalysesAreKnownByNameAndContent) {
    // a data folder holding only our description: Qt reads its XML when no
    // cache is there (set before the first use of the database)
    static QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QDir().mkpath(data.path() + "/mime/packages");
    ASSERT_TRUE(QFile::copy(QUORVANT_SOURCE_DIR "/packaging/quorvant-mime.xml",
                            data.path() + "/mime/packages/quorvant.xml"));
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    qputenv("XDG_DATA_HOME", (data.path() + "/home").toUtf8());
    const QMimeDatabase db;
    EXPECT_EQ(db.mimeTypeForFile("loan.amo", QMimeDatabase::MatchExtension).name(),
              "application/x-quorvant-schedule");
    EXPECT_EQ(db.mimeTypeForFile("house.ref", QMimeDatabase::MatchExtension).name(),
              "application/x-quorvant-refinance");
    const QByteArray schedule =
        fileBytes(QUORVANT_SOURCE_DIR "/fuzz/corpus/schedule_file/three_rows.amo");
    const QByteArray analysis =
        fileBytes(QUORVANT_SOURCE_DIR "/fuzz/corpus/refinance_file/house.ref");
    ASSERT_FALSE(schedule.isEmpty());
    ASSERT_FALSE(analysis.isEmpty());
    EXPECT_EQ(db.mimeTypeForData(schedule).name(), "application/x-quorvant-schedule");
    EXPECT_EQ(db.mimeTypeForData(analysis).name(), "application/x-quorvant-refinance");
}
