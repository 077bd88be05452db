// A bad source stops the compiler with the place and a message an author
// understands, and never with a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>

#include "authoring/template_compiler.h"
#include "dictionary/dictionary_source.h"

namespace lawcrate::authoring {
namespace {

// A small valid template; each case below spoils one line of it.
const char* const kBase = R"(title Test Lease
font body "Times New Roman" 12
paragraph normal body
fields
  text NAME "Name:" width 20
  checkbox PETS "Pets allowed"
  number RENT "Rent:" decimals 2
pages
  page TENA
    ask NAME PETS RENT
    question Who rents the [L]premises[/L]?
body
  normal: {NAME} pays {RENT} a month.
  if PETS
    normal: Pets are allowed.
)";

const char* const kRentLine = "  number RENT \"Rent:\" decimals 2";

// Text under depth conditions inside one another, each with an {else}.
std::string nestedConditions(int depth) {
    // Each of the depth openings is the ten characters "{if PETS}a", and each closing
    // "{else}b{end}" ends the innermost open condition. For example, depth 2 gives "{if PETS}a{if
    // PETS}a{else}b{end}{else}b{end}". The fixed width of an opening is what lets the cases
    // compute the column of the n-th {if} as 13 + (n - 1) * 10.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{if PETS}a";
    for (int i = 0; i < depth; ++i)
        text += "{else}b{end}";
    return text;
}

// Only the first occurrence of from is replaced. When from is absent, a failure naming it is
// recorded and the text comes back unchanged. Nested calls apply in order, so the outer call
// searches the inner call's result.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The single entry is what the base template's [L]premises[/L] link resolves against. Any other
// linked term, such as "hereditament", has no entry.
DictionarySource dictionary() {
    return parseDictionarySource("@ 50 Premises\nThe property that is let.\n");
}

// The dictionary is static because options keeps only a pointer to it, so it must outlive the
// compile. It is also parsed once and shared by every call.
CompileResult compile(const std::string& source) {
    static const DictionarySource dict = dictionary();
    CompileOptions options;
    options.dictionary = &dict;
    return CompileTemplate(source, options);
}

// Every bad source is kBase with one spoiled line. This test proves the unspoiled text compiles,
// so each failure below comes from the spoiled line alone.
TEST(CompilerErrors, TheBaseTemplateCompiles) {
    const CompileResult r = compile(kBase);
    EXPECT_TRUE(r.ok()) << FormatCompileError("base.lct", r);
    EXPECT_FALSE(r.bytes.empty());
}

// The line and column are counted from 1. The message field is matched as a substring of the
// compiler's message, not compared whole.
struct BadSource {
    const char* name;
    std::string source;
    int line;
    int column;
    const char* message; // part of the message
};

TEST(CompilerErrors, BadSourcesAreReportedWhereTheyAre) {
    const std::string base = kBase;
    const BadSource cases[] = {
        {"unknown field in the body", replaced(base, "{RENT} a", "{RNET} a"), 13, 24,
         "no field is called RNET"},
        {"unknown field asked", replaced(base, "ask NAME PETS RENT", "ask NAME PETS RENT DPST"), 10,
         24, "no field is called DPST"},
        {"duplicate token", replaced(base, "  number RENT", "  text PETS\n  number RENT"), 7, 8,
         "the token PETS is already used by the field at line 6"},
        {"condition over a text field", replaced(base, "if PETS", "if NAME"), 14, 6,
         "NAME is a text field; a condition needs a check box, an option or a comparison"},
        {"clause governed by a number", replaced(base, "if PETS", "if RENT"), 14, 6,
         "RENT is a number; a condition needs a check box"},
        {"width beyond the format", replaced(base, "width 20", "width 70000"), 5, 27,
         "the width must be between 1 and 65535, not 70000"},
        {"character outside Windows-1252", replaced(base, "Who rents", "Who \xE2\x86\x92 rents"),
         11, 18, "U+2192 cannot be stored in a template"},
        {"tab character", replaced(base, "Pets are", "Pets\tare"), 15, 17, "a tab character"},
        {"dictionary term missing", replaced(base, "[L]premises[/L]", "[L]hereditament[/L]"), 11,
         28, "the legal dictionary has no entry for \"hereditament\""},
        {"repeat inside a condition",
         replaced(replaced(base, "  number RENT", "  repeat KIDS\n    text KNAM\n  number RENT"),
                  "    normal: Pets are allowed.", "    repeat KIDS\n      normal: {KNAM}"),
         17, 5, "a repeated section cannot stand inside an if"},
        {"layout places the wrong number of fields",
         replaced(base, "    question Who", "    layout Name: @\\nRent: @\n    question Who"), 9, 8,
         "the layout places 2 fields but the page asks 3"},
        {"page code not four letters", replaced(base, "page TENA", "page Ten1"), 9, 8,
         "a page code is four capital letters A to Z"},
        {"rules depending on each other",
         replaced(replaced(base, kRentLine,
                           std::string(kRentLine) + "\n  number HALF hidden\n  number DBLE hidden"),
                  "pages\n", "rules\n  HALF = DBLE / 4\n  DBLE = HALF * 2\npages\n"),
         11, 3, "depends on its own result"},
        {"asked field never used", replaced(base, "{NAME} pays", "The tenant pays"), 5, 8,
         "NAME is asked but never used"},
        {"computed field asked", replaced(base, "pages\n", "rules\n  RENT = 100\npages\n"), 12, 19,
         "RENT is computed by a rule and cannot be asked"},
        {"text assigned to a number",
         replaced(replaced(base, kRentLine, std::string(kRentLine) + "\n  number TOTL hidden"),
                  "pages\n", "rules\n  TOTL = NAME\npages\n"),
         10, 10, "TOTL is a number and cannot hold this value"},
        {"option outside a choice", replaced(base, "  checkbox PETS", "  option PETS"), 6, 3,
         "an option belongs in a choice"},
        {"rule reading its own result",
         replaced(replaced(base, kRentLine, std::string(kRentLine) + "\n  number TOTL hidden"),
                  "pages\n", "rules\n  TOTL = TOTL + RENT\npages\n"),
         10, 3, "TOTL cannot be computed from itself"},
        {"a minus between tokens is a minus",
         replaced(replaced(base, kRentLine, std::string(kRentLine) + "\n  number TOTL hidden"),
                  "pages\n", "rules\n  TOTL = RENT-NAME\npages\n"),
         10, 15, "\"-\" needs numbers, not a text"},
        {"label holding layout markup", replaced(base, "\"Name:\"", "\"Name @ home:\""), 5, 8,
         "the label of NAME holds a character the page layout uses"},
        {"unknown statement", replaced(base, "title Test Lease", "titel Test Lease"), 1, 1,
         "unknown statement \"titel\""},
        {"unclosed text", replaced(base, "\"Times New Roman\"", "\"Times New Roman"), 2, 11,
         "this text has no closing quote"},
        // Under "if PETS", the hundredth {if} of the line is the 101st condition.
        {"conditions nested too deeply", replaced(base, "Pets are allowed.", nestedConditions(100)),
         15, 13 + 99 * 10, "the conditions are nested too deeply (at most 100 inside one another)"},
        {"a thousand conditions nested",
         replaced(base, "Pets are allowed.", nestedConditions(1000)), 15, 13 + 99 * 10,
         "the conditions are nested too deeply"},
    };
    // ASSERT_FALSE returns from the whole test. A single case that unexpectedly compiles therefore
    // skips every case after it. SCOPED_TRACE attaches the case name to any failure in the
    // iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult r = compile(c.source);
        ASSERT_FALSE(r.ok());
        // A failed compile must hand back no bytes at all, not a partial file.
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_EQ(r.pos.line, c.line) << r.message;
        EXPECT_EQ(r.pos.column, c.column) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

// The block's if PETS plus 99 conditions in the line makes exactly 100 levels. Paired with the
// 100-level case above, this pins the accepted depth at 100 and the refused depth at 101.
TEST(CompilerErrors, ConditionsNestedUpToTheLimitCompile) {
    // The block's condition and 99 of the line's: 100 inside one another.
    const CompileResult r = compile(replaced(kBase, "Pets are allowed.", nestedConditions(99)));
    EXPECT_TRUE(r.ok()) << FormatCompileError("nested.lct", r);
}

// An endless stream of source text.
class EndlessSource : public std::streambuf {
  public:
    std::size_t served = 0;

  protected:
    // std::streambuf calls this whenever its get area is used up. Each call refills all 4096 bytes
    // with 'a', resets the get pointers over them, and returns the first one as the current
    // character.
    int_type underflow() override {
        std::fill(std::begin(buffer_), std::end(buffer_), 'a');
        setg(buffer_, buffer_, buffer_ + sizeof buffer_);
        served += sizeof buffer_;
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    char buffer_[4096];
};

TEST(CompilerErrors, ASourceTooLargeIsRefusedBeforeItIsReadWhole) {
    EndlessSource endless;
    std::istream in(&endless);
    try {
        // No size is known in advance, so any refusal has to come from counting bytes while
        // reading.
        readSourceText(in);
        ADD_FAILURE() << "an endless source was read";
    } catch (const CompileError& e) {
        EXPECT_EQ(e.pos().line, 1);
        EXPECT_EQ(e.pos().column, 1);
        EXPECT_STREQ(e.what(), "the source is larger than 4 MB");
    }
    // This allows the reader to overshoot the limit by at most 128 KiB of buffered reads, which
    // proves it stops soon after the limit rather than draining the stream.
    EXPECT_LE(endless.served, kMaxSourceBytes + 128 * 1024);
    // Up to the limit, a source is read whole.
    std::istringstream largest(std::string(kMaxSourceBytes, '#'));
    EXPECT_EQ(readSourceText(largest).size(), kMaxSourceBytes);
    std::istringstream over(std::string(kMaxSourceBytes + 1, '#'));
    EXPECT_THROW(readSourceText(over), CompileError);
}

TEST(CompilerErrors, MessagesNameTheFileLineAndColumn) {
    const CompileResult r = compile(replaced(kBase, "if PETS", "if NAME"));
    // rfind with start position 0 is a starts-with check. The formatted text must begin with
    // "file:line:column: " followed by the message.
    EXPECT_EQ(FormatCompileError("lease.lct", r).rfind("lease.lct:14:6: NAME is a text field", 0),
              0u)
        << FormatCompileError("lease.lct", r);
}

TEST(CompilerErrors, DictionaryLinksNeedTheDictionary) {
    // CompileOptions{} carries no dictionary, but kBase links [L]premises[/L]. The compile must
    // therefore fail with a report asking for the dictionary.
    const CompileResult r = CompileTemplate(kBase, CompileOptions{});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message.find("needs the legal dictionary"), std::string::npos) << r.message;
}

} // namespace
} // namespace lawcrate::authoring
