#include "core/foundation/atomic_file.h"

#include "core/foundation/errors.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

} // namespace
} // namespace quorvant
