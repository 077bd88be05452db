// lawcrate-cli compile: a source and its help file in, a template out; a bad
// source gives FILE:LINE:COLUMN and exit code 1, and no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/assemble_command.h"
#include "cli/compile_command.h"
#include "cli/dump_command.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Holds the exit code and both captured streams, so a test can check the message as well as the
// status.
struct CompileRun {
    int exitCode;
    std::string out, err;
};

// Runs the compile command with in-memory streams. Unlike dump and interview, it takes no input
// stream.
CompileRun compile(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runCompile(args, out, err);
    return {code, out.str(), err.str()};
}

// One folder is shared by the tests in this file. create_directories succeeds when the folder
// already exists, so files from earlier tests may still be there; tests that need a known set of
// files use a cleared subfolder.
fs::path folder() {
    fs::path dir = fs::path(::testing::TempDir()) / "compile_command";
    fs::create_directories(dir);
    return dir;
}

// Binary mode writes the text byte for byte, so the line and column numbers the compiler reports
// match the source exactly as written here.
void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A minimal valid source. signing 100 names a topic in the help file RECEIPT.lhf, so each test
// that compiles it writes that file beside it with topic 100 titled "Signing Instructions". The
// body's {NAME} must match the field declared under fields.
const char* const kSource = R"(title Receipt
helpfile RECEIPT.lhf
signing 100
font body "Arial" 10
paragraph normal body
fields
  text NAME "Name:"
pages
  page NAME
    ask NAME
body
  normal: Received from {NAME}.
)";

TEST(CompileCommand, WritesATemplateThatDumpDescribes) {
    const fs::path dir = folder();
    write(dir / "RECEIPT.lct", kSource);
    write(dir / "RECEIPT.lhf", "@ 100 Signing Instructions\nSign it.\n");
    const fs::path out = dir / "RECEIPT.CSI";
    CompileRun r = compile({(dir / "RECEIPT.lct").string(), "-o", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ostringstream dumpOut, dumpErr;
    std::istringstream noInput;
    ASSERT_EQ(runDump({out.string()}, noInput, dumpOut, dumpErr), 0) << dumpErr.str();
    EXPECT_NE(dumpOut.str().find("title: Receipt"), std::string::npos) << dumpOut.str();
    EXPECT_NE(dumpOut.str().find("NAME"), std::string::npos);
}

TEST(CompileCommand, ReportsMistakesWithTheirPlaceAndWritesNothing) {
    const fs::path dir = folder();
    write(dir / "RECEIPT.lhf", "@ 100 Signing Instructions\nSign it.\n");
    // Swaps the six characters {NAME} for {NMAE}, so the body names a field that does not exist.
    const std::string bad =
        std::string(kSource).replace(std::string(kSource).find("{NAME}"), 6, "{NMAE}");
    write(dir / "BAD.lct", bad);
    const fs::path out = dir / "BAD.CSI";
    CompileRun r = compile({(dir / "BAD.lct").string(), "-o", out.string()});
    EXPECT_EQ(r.exitCode, 1);
    // The twelfth source line is the body's normal line. "  normal: Received from " is 24
    // characters and the brace is column 25, so column 26 is the first letter of the unknown name.
    EXPECT_EQ(r.err, (dir / "BAD.lct").string() + ":12:26: no field is called NMAE\n");
    // A failed compile leaves no output file behind.
    EXPECT_FALSE(fs::exists(out));
}

TEST(CompileCommand, ChecksTheHelpFile) {
    // This subfolder is cleared first, because the shared folder already holds RECEIPT.lhf from
    // the other tests and the missing-file error would not appear there.
    const fs::path dir = folder() / "nohelp";
    fs::remove_all(dir);
    fs::create_directories(dir);
    write(dir / "RECEIPT.lct", kSource);
    CompileRun r = compile({(dir / "RECEIPT.lct").string(), "-o", (dir / "R.CSI").string()});
    // Column 10 of the second source line is where RECEIPT.lhf starts, just after "helpfile ".
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(":2:10: the help file RECEIPT.lhf cannot be read"), std::string::npos)
        << r.err;
    // Now the file exists, but topic 100 has a different title; column 9 of the third source line
    // points at 100, just after "signing ".
    write(dir / "RECEIPT.lhf", "@ 100 Signing\nSign it.\n");
    r = compile({(dir / "RECEIPT.lct").string(), "-o", (dir / "R.CSI").string()});
    EXPECT_NE(
        r.err.find(":3:9: topic 100 of the help file is \"Signing\", not \"Signing Instructions\""),
        std::string::npos)
        << r.err;
}

// Conditions deeper than two read the hidden field of the condition they
// stand in; the text they govern must be what all their conditions say.
TEST(CompileCommand, DeeplyNestedConditionsGovernTheirTextByAllTheirConditions) {
    const fs::path dir = folder() / "nested";
    fs::create_directories(dir);
    write(dir / "NESTED.lct", R"(title Nested
font body "Arial" 10
paragraph normal body
fields
  checkbox AAAA "A"
  checkbox BBBB "B"
  checkbox CCCC "C"
  checkbox DDDD "D"
pages
  page ASKS
    ask AAAA BBBB CCCC DDDD
body
  normal: [{if AAAA}a{if BBBB}b{if CCCC or DDDD}c{if DDDD}d{else}-d{end}{else}-c{end}{end}{end}]
  if BBBB
    if CCCC
      normal: <{if DDDD}d{if AAAA}a{end}{else}-d{end}>
)");
    const std::string csi = (dir / "NESTED.CSI").string();
    const CompileRun compiled = compile({(dir / "NESTED.lct").string(), "-o", csi});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    // Each of the 16 values of answers sets one combination: bit 1 is AAAA, 2 is BBBB, 4 is CCCC
    // and 8 is DDDD. For answers 6, BBBB and CCCC are on, so the first line is "[]" and the second
    // is "<-d>".
    for (int answers = 0; answers < 16; ++answers) {
        const bool a = answers & 1, b = answers & 2, c = answers & 4, d = answers & 8;
        const auto yes = [](bool on) { return on ? "true" : "false"; };
        write(dir / "a.json", std::string("{\"AAAA\": ") + yes(a) + ", \"BBBB\": " + yes(b) +
                                  ", \"CCCC\": " + yes(c) + ", \"DDDD\": " + yes(d) + "}");
        std::string expected = "[";
        if (a) {
            expected += "a";
            if (b) {
                expected += "b";
                // Mirrors the nested template text: c or -c under AAAA and BBBB, and under c,
                // either d or -d.
                expected += (c || d) ? std::string("c") + (d ? "d" : "-d") : "-c";
            }
        }
        expected += "]\n";
        // The second paragraph exists only under the body-level if BBBB and if CCCC, and it gets a
        // only when DDDD is also on.
        if (b && c) expected += std::string("<") + (d ? (a ? "da" : "d") : "-d") + ">\n";
        std::ostringstream out, err;
        // With no output options, the assembled text comes back on the output stream, one line per
        // paragraph.
        ASSERT_EQ(runAssemble({csi, "--answers", (dir / "a.json").string()}, out, err), 0)
            << err.str();
        EXPECT_EQ(out.str(), expected) << "answers " << answers;
    }
}

// Command-line mistakes exit with 2, unlike source mistakes, which exit with 1: no arguments, no
// -o, or -o with no path after it.
TEST(CompileCommand, WrongCommandLinesExitWithTwo) {
    EXPECT_EQ(compile({}).exitCode, 2);
    EXPECT_EQ(compile({"a.lct"}).exitCode, 2);
    EXPECT_EQ(compile({"a.lct", "-o"}).exitCode, 2);
}

} // namespace
} // namespace lawcrate
