// Full composition: the RTF and the text the document holds, the position
// tables, the display of answers, and the rules for what is left out.

#include <gtest/gtest.h>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "authoring/template_compiler.h"
#include "document/composition.h"
#include "document/document_text.h"
#include "document/field_display.h"
#include "platform/compound_file.h"
#include "support/new_document_answers.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// FormatAmount groups thousands with commas and gives exactly the requested decimals; 0.125 at one
// place becomes 0.1. BlankLine stops at 25 underscores, so 30 gives 25 and 10 gives 10. For
// JustifyToWidth, mode 1 centres with the odd space on the right, so "ab" in 5 has one space
// before and two after. Mode 2 right-aligns, mode 0 leaves the text as is, and text wider than the
// width comes back whole.
TEST(FieldDisplay, NumbersBlankLinesAndWidths) {
    EXPECT_EQ(FormatAmount(1234567.5, 2), "1,234,567.50");
    EXPECT_EQ(FormatAmount(-1234, 0), "-1,234");
    EXPECT_EQ(FormatAmount(999, 0), "999");
    EXPECT_EQ(FormatAmount(0.125, 1), "0.1");
    EXPECT_EQ(BlankLine(30), std::string(25, '_'));
    EXPECT_EQ(BlankLine(10), std::string(10, '_'));
    EXPECT_EQ(JustifyToWidth("ab", 6, 1), "  ab  ");
    EXPECT_EQ(JustifyToWidth("ab", 5, 1), " ab  ");
    EXPECT_EQ(JustifyToWidth("ab", 5, 2), "   ab");
    EXPECT_EQ(JustifyToWidth("ab", 5, 0), "ab");
    EXPECT_EQ(JustifyToWidth("abcdef", 3, 2), "abcdef") << "never cut";
}

// A small template compiled from source, with its answers.
std::unique_ptr<Template> compiledFrom(const std::string& source) {
    // Compiles with default options. A failure is reported with the formatted error under the name
    // test.lct, and loading still goes ahead.
    const auto r = authoring::CompileTemplate(source, authoring::CompileOptions{});
    EXPECT_TRUE(r.ok()) << authoring::FormatCompileError("test.lct", r);
    // The compiled bytes are read back as a compound file, so the template passes through the same
    // loader as a saved one.
    auto file = CompoundFile::fromBytes(Bytes(r.bytes.begin(), r.bytes.end()));
    return LoadTemplate(file->root());
}

// t is declared before document, so the template exists when document's constructor receives it.
// answers is a reference into document.
struct Document {
    explicit Document(const std::string& source) : t(compiledFrom(source)), document(*t) {}
    // Takes a four-character token literal (five with its terminator), finds that field and stores
    // the answer at the given repeat instance.
    void set(const char (&token)[5], const AnswerValue& v, std::uint16_t instance = 0) {
        answers.SetAnswer(v, *t->FindFieldByToken(makeToken(token)), instance, true);
    }
    ComposedDocument compose(CompositionSettings s = {}) {
        // Instance counts are brought in line with the answers before every composition.
        SizeRepeatInstances(*t, answers);
        return ComposeDocument(*t, answers, s);
    }
    std::unique_ptr<Template> t;
    testing::NewDocumentAnswers document;
    DocumentAnswers& answers = document.answers;
};

// One field of each kind, a repeat group with its own page series, a conditional paragraph and a
// repeated one; most tests below start from it.
const char* const kSource = R"(title Test
font body "Times New Roman" 12
font head "Arial" 14 bold
paragraph title head align center
paragraph normal body left-indent 1in
fields
  text NAME "Name:" width 30
  number RENT "Rent:" decimals 2 width 10
  checkbox PETS "Pets"
  repeat KIDS
    text KNAM "Child:" width 10
pages
  page MAIN
    ask NAME RENT PETS
  series KIDS
    page KIDP
      ask KNAM
body
  title: LEASE
  normal: Tenant {NAME} pays ${RENT}.
  if PETS
    normal: Pets are allowed.
  repeat KIDS
    normal: Child {KNAM}
  normal: End.
)";

TEST(Composition, WritesTheTextWithAnswersBlanksAndParagraphMarks) {
    Document d(kSource);
    d.set("NAME", AnswerValue::text("Ann"));
    const ComposedDocument c = d.compose();
    // Only NAME is answered. The unanswered RENT prints as 0.00 with its two decimals, and the
    // single repeat instance shows KNAM as a blank of its width, 10 underscores. Each paragraph
    // ends in CRLF.
    EXPECT_EQ(c.text, "LEASE\r\nTenant Ann pays $0.00.\r\nChild __________\r\nEnd.\r\n");
    EXPECT_EQ(c.rtf.rfind("{\\rtf1\\ansi\\deff\\deflang1033{\\fonttbl{\\f1\\fmodern", 0), 0u);
    EXPECT_NE(c.rtf.find("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"),
              std::string::npos);
    // The 14-point head font becomes \fs28, in half-points, and the body style's 1-inch left
    // indent becomes \li1440, in twips.
    EXPECT_NE(c.rtf.find("\\pard\\qc\\li0\\ri0{\\plain\\f3\\fs28\\b LEASE}\n\\par"),
              std::string::npos)
        << c.rtf;
    EXPECT_NE(c.rtf.find("\\pard\\ql\\li1440\\ri0{\\plain\\f2\\fs24 Tenant Ann pays $0.00.}"),
              std::string::npos)
        << c.rtf;
    // The last 12 characters are a paragraph mark, an empty paragraph and the closing brace.
    EXPECT_EQ(c.rtf.substr(c.rtf.size() - 12), "\\par\\pard }\n");
}

// A first line indented and a first line hanging out to the left: the RTF
// and the text control place the lines alike, where the source puts them,
// and an answer shown anew leaves its paragraph in place.
TEST(Composition, FirstLineAndHangingIndentsAsTheSourceSays) {
    Document d(R"(title Test
font body "Times New Roman" 12
paragraph clause body first-line 0.5in
paragraph item body hanging 0.25in left-indent 0.75in
fields
  text NAME "Name:" width 30
pages
  page MAIN
    ask NAME
body
  clause: Clause for {NAME}.
  item: Item.
)");
    const ComposedDocument c = d.compose();
    EXPECT_NE(c.rtf.find("\\pard\\ql\\fi720\\li0\\ri0{"), std::string::npos) << c.rtf;
    EXPECT_NE(c.rtf.find("\\pard\\ql\\fi-360\\li1080{"), std::string::npos) << c.rtf;

    // A DocumentText built from the same answers must report the same twips at the start of each
    // paragraph.
    DocumentText text(*d.t, d.answers);
    text.ComposeFull();
    const std::int64_t item = static_cast<std::int64_t>(text.control().text().find("Item"));
    const auto expectIndents = [&](std::int64_t at, int left, int firstLine) {
        const ParagraphFormatSpec f = text.control().paragraphFormatAt(at);
        EXPECT_EQ(f.leftTwips, left) << "at " << at;
        EXPECT_EQ(f.firstLineTwips, firstLine) << "at " << at;
    };
    expectIndents(0, 0, 720);
    expectIndents(item, 1080, -360);
    // Setting an answer changes the live control's text, and its first paragraph must keep its
    // indent afterwards.
    d.set("NAME", AnswerValue::text("Ann"));
    ASSERT_NE(text.control().text().find("Clause for Ann."), std::string::npos);
    expectIndents(0, 0, 720);
}

// Three instances are switched on, each with a one-letter name. PETS is then turned off and
// instance 1 deleted, so the remaining names close up as A and C.
TEST(Composition, ConditionsAndRepeatInstances) {
    Document d(kSource);
    d.set("PETS", AnswerValue::word(1));
    for (std::uint16_t k = 0; k < 3; ++k) {
        d.set("KIDS", AnswerValue::word(1), k);
        d.set("KNAM", AnswerValue::text(std::string(1, char('A' + k))), k);
    }
    const ComposedDocument c = d.compose();
    EXPECT_NE(c.text.find("Pets are allowed.\r\nChild A\r\nChild B\r\nChild C\r\nEnd."),
              std::string::npos)
        << c.text;
    d.set("PETS", AnswerValue::word(0));
    d.answers.DeleteRepeatInstance(*d.t->FindFieldByToken(makeToken("KIDS")), 1);
    const ComposedDocument after = d.compose();
    EXPECT_NE(after.text.find("$0.00.\r\nChild A\r\nChild C\r\nEnd."), std::string::npos)
        << after.text;
}

// Every fragment starts where all the text before it ends.
TEST(Composition, PositionTablesAddUp) {
    Document d(kSource);
    d.set("PETS", AnswerValue::word(1));
    d.set("KIDS", AnswerValue::word(1), 1);
    // The CRLF inside this answer is written as one vertical tab, so it counts as one character in
    // the position tables.
    d.set("NAME", AnswerValue::text("Ann\r\nLee"));
    const ComposedDocument c = d.compose();
    std::int64_t running = 0;
    // Walks sections, then each section's instances, paragraphs and fragments, in that order. Each
    // fragment's start for instance k must equal the running total of all lengths before it.
    for (CTleaf* s = d.t->info().body.FirstChild(); s; s = s->next()) {
        auto* section = static_cast<CcsiSection*>(s);
        for (std::size_t k = 0; k < section->InstanceCount(); ++k)
            for (CTleaf* p = section->FirstChild(); p; p = p->next())
                for (CTleaf* f = static_cast<CTnode*>(p)->FirstChild(); f; f = f->next()) {
                    auto* fragment = static_cast<CcsiFragment*>(f);
                    // starts and lengths hold one slot per instance, so a short table fails here
                    // instead of being read past its end.
                    ASSERT_GT(fragment->starts.size(), k);
                    EXPECT_EQ(fragment->starts[k], running);
                    running += fragment->lengths[k];
                }
    }
    EXPECT_EQ(running, static_cast<std::int64_t>(c.text.size()));
    EXPECT_NE(c.text.find("Ann\vLee"), std::string::npos)
        << "a line break in an answer counts one character";
}

TEST(Composition, AnswersCannotBreakTheRtf) {
    Document d(kSource);
    d.set("NAME", AnswerValue::text("{\\b evil} caf\xE9"));
    const ComposedDocument c = d.compose();
    // In the RTF, braces and backslashes in an answer are escaped and a byte above 127 becomes a
    // hex escape. The plain text keeps the answer as typed.
    EXPECT_NE(c.rtf.find("Tenant \\{\\\\b evil\\} caf\\'e9 pays"), std::string::npos) << c.rtf;
    EXPECT_NE(c.text.find("Tenant {\\b evil} caf\xE9 pays"), std::string::npos);
}

// A repeat group under a check box: the check box answers once, at
// instance 0, and every instance of the group follows it.
TEST(Composition, ARepeatGroupUnderACheckBoxShowsEveryInstance) {
    std::string source = kSource;
    // Replaces the 27 characters of "  repeat KIDS\n    text KNAM" with a check box that holds the
    // repeat one level deeper. The next line puts the check box among the first page's
    // 22-character ask line.
    source.replace(source.find("  repeat KIDS\n    text KNAM"), 27,
                   "  checkbox HASK \"Kids\"\n    repeat KIDS\n      text KNAM");
    source.replace(source.find("    ask NAME RENT PETS"), 22, "    ask NAME RENT PETS HASK");
    Document d(source);
    // The text kept current answer by answer follows the check box too,
    // though the check box governs no text of its own.
    DocumentText live(*d.t, d.answers);
    live.ComposeFull();
    // Composes the whole document again and tells the live text that its tables were refilled,
    // then returns the composed text to compare with the live control.
    const auto composedAnew = [&] {
        const std::string text = d.compose().text;
        live.PositionTablesReplaced(); // the composition filled the same tables
        return text;
    };
    for (std::uint16_t k = 0; k < 2; ++k) {
        d.set("KIDS", AnswerValue::word(1), k);
        d.set("KNAM", AnswerValue::text(std::string(1, char('A' + k))), k);
    }
    std::string text = composedAnew();
    EXPECT_EQ(text.find("Child"), std::string::npos) << "off while the check box is";
    EXPECT_EQ(live.control().text(), text);
    d.set("HASK", AnswerValue::word(1));
    text = composedAnew();
    EXPECT_NE(text.find("Child A\r\nChild B\r\n"), std::string::npos) << text;
    EXPECT_EQ(live.control().text(), text);
    d.set("HASK", AnswerValue::word(0));
    text = composedAnew();
    EXPECT_EQ(text.find("Child"), std::string::npos);
    EXPECT_EQ(live.control().text(), text);
}

TEST(Composition, ZeroAsUnderline) {
    Document d(kSource);
    CompositionSettings underline;
    underline.zeroAsUnderline = true;
    // With zeroAsUnderline, an unanswered amount of zero becomes a blank of its field's width, 10
    // underscores. A real amount is still formatted.
    EXPECT_NE(d.compose(underline).text.find("pays $__________."), std::string::npos);
    d.set("RENT", AnswerValue::number(1500));
    EXPECT_NE(d.compose(underline).text.find("pays $1,500.00."), std::string::npos);
}

} // namespace
} // namespace lawcrate
