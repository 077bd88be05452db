// Replacing a file: what happens to modes, links, devices and pipes,
// abandoned temporary files, and every failing step of a save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/file_faults.h"
#include "platform/file_identity.h"
#include "platform/storage_error.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder, so files() sees only what that test and the code under test
// left there.
class ReplaceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test and wiped before use, so leftovers of an
        // earlier run cannot reach the directory listings that the tests compare.
        dir_ = fs::path(::testing::TempDir()) /
               ("replace_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // PlanFileFault(0, 0) is how these tests return to fault-free saves, so a fault planned by a
    // test that stopped early does not fail the next one.
    void TearDown() override { PlanFileFault(0, 0); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Saves text with the last argument false, which, unlike true in the second pipe case below,
    // lets the replacement go into a pipe; the returned value is dropped.
    static void write(const std::string& path, const std::string& text) {
        const auto fd = replaceFileAtomically(
            path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false);
        (void)fd;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// Keeps the permission, set-user-id, set-group-id and sticky bits; a failed stat leaves st zeroed
// and yields 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Only read and write bits survive: 04755 becomes 0644 because set-user-id and every execute bit
// are dropped, and 02770 becomes 0660 for the same reason.
TEST_F(ReplaceFile, KeepsTheReadAndWriteBitsOfTheFileItReplacesAndNothingElse) {
    const struct {
        mode_t before, after;
    } cases[] = {
        {0640, 0640},  {0604, 0604},  {0666, 0666}, {04755, 0644}, // set-user-id and execute go
        {02770, 0660}, {01666, 0666},                              // set-group-id and sticky go
    };
    // The same path is reused, so each case replaces a file whose mode the previous write or chmod
    // set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string file = path("f");
        write(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        write(file, "new");
        EXPECT_EQ(modeOf(file), c.after);
        EXPECT_EQ(read(file), "new");
    }
    // A path with no file yet gets 0600, not a mode taken from anywhere else.
    write(path("fresh"), "x");
    EXPECT_EQ(modeOf(path("fresh")), 0600u) << "a new file is private";
}

TEST_F(ReplaceFile, WritesThroughALinkAndIntoAPipeWithoutReplacingEither) {
    write(path("target"), "old");
    fs::create_symlink("target", path("link"));
    write(path("link"), "through the link");
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(read(path("target")), "through the link");

    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for reading blocks until a writer opens it, so the read runs on its own
    // thread while the save opens the write end; join waits until all the text has arrived.
    std::thread reader([&] { received = read(path("pipe")); });
    write(path("pipe"), "into the pipe");
    reader.join();
    EXPECT_EQ(received, "into the pipe");
    EXPECT_TRUE(fs::is_fifo(path("pipe"))) << "the pipe is still a pipe";

    // A document is never kept in anything but a regular file.
    ASSERT_EQ(::mkfifo(path("pipe2").c_str(), 0600), 0);
    // With the last argument true, the pipe is refused with AccessDenied and stays a pipe.
    try {
        const std::string text = "doc";
        replaceFileAtomically(path("pipe2"), reinterpret_cast<const std::uint8_t*>(text.data()),
                              text.size(), true);
        ADD_FAILURE() << "a document was written into a pipe";
    } catch (const StorageError& e) {
        EXPECT_EQ(e.code(), StorageErrorCode::AccessDenied);
    }
    EXPECT_TRUE(fs::is_fifo(path("pipe2")));
}

TEST_F(ReplaceFile, RemovesTemporaryFilesThatKilledSavesLeftButNotOnesInUse) {
    write(path("doc.lcr"), "old");
    // Temporary names here take the form dot, document name, dot, six characters; the
    // seven-character suffix of toolong and the other document's name fall outside that form for
    // doc.lcr, so both must stay.
    std::ofstream(path(".doc.lcr.Ab12Cd")) << "left by a killed save";
    std::ofstream(path(".doc.lcr.InUse1")) << "a save in progress";
    std::ofstream(path(".other.lcr.Xy34Zw")) << "another file's";
    std::ofstream(path(".doc.lcr.toolong")) << "not one of ours";
    // An exclusive flock marks this temporary file as belonging to a save in progress, so the
    // cleanup must leave it; the lock is released only after the save.
    const int inUse = ::open(path(".doc.lcr.InUse1").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);

    write(path("doc.lcr"), "new");
    ::close(inUse);
    EXPECT_EQ(files(), (std::vector<std::string>{".doc.lcr.InUse1", ".doc.lcr.toolong",
                                                 ".other.lcr.Xy34Zw", "doc.lcr"}));
    EXPECT_EQ(read(path("doc.lcr")), "new");
}

TEST_F(ReplaceFile, EachFailingStepLeavesTheOldFileAndSaysWhy) {
    const std::string file = path("doc");
    // The first write creates the file; the second, with no fault planned, counts the operations
    // of a replacement, which the fault cases below number from 1 to 4.
    write(file, "old contents");
    PlanFileFault(0, 0);
    write(file, "old contents");
    const std::size_t steps = FileOperationsSoFar();
    ASSERT_EQ(steps, 4u) << "one write, the flush, the rename, the folder sync";

    const struct {
        std::size_t step;
        int error;
        StorageErrorCode code;
    } cases[] = {
        {1, ENOSPC, StorageErrorCode::DiskFull},     {1, EIO, StorageErrorCode::WriteFault},
        {2, EIO, StorageErrorCode::WriteFault},      {2, EDQUOT, StorageErrorCode::DiskFull},
        {3, EACCES, StorageErrorCode::AccessDenied}, {3, EROFS, StorageErrorCode::WriteProtected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case fails one operation with an errno and expects the mapped code, the same errno
        // in osError, the old contents untouched and the temporary file removed.
        PlanFileFault(c.step, c.error);
        try {
            write(file, "new contents");
            ADD_FAILURE() << "the save succeeded";
        } catch (const StorageError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_EQ(e.osError(), c.error);
        }
        EXPECT_EQ(read(file), "old contents");
        EXPECT_EQ(files(), std::vector<std::string>{"doc"}) << "no temporary file remains";
    }
    // The new file is in place before the folder is synced; that step cannot
    // undo the save, and some file systems cannot sync a folder at all.
    PlanFileFault(4, EIO);
    // A fault in step 4 reaches neither the caller nor the contents: write returns normally and
    // the new text is in place.
    write(file, "new contents");
    EXPECT_EQ(read(file), "new contents");
}

TEST(FileIdentity, SeesThroughLinksAndOtherSpellings) {
    const fs::path dir = fs::path(::testing::TempDir()) / "identity";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "b") << "b";
    fs::create_symlink(dir / "a", dir / "link");
    fs::create_hard_link(dir / "a", dir / "hard");
    const std::string a = (dir / "a").string();
    // A path through sub/.., a symbolic link and a hard link all name the same file as a, while a
    // different file or a missing one does not.
    EXPECT_TRUE(IsSameFile(a, (dir / "sub" / ".." / "a").string()));
    EXPECT_TRUE(IsSameFile(a, (dir / "link").string()));
    EXPECT_TRUE(IsSameFile(a, (dir / "hard").string()));
    EXPECT_FALSE(IsSameFile(a, (dir / "b").string()));
    EXPECT_FALSE(IsSameFile(a, (dir / "missing").string()));
    // The output is resolved through the link and the matching input is returned as spelled; with
    // no match, as on the next line, the result is an empty string.
    EXPECT_EQ(InputOverwrittenBy((dir / "link").string(), {(dir / "b").string(), a}), a);
    EXPECT_EQ(InputOverwrittenBy((dir / "b").string(), {a, ""}), "");
}

} // namespace
} // namespace lawcrate
