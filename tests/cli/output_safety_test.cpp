// Where the tool writes: never over one of its own inputs, "-" for standard
// output, a write error on standard output is a failure, and a save killed at
// any moment leaves a whole document behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/assemble_command.h"
#include "cli/compile_command.h"
#include "cli/document_command.h"
#include "cli/worksheet_command.h"
#include "document/document_streams.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/olefile.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty directory, named after the running test, holding a bundled
// template, an answers file naming "Tess Testator" and a one-line template source; `s / "name"`
// yields a full path string inside it.
struct Scratch {
    fs::path dir;
    Scratch() {
        dir = fs::path(::testing::TempDir()) /
              ("outputs_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears anything left by an earlier run of the same test, so files such as will.lcr or
        // leftovers from a killed save start absent.
        fs::remove_all(dir);
        fs::create_directories(dir);
        testing::writeFile(dir / "SINGEL.CSI", testing::bundledTemplateBytes("SINGEL"));
        testing::writeFile(dir / "will.json", std::string(R"({"TNAM": "Tess Testator"})"));
        testing::writeFile(dir / "source.lct", std::string("template\n"));
    }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// Every refused case must exit 1, say "is the same file as the input" on the error stream, and
// leave the input's bytes exactly as they were.
TEST(ToolOutputs, AnOutputThatIsOneOfTheInputsIsRefusedAndTheInputKept) {
    const Scratch s;
    std::ostringstream out, err;
    ASSERT_EQ(runAssemble({s / "SINGEL.CSI", "--answers", s / "will.json", "-o", s / "will.lcr"},
                          out, err),
              0)
        << err.str();
    // The symbolic link and the hard link name a file that is already an input under another path,
    // so the refusal has to compare the files themselves and not the path strings.
    fs::create_symlink(s / "SINGEL.CSI", s / "link-to-template");
    fs::create_hard_link(s / "will.lcr", s / "hard-link-to-will");

    using Run = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    // runExport also takes an input stream; this non-capturing lambda hands it an empty one so
    // that it converts to the same function-pointer type as the other commands.
    auto exportCommand = [](const std::vector<std::string>& a, std::ostream& o, std::ostream& e) {
        std::istringstream in;
        return runExport(a, in, o, e);
    };
    // Each row names the command, its arguments, and the input that the output argument points
    // back at; `input` is the file whose contents are checked afterwards.
    const struct {
        const char* what;
        Run run;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {"a document over its template",
         runAssemble,
         {s / "SINGEL.CSI", "--answers", s / "will.json", "-o", s / "SINGEL.CSI"},
         s / "SINGEL.CSI"},
        {"text over the answers",
         runAssemble,
         {s / "SINGEL.CSI", "--answers", s / "will.json", "--text", s / "will.json"},
         s / "will.json"},
        {"RTF through a link to the template",
         runAssemble,
         {s / "SINGEL.CSI", "--answers", s / "will.json", "--rtf", s / "link-to-template"},
         s / "SINGEL.CSI"},
        {"text over the document",
         exportCommand,
         {s / "will.lcr", "--text", s / "will.lcr"},
         s / "will.lcr"},
        {"RTF through a second name of the document",
         exportCommand,
         {s / "will.lcr", "--rtf", s / "hard-link-to-will"},
         s / "will.lcr"},
        {"a template over its source",
         runCompile,
         {s / "source.lct", "-o", s / "source.lct"},
         s / "source.lct"},
        {"a worksheet over its template",
         runWorksheet,
         {s / "SINGEL.CSI", "--pdf", s / "link-to-template"},
         s / "SINGEL.CSI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Snapshot of the input taken before the run, so a partial overwrite followed by an error
        // would still fail the last check.
        const std::string before = testing::readFile(c.input);
        std::ostringstream o, e;
        EXPECT_EQ(c.run(c.args, o, e), 1);
        EXPECT_NE(e.str().find("is the same file as the input"), std::string::npos) << e.str();
        EXPECT_EQ(testing::readFile(c.input), before);
    }
}

// The same "-" is accepted as standard output for composed text, but rejected with exit code 2
// when it names the document itself.
TEST(ToolOutputs, AHyphenIsStandardOutputForTextButNotForADocument) {
    const Scratch s;
    std::ostringstream out, err;
    ASSERT_EQ(
        runAssemble({s / "SINGEL.CSI", "--answers", s / "will.json", "--text", "-"}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("Tess Testator"), std::string::npos);
    // Guards against "-" being taken as a literal file name in the working directory.
    EXPECT_FALSE(fs::exists(fs::path("-")));

    std::ostringstream out2, err2;
    // Exit code 2, unlike the 1 of a refused overwrite, together with the message that a document
    // needs a file.
    EXPECT_EQ(runAssemble({s / "SINGEL.CSI", "--answers", s / "will.json", "-o", "-"}, out2, err2),
              2);
    EXPECT_NE(err2.str().find("a document needs a file"), std::string::npos);
}

// Runs the tool with standard output on a device that is always full.
TEST(ToolOutputs, AFullStandardOutputFailsTheCommand) {
    // Runs the built binary through the shell, since only a real descriptor on /dev/full can make
    // a write fail; standard error goes to err.txt so the message can be read back.
    const Scratch s;
    const std::string command = std::string(LAWCRATE_CLI) + " assemble " + (s / "SINGEL.CSI") +
                                " --answers " + (s / "will.json") + " >/dev/full 2>" +
                                (s / "err.txt");
    const int status = std::system(command.c_str());
    // Requires a normal exit, not death by a signal, so that WEXITSTATUS below is meaningful.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(testing::readFile(s / "err.txt").find("cannot write to standard output"),
              std::string::npos)
        << testing::readFile(s / "err.txt");
}

// Whether path holds a whole document: a container that reads, with its header.
bool isWholeDocument(const std::string& path) {
    // Any exception from opening or reading the container counts as "not whole".
    try {
        auto file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
        // The container must open and also hold the header stream; a readable container without it
        // still counts as broken.
        return file->root().openStream(kHeaderStream) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// Each of 300 saves over an existing will.lcr is killed at a random moment, and after every kill
// the file must still read as a whole document.
TEST(ToolOutputs, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewDocument) {
    const Scratch s;
    const std::string target = s / "will.lcr";
    std::ostringstream out, err;
    ASSERT_EQ(runAssemble({s / "SINGEL.CSI", "--answers", s / "will.json", "-o", target}, out, err),
              0);
    // How long a whole save takes, so that the kills fall all over it: the
    // quickest of three runs, since one slow run would let most later ones end
    // before their kill.
    long long whole = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(std::system((std::string(LAWCRATE_CLI) + " assemble " + (s / "SINGEL.CSI") +
                               " --answers " + (s / "will.json") + " -o " + target)
                                  .c_str()),
                  0);
        const long long took = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
        // Keeps the fastest run; for example, runs of 52000, 31000 and 45000 microseconds give
        // whole = 31000.
        whole = run == 0 ? took : std::min(whole, took);
    }

    // A fixed seed makes the kill delays repeat from run to run, so a failure can be reproduced.
    std::mt19937 random(20261214);
    int killedMidway = 0;
    for (int i = 0; i < 300; ++i) {
        // fork and exec are used instead of system so the test holds the tool's own pid and can
        // SIGKILL it, not a shell.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, _exit(127) is reached only if execl fails; the parent then sleeps between
        // 0 and `whole` microseconds inclusive before the kill.
        if (child == 0) {
            ::execl(LAWCRATE_CLI, LAWCRATE_CLI, "assemble", (s / "SINGEL.CSI").c_str(), "--answers",
                    (s / "will.json").c_str(), "-o", target.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(random() % (whole + 1)));
        ::kill(child, SIGKILL);
        // waitpid reaps the child before the file is inspected, so no save is still writing during
        // the check.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Only runs ended by a signal are counted; a run that finished before its kill exits
        // normally instead.
        if (WIFSIGNALED(status)) ++killedMidway;
        ASSERT_TRUE(isWholeDocument(target)) << "after kill " << i;
    }
    // More than half of the 300 runs must really have been cut short, otherwise the loop proved
    // little about interrupted saves.
    EXPECT_GT(killedMidway, 150) << "most runs were killed before they ended";

    // One uninterrupted save after all the kills; the check below expects no entry beginning
    // ".will.lcr." to remain in the directory afterwards.
    ASSERT_EQ(std::system((std::string(LAWCRATE_CLI) + " assemble " + (s / "SINGEL.CSI") +
                           " --answers " + (s / "will.json") + " -o " + target)
                              .c_str()),
              0);
    // rfind with position 0 matches only at the start of the name, so this tests a prefix, not a
    // substring.
    for (const auto& e : fs::directory_iterator(s.dir))
        EXPECT_NE(e.path().filename().string().rfind(".will.lcr.", 0), 0u)
            << "left behind: " << e.path().filename();
}

} // namespace
} // namespace lawcrate
