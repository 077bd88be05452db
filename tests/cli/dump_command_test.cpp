/*
 * Exercises the dump command on templates that the test builder stores into compound files. It
 * covers the text report, the --json form, the --code disassembly, bytes left after a stream's
 * stored form, and failures. Each test calls runDump with empty input and searches the output for
 * fixed fragments. One test assembles the disassembly back and compares the result with the
 * template's rule-base image.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/dump_command.h"
#include "logic/logic_assembler.h"
#include "platform/compound_file.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

struct DumpRun {
    int exitCode;
    std::string out;
    std::string err;
};

// An empty input stream, so any prompt the command makes finds nothing to read.
DumpRun dump(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::istringstream in;
    int code = runDump(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Stores the builder's template into a new compound file. With damaged set, Fields Stream is cut
// to 10 bytes before commit, so reading it runs out of data; this is the "Reached end of file"
// failure expected below.
std::string writeExample(const std::string& name, bool damaged) {
    std::string path = ::testing::TempDir() + name;
    auto info = testing::buildEveryClassTemplate();
    auto file = CompoundFile::create(path);
    StoreTemplate(*info, file->root());
    if (damaged) file->root().openStream("Fields Stream")->truncate(10);
    file->commit();
    return path;
}

// Each fragment is searched for anywhere in the report, so the order between fragments is not
// checked.
TEST(DumpCommand, DescribesEveryPartOfATemplate) {
    std::string path = writeExample("dump.CSI", false);
    DumpRun text = dump({path});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    for (const char* expected :
         {"title: Promissory Note", "section 2 (repeatable)", "governed by INTR", "shows BNAM",
          "6 PMON CcsiControlField kind 10", "next choice PYEA", "\"Borrower\" code BORR",
          "1 PaymentAmnt(\"Note\", AMNT, INTR)", "7: \"Alabama\" \"Alaska\" \"Arizona\"",
          "Rule base: 86 bytes, 3 nodes, 1 rules, 1 screens"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;

    // The same file as JSON. Without --code there is no code key, and the text report has no Code
    // section.
    DumpRun json = dump({path, "--json"});
    EXPECT_EQ(json.exitCode, 0);
    auto d = nlohmann::json::parse(json.out);
    EXPECT_EQ(d["document"]["title"], "Promissory Note");
    EXPECT_EQ(d["fields"][1]["token"], "AMNT");
    EXPECT_EQ(d["fields"][1]["default"], "1000");
    EXPECT_EQ(d["document"]["margins"]["left"]["twips"], 1440);
    EXPECT_EQ(d["pickLists"].size(), 2u);
    EXPECT_FALSE(d.contains("code"));
    EXPECT_EQ(text.out.find("Code\n"), std::string::npos);
}

// --code adds the rule base's disassembly, complete enough to assemble back
// into the template's image.
// Bytes after a stream's stored form are read past, and shown.
TEST(DumpCommand, SaysHowManyBytesFollowedAStreamsStoredForm) {
    std::string path = ::testing::TempDir() + "padded.CSI";
    {
        auto info = testing::buildEveryClassTemplate();
        auto file = CompoundFile::create(path);
        StoreTemplate(*info, file->root());
        // Appends 12 zero bytes after the stream's stored form. The block commits and closes the
        // file before dump opens it.
        Bytes& fields = file->root().openStream("Fields Stream")->data();
        fields.insert(fields.end(), 12, 0);
        file->commit();
    }
    const DumpRun text = dump({path});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Bytes left unread after the stored form\n  Fields Stream: 12\n"),
              std::string::npos)
        << text.out;
    const DumpRun json = dump({path, "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["unreadBytes"],
              nlohmann::json({{"Fields Stream", 12}}));
    // A file with nothing appended gets no such section at all.
    EXPECT_EQ(dump({writeExample("unpadded.CSI", false)}).out.find("left unread"),
              std::string::npos);
}

TEST(DumpCommand, CodeShowsTheRuleBase) {
    std::string path = writeExample("code.CSI", false);
    DumpRun text = dump({path, "--code"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    for (const char* expected :
         {"screens\n\nCode\nnodes 3 rules 1 screens 1\nnode 0 state 0 dependents 0\n",
          "rule 0 inputs 0 outputs 1\n  0000  PUSHS \"monthly\"\n  0009  PUSHF 3 STAT\n",
          "screen 1 inputs 1 outputs 2\n", "  0016  PAGE\n  0017  END\n"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;

    // Options may come before the path as well as after it.
    DumpRun json = dump({"--code", path, "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    auto d = nlohmann::json::parse(json.out);
    ASSERT_TRUE(d["code"].is_string());
    // The JSON code string is the same disassembly that the text report shows.
    EXPECT_NE(text.out.find(d["code"].get<std::string>()), std::string::npos);

    Template t(testing::buildEveryClassTemplate());
    // Assembling that text against a freshly built template must reproduce the stored rule-base
    // image byte for byte.
    AssembleResult back = AssembleRuleBase(d["code"].get<std::string>(), t);
    ASSERT_TRUE(back.ok()) << back.line << ": " << back.error;
    EXPECT_EQ(back.ruleBase.image, t.info().ruleBase.image());
}

TEST(DumpCommand, FailuresSayWhyAndExitNonZero) {
    std::string damaged = writeExample("damaged.CSI", true);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{damaged}, 1, "Fields Stream: archive error: Reached end of file"},
        {{::testing::TempDir() + "absent.CSI"}, 1, "Could not read CSI file."},
        {{}, 2, "usage"},
        {{damaged, "--bogus"}, 2, "usage"},
        {{"--code"}, 2, "usage: lawcrate-cli dump FILE.CSI [--json] [--code]"},
    };
    // A file that cannot be read exits with 1, and a wrong command line exits with 2. In every
    // case the message goes to the error stream and nothing goes to the output.
    for (const auto& c : cases) {
        DumpRun r = dump(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

} // namespace
} // namespace lawcrate
