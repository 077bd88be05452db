// How a page's screen layout becomes rows of labels and controls.

#include <gtest/gtest.h>

#include "app/page_layout.h"
#include "app/page_model.h"
#include "authoring/template_compiler.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "support/recording_notifier.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// Loads the bundled PMNOTE template from its bytes and starts a new document's answers for it. The
// members are filled in order: the template comes from the file's root and the answers come from
// the template. Destruction runs in reverse, so the answers go before the template and the
// template before the file.
struct PmnoteFixture {
    PmnoteFixture() {
        const auto& bytes = testing::bundledTemplateBytes("PMNOTE");
        file = CompoundFile::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        answers = std::make_unique<testing::NewDocumentAnswers>(*t);
    }
    std::unique_ptr<CompoundFile> file;
    std::unique_ptr<Template> t;
    std::unique_ptr<testing::NewDocumentAnswers> answers;
};

// Short names for control types in the compact arrangement strings; "?" covers any value outside
// the listed enumerators.
const char* typeName(EntryControlType type) {
    switch (type) {
    case EntryControlType::None:
        return "None";
    case EntryControlType::TextBox:
        return "Text";
    case EntryControlType::MultiLineBox:
        return "Lines";
    case EntryControlType::MaskedBox:
        return "Masked";
    case EntryControlType::DateBox:
        return "Date";
    case EntryControlType::NumberBox:
        return "Number";
    case EntryControlType::PickListFree:
        return "List";
    case EntryControlType::PickListOnly:
        return "ListOnly";
    case EntryControlType::AddressList:
        return "Address";
    case EntryControlType::RadioButton:
        return "Radio";
    case EntryControlType::CheckBox:
        return "Check";
    case EntryControlType::CheckListBox:
        return "CheckList";
    }
    return "?";
}

// An arrangement written compactly: rows split by " | ", cells by ", ";
// "*" marks a label in the column, "$" a control with a dollar sign, "+n"
// an indent, "^n" empty rows before a row.
std::string describe(const PageArrangement& a) {
    std::string out;
    for (const PageRow& row : a.rows) {
        if (!out.empty()) out += " | ";
        // Blank rows before a row are written as ^n only when there are any.
        if (row.emptyRowsBefore) out += "^" + std::to_string(row.emptyRowsBefore) + " ";
        bool first = true;
        for (const PageCell& cell : row.cells) {
            if (!first) out += ", ";
            first = false;
            if (cell.indent) out += "+" + std::to_string(cell.indent) + " ";
            switch (cell.kind) {
            case PageCell::Kind::Label:
                out += (cell.inLabelColumn ? "*" : "") + cell.text;
                break;
            case PageCell::Kind::Control:
                // A control cell names its pool index, plus the type and money flag the
                // arrangement holds at that index. A label attached to the control, as for check
                // boxes and options, goes in parentheses.
                out += std::to_string(cell.control) + ":" + typeName(a.controlTypes[cell.control]);
                if (a.money[cell.control]) out += "$";
                if (!cell.text.empty()) out += "(" + cell.text + ")";
                break;
            case PageCell::Kind::CheckList:
                out += "[";
                for (std::size_t i = 0; i < cell.items.size(); ++i)
                    out += (i ? "," : "") + std::to_string(cell.items[i]) + ":" + cell.itemTexts[i];
                out += "]";
                break;
            }
        }
    }
    return out;
}

// A field cut down to what the layout cases need, namely its kind and flag bits, later copied into
// a CcsiEntryField.
struct FieldShape {
    FieldKind kind;
    std::uint16_t flags = 0;
};

// what names the trace, layout is the raw screen layout text, and arranged is the expected
// describe() output.
struct LayoutCase {
    const char* what;
    const char* layout;
    std::vector<FieldShape> fields;
    const char* arranged;
};

// The cases show how layout marks arrange. @ places the next field, \n starts a row, and $@ or the
// field's Money flag adds the dollar sign. & anywhere drops the label column, and a run of ~
// becomes an indent of its length. Extra @ places keep their labels without controls, and extra
// fields get rows of their own. A single label on the page gets no column, and a heading row stays
// out of it.
TEST(PageLayout, LayoutsBecomeRowsOfLabelsAndControls) {
    using K = FieldKind;
    const std::vector<LayoutCase> cases = {
        {"two rows share the label column",
         "Name: @\\nStreet: @",
         {{K::Text}, {K::Text}},
         "*Name:, 0:Text | *Street:, 1:Text"},
        {"& anywhere sizes every label to its text",
         "Name: @\\nStreet: &@",
         {{K::Text}, {K::Text}},
         "Name:, 0:Text | Street:, 1:Text"},
        {"one label on the page has no column", "Amount: $@", {{K::Number}}, "Amount:, 0:Number$"},
        {"the field's own money flag shows the dollar sign too",
         "Fee: @",
         {{K::Number, CcsiField::Money}},
         "Fee:, 0:Number$"},
        {"one check box takes the label after it",
         "@Charge a fee\\nFee: $@\\nDays: @",
         {{K::CheckBox}, {K::Number}, {K::Number}},
         "0:Check(Charge a fee) | *Fee:, 1:Number$ | *Days:, 2:Number"},
        {"several check boxes make one check list",
         "@Cash\\n@Check\\n@Card",
         {{K::CheckBox}, {K::CheckBox}, {K::CheckBox}},
         "[0:Cash,1:Check,2:Card]"},
        {"options take their labels",
         "@Yes\\n@No",
         {{K::Choice}, {K::Choice}},
         "0:Radio(Yes) | 1:Radio(No)"},
        {"kind 11 after a date is a second date box",
         "From @ ^to @",
         {{K::Date}, {K::TextLikePrevious}},
         "*From, 0:Date, to, 1:Date"},
        {"kind 11 first on a page is a text box",
         "Note: @",
         {{K::TextLikePrevious}},
         "Note:, 0:Text"},
        {"kind 11 after an option is a text box",
         "@Other ^@",
         {{K::Choice}, {K::TextLikePrevious}},
         "0:Radio(Other), 1:Text"},
        {"masked, list and multi-line kinds",
         "Phone: @\\nState: @\\nNotes: @",
         {{K::Telephone}, {K::PickList, CcsiField::ListOnly}, {K::Text, CcsiField::MultiLine}},
         "*Phone:, 0:Masked | *State:, 1:ListOnly | *Notes:, 2:Lines"},
        {"a heading row stays out of the column",
         "Your bank\\nName: @\\nBranch: @",
         {{K::Text}, {K::Text}},
         "Your bank | *Name:, 0:Text | *Branch:, 1:Text"},
        {"blank rows are counted",
         "A: @\\n\\n\\nB: @",
         {{K::Text}, {K::Text}},
         "*A:, 0:Text | ^2 *B:, 1:Text"},
        {"a ~ label is an indent", "A: @ ~~~~ @", {{K::Text}, {K::Text}}, "A:, 0:Text, +4 1:Text"},
        {"more places than fields: the excess is ignored",
         "A: @\\nB: @\\nC: @",
         {{K::Text}, {K::Text}},
         "*A:, 0:Text | *B:, 1:Text | *C:"},
        {"fewer places than fields: the rest get rows",
         "A: @",
         {{K::Text}, {K::Date}},
         "A:, 0:Text | 1:Date"},
        {"an empty layout still shows the fields", "", {{K::Text}}, "0:Text"},
        {"% and stray backslashes are not shown",
         "Rate %\\x: @",
         {{K::Percentage}},
         "Rate x:, 0:Number"},
    };
    // One fixture serves every row; these layouts hold no answer references, so the shared answers
    // never change what a row shows.
    PmnoteFixture f;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<CcsiEntryField>> owned;
        std::vector<const CcsiField*> fields;
        // Each shape becomes an entry field kept alive by owned. fields holds raw pointers to
        // them, so owned must outlive the ArrangePage call.
        for (const FieldShape& shape : c.fields) {
            owned.push_back(std::make_unique<CcsiEntryField>());
            // The kind is stored as its raw 16-bit number.
            owned.back()->kind = static_cast<std::uint16_t>(shape.kind);
            owned.back()->flags = shape.flags;
            fields.push_back(owned.back().get());
        }
        const ScreenLayout layout = ParseScreenLayout(c.layout, *f.t, f.answers->answers);
        EXPECT_EQ(describe(ArrangePage(layout, fields)), c.arranged);
    }
}

// Twelve placed lines yield only nine controls. Fields 9 to 11 are listed in leftOff and get the
// type None, so a page's control pool holds nine.
TEST(PageLayout, APageShowsAsManyControlsAsItsPoolHoldsAndNoMore) {
    PmnoteFixture f;
    std::string layout;
    std::vector<std::unique_ptr<CcsiEntryField>> owned;
    std::vector<const CcsiField*> fields;
    for (int i = 0; i < 12; ++i) {
        // In this C++ string \\n is a backslash followed by n, the same row break the layout texts
        // above use.
        layout += "Line: @\\n";
        owned.push_back(std::make_unique<CcsiEntryField>());
        fields.push_back(owned.back().get());
    }
    const PageArrangement a =
        ArrangePage(ParseScreenLayout(layout, *f.t, f.answers->answers), fields);
    EXPECT_EQ(a.leftOff, (std::vector<std::size_t>{9, 10, 11}));
    EXPECT_EQ(a.controlTypes[8], EntryControlType::TextBox);
    EXPECT_EQ(a.controlTypes[9], EntryControlType::None);
}

// With a colon the reference shows the answer's first word, so "John Smith" gives "John"; with a
// slash it shows the whole answer. With no answer, the text after the mark shows. An unclosed
// reference takes the rest of the layout, and a bare "[!" leaves only the text before it.
TEST(PageLayout, AnswerReferencesInLayoutsShowTheAnswerOrTheDefault) {
    struct Case {
        const char* layout;
        const char* answer; // the borrower's name, or none
        const char* label;
    };
    const std::vector<Case> cases = {
        {"[!FBNAM:the borrower]'s phone: @", "John Smith", "John's phone:"},
        {"[!FBNAM:the borrower]'s phone: @", "", "the borrower's phone:"},
        {"[!XBNAM/the borrower] signs: @", "John Smith", "John Smith signs:"},
        {"[!XBNAM/the borrower] signs: @", "", "the borrower signs:"},
        // Damaged: a reference that never closes takes the rest of the layout.
        {"Name [!FBNAM:nobody", "", "Name nobody"},
        {"Name [!", "", "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A fresh fixture per row, so an answer set in one row cannot leak into the next.
        PmnoteFixture f;
        // An empty answer string leaves BNAM unanswered so the default text shows.
        if (*c.answer)
            f.answers->answers.SetAnswer(AnswerValue::text(c.answer),
                                         *f.t->FindFieldByToken(makeToken("BNAM")), 0, false);
        const ScreenLayout layout = ParseScreenLayout(c.layout, *f.t, f.answers->answers);
        ASSERT_FALSE(layout.items.empty());
        EXPECT_EQ(layout.items.front().text, c.label);
    }
}

// A field placed with "$@" keeps its dollar sign on later pages that place it
// without one, for as long as the document is open. (Page TWOS's layout has
// no "$@"; the model shows whatever fields a page gives it.)
TEST(PageLayout, TheMoneyMarkStaysWithTheFieldWhileTheDocumentIsOpen) {
    // A two-field template compiled from source: FEES is placed with $@ on page ONES, while page
    // TWOS has no layout line.
    const char* source = R"(title Fee
kind 4
font body "Times New Roman" 12
paragraph normal body
fields
  number FEES "Fee:" decimals 2 width 10
  text NAME "Name:" width 20
pages
  page ONES
    ask FEES
    question What is the fee?
    layout Fee: $@
  page TWOS
    ask NAME
    question Who pays it?
body
  normal: {NAME} pays {FEES}.
)";
    // The compiled bytes go through the same compound-file and loading path as the bundled
    // templates.
    authoring::CompileResult compiled = authoring::CompileTemplate(source, {});
    ASSERT_TRUE(compiled.ok()) << compiled.message;
    auto file = CompoundFile::fromBytes(compiled.bytes);
    std::unique_ptr<Template> t = LoadTemplate(file->root());
    testing::NewDocumentAnswers answers(*t);
    testing::RecordingNotifier notifier;
    PageModel model(*t, answers.answers, notifier);
    const CcsiField* fee = t->FindFieldByToken(makeToken("FEES"));
    ASSERT_TRUE(fee);

    // FEES is handed to the model on TWOS as well, so only the money mark differs between the
    // pages. The order matters: the mark is off before ONES is shown and stays on after returning
    // to TWOS.
    model.showPage({"TWOS", {fee}, 0, false});
    EXPECT_FALSE(model.showsDollarSign(0)) << "not yet placed with $@";
    model.showPage({"ONES", {fee}, 0, false});
    EXPECT_TRUE(model.showsDollarSign(0));
    // Returning to TWOS keeps the dollar sign because the model remembers the mark per field for
    // the document, not per page.
    model.showPage({"TWOS", {fee}, 0, false});
    EXPECT_TRUE(model.showsDollarSign(0));
}

} // namespace
} // namespace lawcrate
