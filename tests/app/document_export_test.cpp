// Export as a user meets it: every file starts with the disclaimer, the
// document in the program is untouched however the export ends, the preview's
// colours stay out of the file, the lines of a text with line breaks are the
// lines the view shows, and a Word file made by the word processor reads
// back as our own text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>

#include "answers/document_answers.h"
#include "app/document_export.h"
#include "app/send_document.h"
#include "document/document_printing.h"
#include "document/document_text.h"
#include "logic/logic_machine.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "support/olefile.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Loads the bundled SINGEL will from memory and composes its full text. Members are declared in
// the order they are built, so the text and machine are destroyed before the answers and template
// they were made from.
class ExportedWill : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& bytes = testing::bundledTemplateBytes("SINGEL");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t_ = LoadTemplate(file->root());
        document_ = std::make_unique<testing::NewDocumentAnswers>(*t_);
        machine_ = std::make_unique<LogicMachine>(*t_, document_->answers);
        text_ = std::make_unique<DocumentText>(*t_, document_->answers);
        text_->ComposeFull();
        folder_ = fs::path(::testing::TempDir()) / ("export-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Each disclaimer paragraph followed by a blank line, the exact start expected of a plain-text
    // export.
    std::string disclaimerText() const {
        std::string out;
        for (const std::string& p : DisclaimerParagraphs())
            out += p + "\n\n";
        return out;
    }

    std::unique_ptr<Template> t_;
    std::unique_ptr<testing::NewDocumentAnswers> document_;
    std::unique_ptr<LogicMachine> machine_;
    std::unique_ptr<DocumentText> text_;
    fs::path folder_;
};

TEST_F(ExportedWill, StartsWithTheDisclaimerAndLeavesTheDocumentAsItWas) {
    // Preview colouring is turned on and the modified flag cleared, so the before-snapshot holds
    // both colours and a clean state.
    text_->RecolourForPreview(true);
    text_->control().setModified(false);
    const std::string before = text_->control().toRtf();
    // A default OfficeConverter names no program; the RTF and text formats never need one.
    const OfficeConverter none;

    const fs::path rtf = folder_ / "will.rtf", txt = folder_ / "will.txt";
    ASSERT_TRUE(ExportToFile(*text_, {}, rtf.string(), ExportFormat::Rtf, none).written);
    ASSERT_TRUE(ExportToFile(*text_, {}, txt.string(), ExportFormat::Text, none).written);
    // A file that cannot be written fails, and changes nothing either.
    const ExportOutcome failed = ExportToFile(*text_, {}, (folder_ / "no/such/folder.rtf").string(),
                                              ExportFormat::Rtf, none);
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.error.empty());

    // Checked after all three exports, the failed one included, so no path through export may
    // leave the document recoloured or marked modified.
    EXPECT_EQ(text_->control().toRtf(), before) << "text and colours unchanged";
    EXPECT_FALSE(text_->control().modified());
    EXPECT_TRUE(text_->previewColouring());

    const std::string exported = testing::readFile(rtf);
    const std::size_t first = exported.find("DOCUMENT DISCLAIMER COVER PAGE");
    ASSERT_NE(first, std::string::npos);
    // The disclaimer's title must come before the first paragraph end, so it is the very first
    // paragraph.
    EXPECT_LT(first, exported.find("\\par\n")) << "the first paragraph";
    EXPECT_EQ(exported.find("\\cf"), std::string::npos) << "no colour: black text";
    EXPECT_NE(before.find("\\cf"), std::string::npos) << "the preview itself is coloured";

    const std::string text = testing::readFile(txt);
    EXPECT_EQ(text.substr(0, disclaimerText().size()), disclaimerText());
    EXPECT_NE(text.find("LAST WILL AND TESTAMENT"), std::string::npos);
}

TEST_F(ExportedWill, TextWithLineBreaksWritesEachShownLineWhole) {
    // The narrow set doubles two of the four margins, from 1440 to 2880, which gives shorter shown
    // lines.
    const Margins wide{1440, 1440, 1440, 1440}, narrow{2880, 1440, 2880, 1440};
    const std::unique_ptr<RichTextDocument> copy = ExportCopy(*text_);
    const std::string plain = PlainTextForExport(copy->text());
    for (const Margins& margins : {wide, narrow}) {
        const std::string lines = ExportedBytes(*copy, ExportFormat::TextWithLineBreaks, margins);
        // Joining the lines gives the text back: no character is lost at a
        // line's end, and the shown lines follow the width.
        std::string joined, line;
        std::size_t count = 0, longest = 0;
        // Any text after the last newline is not counted or joined.
        for (char c : lines) {
            if (c != '\n') {
                line += c;
                continue;
            }
            ++count;
            longest = std::max(longest, line.size());
            joined += line;
            line.clear();
        }
        std::string expected;
        for (char c : plain)
            if (c != '\n') expected += c;
        EXPECT_EQ(joined, expected);
        // More lines than paragraph breaks shows that long paragraphs were wrapped, not just
        // copied.
        EXPECT_GT(count, static_cast<std::size_t>(std::count(plain.begin(), plain.end(), '\n')))
            << "long paragraphs are split";
        if (&margins == &narrow) {
            EXPECT_LT(longest, 80u);
        }
    }
    // GT against size minus 1 means the narrow output is at least as long as the wide one, because
    // wrapping only adds breaks.
    EXPECT_GT(ExportedBytes(*copy, ExportFormat::TextWithLineBreaks, narrow).size(),
              ExportedBytes(*copy, ExportFormat::TextWithLineBreaks, wide).size() - 1);
}

TEST_F(ExportedWill, WordWithoutAWordProcessorIsWrittenAsRtf) {
    OfficeConverter none;
    const fs::path doc = folder_ / "will.doc";
    const ExportOutcome outcome = ExportToFile(*text_, {}, doc.string(), ExportFormat::Word, none);
    EXPECT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.wroteRtf);
    // rfind with position 0 tests only whether the file starts with the RTF header.
    EXPECT_EQ(testing::readFile(doc).rfind("{\\rtf1", 0), 0u);

    // An executable that doesn't exist must fail with a readable reason and leave no partial .docx
    // behind.
    OfficeConverter missing;
    missing.program = (folder_ / "no-such-program").string();
    const ExportOutcome failed =
        ExportToFile(*text_, {}, (folder_ / "x.docx").string(), ExportFormat::Word, missing);
    EXPECT_FALSE(failed.written);
    EXPECT_NE(failed.error.find("could not be started"), std::string::npos) << failed.error;
    EXPECT_FALSE(fs::exists(folder_ / "x.docx"));
}

// The word processor spells runs of blanks its own way; the words and lines
// must be ours.
std::string normalised(std::string text) {
    // Strips the leading marker bytes and carriage returns. It folds runs of the blanks the
    // pattern lists into one space and trims trailing newlines and spaces, so only words and line
    // order are compared.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    text = std::regex_replace(text, std::regex("\r"), "");
    text = std::regex_replace(text, std::regex("(\xE2\x80\x86| )+"), " ");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST_F(ExportedWill, AWordFileReadsBackAsOurText) {
    OfficeConverter converter;
    converter.program = FindOfficeProgram();
    if (converter.program.empty()) GTEST_SKIP() << "no word processor (soffice) installed";
    const fs::path docx = folder_ / "will.docx", txt = folder_ / "will.txt";
    const ExportOutcome outcome =
        ExportToFile(*text_, {}, docx.string(), ExportFormat::Word, converter);
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_FALSE(outcome.wroteRtf);
    // A .docx is a zip package, whose bytes start with "PK".
    EXPECT_EQ(testing::readFile(docx).rfind("PK", 0), 0u) << "a zip package";
    ASSERT_TRUE(ExportToFile(*text_, {}, txt.string(), ExportFormat::Text, converter).written);

    // The converted copy goes to the "back" folder, so it does not overwrite our own will.txt.
    // HOME points at the temporary folder to keep the word processor's profile there, and timeout
    // caps the run at 180 seconds.
    const std::string command = "cd '" + folder_.string() + "' && HOME='" + folder_.string() +
                                "' timeout 180 soffice --headless --convert-to "
                                "'txt:Text (encoded):UTF8' --outdir back will.docx 2>&1";
    int status = 0;
    const std::string log = testing::RunAndCapture(command, &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(normalised(testing::readFile(folder_ / "back" / "will.txt")),
              normalised(testing::readFile(txt)));
}

TEST(SendDocument, NamesTheAttachmentSafelyFromTheTitle) {
    // Path separators and control characters are removed. ".." and the empty title become
    // "Document", and leading blanks and dots are stripped. A single high byte comes out as its
    // two-byte UTF-8 form, and a 300-character title is cut to 100.
    const struct {
        std::string title, name;
    } cases[] = {
        {"Will of Ann", "Will of Ann"},
        {"../../etc/passwd", "etcpasswd"},
        {"a/b\\c", "abc"},
        {"..", "Document"},
        {"", "Document"},
        {" .hidden", "hidden"},
        {"tab\there\x01", "tabhere"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {std::string(300, 'x'), std::string(100, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.title), c.name) << c.title;
}

} // namespace
} // namespace lawcrate
