// A save killed at any moment leaves the document whole: the old file or the
// new one, never a mixture or a damaged file.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "document/document_streams.h"
#include "platform/compound_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// A document whose text is one letter repeated, with a header naming it.
void writeVersion(CompoundFile& file, char letter) {
    // The letter fills a 300000-byte text and is also the header's template name, so a reader can
    // check that both streams come from the same save.
    const std::string text(300000, letter);
    file.root().createStream(kContentsStream).replace(Bytes(text.begin(), text.end()));
    DocumentHeader header;
    header.templateName = std::string(1, letter);
    WriteHeader(header, file.root());
    // The commit is the step a killed child may be inside of; the checks below require that it
    // leaves either the whole old version or the whole new one.
    file.commit();
}

TEST(SaveAtomicity, AKilledSaveLeavesTheOldOrTheNewDocument) {
    const fs::path dir = fs::path(::testing::TempDir()) / "save_atomicity";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "doc.lcr").string();
    {
        auto file = CompoundFile::create(path);
        writeVersion(*file, 'a');
    }
    std::mt19937 random(5);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        // The file starts as 'a', so even rounds write 'b' and odd rounds write 'a'; a round whose
        // child died early first rewrites the file to its target letter, keeping the alternation.
        const char next = (round % 2) ? 'a' : 'b';
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                auto file = CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
                writeVersion(*file, next);
            } catch (...) {
                // The child leaves with _exit, so it runs none of the cleanup it inherited from
                // the parent test process; its exit status is collected but never checked.
                _exit(1);
            }
            _exit(0);
        }
        // A random delay of up to 4 ms spreads the kills across the save; a child that has already
        // finished is still reaped by waitpid.
        usleep(static_cast<useconds_t>(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // The child is reaped before this open, so no writer is running while the file is read.
        auto file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
        const auto header = ReadHeader(file->root());
        ASSERT_TRUE(header) << "round " << round;
        const CompoundStream* contents = file->root().openStream(kContentsStream);
        ASSERT_NE(contents, nullptr);
        ASSERT_EQ(contents->data().size(), 300000u);
        const char letter = header->templateName.at(0);
        ASSERT_TRUE(
            std::all_of(contents->data().begin(), contents->data().end(),
                        [&](std::uint8_t b) { return b == static_cast<std::uint8_t>(letter); }))
            << "the text and the header come from the same save";
        (letter == next ? sawNew : sawOld)++;
        // Put the file back to the version the next round starts from.
        if (letter != next) {
            auto again = CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
            writeVersion(*again, next);
        }
    }
    RecordProperty("killedBeforeTheEnd", sawOld);
    RecordProperty("finished", sawNew);
    std::printf("saves killed before their end: %d, finished: %d\n", sawOld, sawNew);
    // The split between finished and killed saves depends on timing, so only the total is
    // required; the counts are recorded for inspection.
    EXPECT_GT(sawOld + sawNew, 0);
}

} // namespace
} // namespace lawcrate
