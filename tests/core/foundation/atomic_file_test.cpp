#include "core/foundation/atomic_file.h"

#include "core/foundation/errors.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvant {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, named by the process: ctest runs the
// tests side by side.
class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(testing::TempDir()) /
                  ("quorvant_atomic_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Only the target: no new file left behind.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsPermissions) {
    const fs::path file = folder_ / "a.amo";
    put(file, "old contents");
    ::chmod(file.c_str(), 0640);
    writeFileAtomically(file, "new");
    EXPECT_EQ(contents(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(filesInFolder(), 1u);

    // a file made new, and one written in pieces
    const fs::path other = folder_ / "b.csv";
    AtomicFileWriter writer(other);
    writer.write("one,");
    writer.write("two\n");
    EXPECT_FALSE(fs::exists(other)); // not before the commit
    writer.commit();
    EXPECT_EQ(contents(other), "one,two\n");
}

TEST_F(AtomicFileTest, AFolderThatCannotBeWrittenIsReported) {
    EXPECT_THROW(writeFileAtomically(folder_ / "missing" / "a.amo", "x"), EQuorvantError);
    EXPECT_THROW(writeFileAtomically(folder_, "x"), EQuorvantError);
}

// A full disk: writes beyond the size limit fail. Whatever the sizes (a new
// file smaller than any write buffer included), the old file stays as it
// was, the failure is reported, and no new file is left behind.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFile) {
    const struct {
        std::size_t oldSize, newSize, limit;
        bool inPieces;
    } cases[] = {
        {10, 50, 20, false},          // far smaller than a write buffer
        {100, 5000, 1000, false},     // below a buffer, beyond the limit
        {3000, 200000, 65536, false}, // beyond a buffer
        {3000, 200000, 65536, true},  // written in many pieces
        {0, 1, 0, false},             // nothing at all may be written
        {5000, 4097, 4096, false},    // one byte too many
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldSize) + " -> " + std::to_string(c.newSize) + " within " +
                     std::to_string(c.limit));
        const fs::path file = folder_ / "a.dbf";
        const std::string old(c.oldSize, 'o');
        put(file, old);
        const std::string bytes(c.newSize, 'n');
        const int status = test::runInChild(
            [&] {
                try {
                    if (c.inPieces) {
                        AtomicFileWriter writer(file);
                        for (std::size_t at = 0; at < bytes.size(); at += 1000)
                            writer.write(std::string_view(bytes).substr(at, 1000));
                        writer.commit();
                    } else {
                        writeFileAtomically(file, bytes);
                    }
                } catch (const EQuorvantError&) {
                    return 0;
                }
                return 1; // reported success
            },
            c.limit);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(contents(file), old);
        EXPECT_EQ(filesInFolder(), 1u);
    }
}

// Targets that are no regular file. A character device and a pipe made in
// the test's folder stand for /dev/null and a named pipe: they are written
// in place and stay what they are; a device that is full fails; a folder and
// a link to nothing are refused; a link to a file is written through it.
TEST_F(AtomicFileTest, ADeviceOrAPipeIsWrittenInPlaceNeverReplaced) {
    const fs::path null = folder_ / "null";
    const fs::path full = folder_ / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "character devices cannot be made here (not root)";
    writeFileAtomically(null, "discarded");
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_THROW(writeFileAtomically(full, "no room"), EQuorvantError);
    EXPECT_TRUE(fs::is_character_file(full));

    // a link to the device writes to the device
    const fs::path toNull = folder_ / "to-null";
    fs::create_symlink(null, toNull);
    writeFileAtomically(toNull, "discarded");
    EXPECT_TRUE(fs::is_symlink(toNull));
    EXPECT_TRUE(fs::is_character_file(null));

    // a pipe: what is written comes out at the other end
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t reader = test::startChild([&] {
        std::ifstream in(pipe, std::ios::binary);
        const std::string got(std::istreambuf_iterator<char>(in), {});
        return got == "through the pipe" ? 0 : 1;
    });
    writeFileAtomically(pipe, "through the pipe");
    EXPECT_EQ(test::waitForChild(reader), 0);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(filesInFolder(), 4u); // null, full, to-null, pipe: nothing beside them
}

TEST_F(AtomicFileTest, LinksAreWrittenThroughAndALinkToNothingIsRefused) {
    const fs::path file = folder_ / "real.amo";
    put(file, "old");
    const fs::path link = folder_ / "link.amo";
    fs::create_symlink(file, link);
    writeFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(file), "new");

    const fs::path dangling = folder_ / "dangling.amo";
    fs::create_symlink(folder_ / "nowhere" / "x.amo", dangling);
    EXPECT_THROW(writeFileAtomically(dangling, "x"), EQuorvantError);
    EXPECT_TRUE(fs::is_symlink(dangling)); // still the link, not a file

    const fs::path sub = folder_ / "sub";
    fs::create_directory(sub);
    EXPECT_THROW(writeFileAtomically(sub, "x"), EQuorvantError);
    EXPECT_TRUE(fs::is_directory(sub));
}

// A writer killed part-way leaves its new file; the next write of the same
// target removes it, while the new file of a process still running stays.
TEST_F(AtomicFileTest, TheNextWriteRemovesTheNewFilesOfKilledWriters) {
    const fs::path file = folder_ / "target.amo";
    put(file, "old");
    const pid_t killed = test::startChild([&] {
        AtomicFileWriter writer(file);
        writer.write(std::string(100000, 'x'));
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(test::waitForChild(killed), -1);
    ASSERT_EQ(filesInFolder(), 2u); // the target and the killed writer's new file
    const fs::path running = folder_ / (".target.amo." + std::to_string(::getpid()) + ".77.0.new");
    put(running, "a writer of this process");
    const fs::path other = folder_ / ".other.amo.1.0.0.new";
    put(other, "another file's");

    writeFileAtomically(file, "new");
    EXPECT_EQ(contents(file), "new");
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(filesInFolder(), 3u);
}

} // namespace
} // namespace quorvant
