// The blank worksheet's text: the heading, each screen's question with its
// note and its layout with answer places, wrapping, and the worksheet of
// every bundled template.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/template_compiler.h"
#include "document/worksheet_pages.h"
#include "document/worksheet_tags.h"
#include "document/worksheet_text.h"
#include "interview/screen_reading.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// One page of each kind the worksheet tells apart.
constexpr const char* kCasesSource = R"(title Worksheet Cases
kind 4
font body "Times New Roman" 12
paragraph normal body
fields
  choice
    option YESS "Secured"
    option NOPE "Unsecured"
  checkbox LATE "Charge a late fee"
  checkbox PETS "Pets are allowed"
  text OWNR "Owner:" width 20
  text LONG "Full name:" width 40
  text SHRT "ZIP code:" width 10
  checkbox HKID "There are children"
    repeat KIDS
      text KNAM "Child's name:" width 30
pages
  page CHOS
    ask YESS NOPE
    question Is the loan secured?
  page LONE
    ask LATE
    question Should a late fee be charged?
  page MIXD
    ask PETS OWNR
    question Are pets allowed, and who owns them?
  page WIDE
    ask LONG SHRT
    question What is the name and ZIP code?
  page HASK
    ask HKID
    question Are there children?
  series KIDS
    when HKID
    page KIDN
      ask KNAM
      question What is the child's name?
body
  normal: {OWNR} {LONG} {SHRT}{if YESS} secured{else} unsecured{end}{if LATE} late{end}{if PETS} pets{end}
  repeat KIDS
    normal: {KNAM}
)";

// Keeps the compound file and the template loaded from it side by side; both members are public so
// a test can reach into t and edit its question templates after loading.
struct CompiledTemplate {
    explicit CompiledTemplate(const std::vector<std::uint8_t>& bytes) {
        // The file is opened from the bytes first, and the template is then read from its root.
        file = CompoundFile::fromBytes(bytes);
        t = LoadTemplate(file->root());
    }
    // Compiles the source with no extra options and loads the resulting bytes through the byte
    // constructor, so a test source is loaded the same way a bundled template is.
    explicit CompiledTemplate(const char* source)
        : CompiledTemplate(authoring::CompileTemplate(source, {}).bytes) {}

    // What the compiler would refuse, as a damaged or foreign template has it.
    CIVQTemplate& questionTemplate(const std::string& page) {
        // Returns a mutable reference into the loaded template, so a test can give a screen a
        // question or layout the compiler would not emit; the edit changes only this loaded copy.
        return *t->info().questionTemplates.templates().at(page);
    }

    // The screen that asks page, read as the worksheet reads it.
    StaticScreen screen(const std::string& page) const {
        // Scans screens from index zero upward and returns the first one that reads successfully
        // and whose template name is page.
        for (std::uint32_t next = 0; next < t->info().ruleBase.screenCount(); ++next) {
            auto i = static_cast<std::uint16_t>(next);
            StaticScreen s;
            // found tells whether screen i could be read as a page; screens that cannot are passed
            // over.
            const bool found = ReadScreenStatically(*t, i, s);
            // Copying i back into next means that if the read moves the index, the scan resumes
            // from where it left it.
            next = i;
            if (found && s.templateName == page) return s;
        }
        // A page that no screen asks is recorded as a test failure rather than stopping the test;
        // the empty screen returned then makes the caller's expectations fail as well.
        ADD_FAILURE() << "no screen asks " << page;
        return {};
    }

    std::unique_ptr<CompoundFile> file;
    std::unique_ptr<Template> t;
};

// Joins a screen's question lines and its layout lines into one list, question first, in the order
// the worksheet prints them.
std::vector<std::string> block(const Template& t, const StaticScreen& screen, int width) {
    std::vector<std::string> lines = WorksheetQuestionLines(t, screen, width);
    for (std::string& line : WorksheetLayoutLines(t, screen, width))
        lines.push_back(std::move(line));
    return lines;
}

// Renders lines for a failure message: each line is quoted on its own indented row, and the answer
// circle and box characters are spelled "<o>" and "<#>" so they can be read.
std::string shown(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) {
        s += "\n  \"";
        for (char c : line)
            s += c == kAnswerCircle ? std::string("<o>")
                 : c == kAnswerBox  ? std::string("<#>")
                                    : std::string(1, c);
        s += "\"";
    }
    return s;
}

TEST(WorksheetScreens, EachKindOfScreenPrintsItsNoteAndAnswerPlaces) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // The "\\n" in these strings is a backslash followed by an n, which is the layout's own row
    // break and not a newline character; here the lone check box is given two rows, Yes and No.
    c.questionTemplate("LONE").screenLayout = "@Yes\\n@No";
    // The [H] and [O] formatting tags must not show up in the printed question.
    c.questionTemplate("HASK").questionText = "[H]Are there [O]children?[H]";
    // Three answer places for only two fields, so every row prints the mismatch marker.
    c.questionTemplate("WIDE").screenLayout = "Full name: @\\nZIP code: @\\n@";
    // One-character strings, so the expected lines can splice in the answer marks.
    const std::string circle(1, kAnswerCircle), box(1, kAnswerBox);
    const struct {
        const char* page;
        std::vector<std::string> lines;
    } cases[] = {
        // Two options of one group: one to choose, a circle each.
        {"CHOS",
         {"Is the loan secured?  (Select only one)", "    " + circle + "Secured",
          "    " + circle + "Unsecured"}},
        // A check box alone is offered as a choice between the rows that
        // place it.
        {"LONE",
         {"Should a late fee be charged?  (Select only one)", "    " + circle + " Yes",
          "    " + circle + " No"}},
        // Among other fields it is a box, and every box may be marked.
        {"MIXD",
         {"Are pets allowed, and who owns them?  (Mark all that apply)",
          "    " + box + "Pets are allowed", "    Owner: " + std::string(20, '_')}},
        // Three places for two fields: no row can be trusted.
        {"WIDE",
         {"What is the name and ZIP code?", "    " + std::string(kFieldPlaceMismatch),
          "    " + std::string(kFieldPlaceMismatch), "    " + std::string(kFieldPlaceMismatch)}},
        {"HASK",
         {"Are there children?  (Select only one)", "    " + circle + " There are children"}},
        // A field asked once per child.
        {"KIDN",
         {"What is the child's name?  (Unlimited entries allowed)",
          "    Child's name: " + std::string(25, '_')}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.page);
        // Each screen's block is built at width 72, which is wide enough that none of these lines
        // wraps.
        const std::vector<std::string> lines = block(*c.t, c.screen(k.page), 72);
        EXPECT_EQ(lines, k.lines) << shown(lines);
    }
}

TEST(WorksheetScreens, AnAnswerLineIsTheFieldsWidthUpToTwentyFive) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // The layout is not overridden here, so there is one row per field: the 40-wide field gets 25
    // underscores and the 10-wide field gets its own 10.
    const std::vector<std::string> lines = WorksheetLayoutLines(*c.t, c.screen("WIDE"), 72);
    EXPECT_EQ(lines, (std::vector<std::string>{"    Full name: " + std::string(25, '_'),
                                               "    ZIP code: " + std::string(10, '_')}))
        << shown(lines);
}

// The layout's own marks: "~", "&" and "^" go, an empty row stays an empty
// row, a row of nothing but blanks too, and a screen of one field has it at
// every place (the screen never reads past its fields).
TEST(WorksheetScreens, LayoutMarksGoAndEveryPlaceHasAField) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // The blanks at either end of a row and the marks are dropped. The empty row and the all-blank
    // row each become the four-blank indent alone. Both places in "Again:" get the screen's only
    // field, each printed as 25 underscores because the field is 30 wide.
    c.questionTemplate("KIDN").screenLayout = "  ~Name &of the^ child: @  \\n\\n   \\nAgain: @ @";
    const std::vector<std::string> lines = WorksheetLayoutLines(*c.t, c.screen("KIDN"), 72);
    const std::string blank(25, '_');
    EXPECT_EQ(lines, (std::vector<std::string>{"    Name of the child: " + blank, "    ", "    ",
                                               "    Again: " + blank + " " + blank}))
        << shown(lines);
}

// Layout rows wrap behind six blanks; a long question wraps flush left.
TEST(WorksheetScreens, LongQuestionsAndRowsWrapToTheLineWidth) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // At width 24 a row breaks at its last blank that fits, and the rest continues behind six
    // blanks. "Owner:" and its 20 underscores do not fit on one line together, so the underscores
    // move to the next line.
    c.questionTemplate("MIXD").screenLayout = "@Pets of every kind are allowed\\nOwner: @";
    // The question, with its note, breaks at blanks as well, but its continuation lines have no
    // indent.
    const std::vector<std::string> lines = block(*c.t, c.screen("MIXD"), 24);
    const std::string box(1, kAnswerBox);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Are pets allowed, and", "who owns them?  (Mark", "all that apply)",
                         "    " + box + "Pets of every kind", "      are allowed",
                         "    Owner:", "      " + std::string(20, '_')}))
        << shown(lines);
}

TEST(WorksheetScreens, ControlCharactersOfATemplateAreNotAnswerPlaces) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // A tab, a newline and a vertical tab in the question each print as one blank; that is why
    // three blanks come before the note instead of two. The tab in the layout also becomes a
    // single blank.
    c.questionTemplate("KIDN").questionText = "Name\tthe\nchild.\v";
    c.questionTemplate("KIDN").screenLayout = "Na\tme: @";
    const std::vector<std::string> lines = block(*c.t, c.screen("KIDN"), 72);
    EXPECT_EQ(lines, (std::vector<std::string>{"Name the child.   (Unlimited entries allowed)",
                                               "    Na me: " + std::string(25, '_')}))
        << shown(lines);
}

TEST(WorksheetHeading, TitleNoticesAndWarningComeFirst) {
    CompiledTemplate c(kCasesSource);
    ASSERT_TRUE(c.t);
    // At width 1000 every heading paragraph stays on one line, as the expected text shows.
    const Worksheet w = BuildWorksheet(*c.t, 1000);
    // The heading is nine lines: the title, two paragraphs and the warning, each followed by a " "
    // separator line, plus one more separator at the end.
    ASSERT_GE(w.lines.size(), 9u);
    const std::vector<std::string> heading(w.lines.begin(), w.lines.begin() + 9);
    EXPECT_EQ(heading,
              (std::vector<std::string>{
                  "Worksheet Cases  -  Interview Questions", " ",
                  "The following pages contain a worksheet with all of the possible questions "
                  "for this document.  The worksheet allows you to gather the information you "
                  "will need to create a document at your leisure.",
                  " ", "** THIS WORKSHEET CANNOT BE USED AS A LEGALLY BINDING DOCUMENT. ** ", " ",
                  "When you enter your information into the program, you may find that the "
                  "Interview will not ask some of the questions that appear on this worksheet.  "
                  "The Interview will automatically skip the questions that do not apply to you "
                  "based on the information you have entered earlier in the document.  Follow "
                  "the instructions at the end of the Interview to ensure that you have properly "
                  "completed the document.",
                  " ", " "}));
    EXPECT_EQ(w.title, "Worksheet Cases");
    // Then one block per screen, each ending in a separator; the series'
    // own screen is passed over.
    EXPECT_EQ(std::count(w.lines.begin() + 9, w.lines.end(), std::string(" ")), 6);
    // The first block starts on the line right after the heading.
    EXPECT_EQ(w.lines[9], "Is the loan secured?  (Select only one)");
}

// One wrapping case: the text, the line width, whether continuation lines go behind six blanks,
// and the lines expected.
struct WrapCase {
    const char* what;
    std::string text;
    int width;
    bool indent;
    std::vector<std::string> lines;
};

TEST(WorksheetWrapping, BreaksAtBlanksAndKeepsLongWordsWhole) {
    // Worked example: "aaa bbbb cc" does not fit in width 6, so it breaks at the blank after
    // "aaa". The rest, "bbbb cc", is 7 characters, so it breaks again, giving three lines. A word
    // with no blank inside the width stays whole, and a width below one wraps as if it were one.
    const WrapCase cases[] = {
        {"fits", "a short line", 12, false, {"a short line"}},
        {"a blank just past the width", "aaaa bbbb", 4, false, {"aaaa", "bbbb"}},
        {"the last blank within the width", "aaa bbbb cc", 6, false, {"aaa", "bbbb", "cc"}},
        {"continuation behind six blanks",
         "    Name of the person: ____",
         16,
         true,
         {"    Name of the", "      person:", "      ____"}},
        {"a word longer than the line stays whole with what follows",
         "Supercalifragilistic is long",
         10,
         false,
         {"Supercalifragilistic is long"}},
        {"the prefix's blanks are no place to break",
         "aaaa Supercalifragilistic more",
         8,
         true,
         {"aaaa", "      Supercalifragilistic more"}},
        {"a blank at the width inside the prefix", "aa bb cc", 3, true, {"aa", "      bb cc"}},
        {"trailing blanks make no empty line", "aaaa   ", 4, false, {"aaaa"}},
        {"width zero counts as one", "a b c", 0, false, {"a", "b", "c"}},
        {"negative width counts as one", "a b", -40, true, {"a", "      b"}},
        {"nothing but blanks", "          ", 3, true, {"   "}},
        {"empty", "", 5, false, {""}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrapWorksheetText(c.text, c.width, c.indent), c.lines);
    }
}

// Removes only space characters, so the wrapped lines joined together can be compared with the
// original text however many blanks the wrapping added or dropped; tabs are kept.
std::string nonBlank(const std::string& s) {
    std::string out;
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

// Damaged texts and tiny widths finish, and no text is lost or made up.
TEST(WorksheetWrapping, DamagedTextsAtTinyWidthsFinishAndKeepEveryCharacter) {
    // Runs of blanks, blanks at either end, a tab, and words far wider than any width tried.
    const std::string texts[] = {
        "      ",
        " a",
        "a ",
        "  a  b  ",
        "      x      y",
        std::string(300, ' ') + "z",
        "a" + std::string(50, ' ') + "b",
        "    \t Yes",
        "word " + std::string(40, 'w'),
        std::string(1000, 'x'),
    };
    // Every text is tried at every width, including negative widths and zero, both with and
    // without the indent.
    for (const std::string& text : texts)
        for (int width : {-7, 0, 1, 2, 5, 6, 7, 11})
            for (bool indent : {false, true}) {
                SCOPED_TRACE("width " + std::to_string(width) + " indent " +
                             std::to_string(indent) + " text \"" + text + "\"");
                const std::vector<std::string> lines = WrapWorksheetText(text, width, indent);
                // Even a text made only of blanks gives at least one line.
                ASSERT_FALSE(lines.empty());
                // At most one line per character plus one, so a wrap that kept adding lines fails
                // here instead of running on.
                ASSERT_LE(lines.size(), text.size() + 1);
                std::string joined;
                for (const std::string& line : lines)
                    joined += line;
                // Once blanks are ignored, the joined lines must equal the text: nothing dropped,
                // reordered or invented.
                EXPECT_EQ(nonBlank(joined), nonBlank(text));
            }
}

// Every question of every bundled template is on its worksheet, with its
// formatting tags taken out and nothing of a tag left anywhere.
TEST(WorksheetOfBundledTemplates, ShowsEveryQuestionOfTheTemplate) {
    // LAWCRATE_SOURCE_DIR is supplied by the build; every ".lct" file in its templates folder is
    // tested, by its name without the extension.
    const std::filesystem::path folder = std::filesystem::path(LAWCRATE_SOURCE_DIR) / "templates";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".lct") names.push_back(entry.path().stem().string());
    ASSERT_FALSE(names.empty());
    // Collapses each run of blanks, newlines and form feeds into one space and drops any at the
    // start, so the wrapped worksheet and an unwrapped question can be compared word by word; for
    // example "a\n\n b" becomes "a b".
    const auto words = [](const std::string& s) {
        std::string out;
        for (char ch : s) {
            const bool space = ch == ' ' || ch == '\n' || ch == '\f';
            if (!space)
                out += ch;
            else if (!out.empty() && out.back() != ' ')
                out += ' ';
        }
        return out;
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CompiledTemplate c(testing::bundledTemplateBytes(name));
        ASSERT_TRUE(c.t);
        const std::string text =
            words(WorksheetPlainText(BuildWorksheet(*c.t, 60), kPlainTextPage));
        int questions = 0;
        // Every question template must be asked by some screen; otherwise c.screen records a
        // failure.
        for (const auto& [code, questionTemplate] : c.t->info().questionTemplates.templates()) {
            SCOPED_TRACE(code);
            const StaticScreen screen = c.screen(code);
            WorksheetTagStripper tags;
            std::string shown = screen.questionText;
            // "[DIALOG]" is eight characters long, so the erase keeps only the text that follows
            // the marker.
            if (const std::size_t marker = shown.find("[DIALOG]"); marker != std::string::npos)
                shown.erase(0, marker + 8); // an information page shows what follows
            // The question as the worksheet should print it, with its tags stripped and its blanks
            // collapsed; it may appear anywhere in the worksheet text.
            const std::string question = words(tags.strip(shown));
            EXPECT_NE(text.find(question), std::string::npos) << question;
            ++questions;
        }
        EXPECT_GT(questions, 0) << "the worksheet shows the template's questions";
        // No piece of a tag, and no tab or vertical tab, may remain anywhere in the worksheet.
        for (const char* tag : {"[L]", "[/L]", "[!", "[DIALOG]", "\t", "\v"})
            EXPECT_EQ(text.find(tag), std::string::npos) << tag;
    }
}

} // namespace
} // namespace lawcrate
