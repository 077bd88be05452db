// The rule base's text form: what the disassembler shows, what the assembler
// builds, and that each undoes the other.

#include <gtest/gtest.h>

#include "logic/logic_assembler.h"
#include "logic/logic_machine.h"
#include "support/new_document_answers.h"
#include "support/template_builder.h"
#include "template/rule_base_check.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

using testing::TemplateBuilder;

// AMNT 0; the repeat group GRUP 1 with PRIC 2, RATE 3, TOTL 4, BORN 5,
// AGES 6; a field with an unprintable token 7; WHEN 8.
std::unique_ptr<Template> fieldsTemplate() {
    // Fields are added in the order the comment above numbers them; each group member is created
    // under a placeholder token, then given its real token and marked repeating.
    TemplateBuilder b;
    b.addEntryField(nullptr, "AMNT", FieldKind::Number);
    CcsiControlField* group = b.addControlField(nullptr, "GRUP", FieldKind::RepeatGroup);
    for (auto [token, kind] : {std::pair{"PRIC", FieldKind::Number},
                               {"RATE", FieldKind::Percentage},
                               {"TOTL", FieldKind::Number},
                               {"BORN", FieldKind::Date},
                               {"AGES", FieldKind::Text}}) {
        CcsiEntryField* f = b.addEntryField(group, "XXXX", kind);
        f->fieldToken.value = tokenFromText(token);
        f->repeating = 1;
    }
    // This token holds a space and a control byte, so the disassembler writes it quoted and
    // escaped, as the PUSHF 7 line of kEveryForm shows.
    b.addEntryField(nullptr, "A B\x01", FieldKind::Text);
    b.addEntryField(nullptr, "WHEN", FieldKind::Date);
    return std::make_unique<Template>(b.release());
}

// A failed assembly records a test failure naming the line and message, but the rule base that
// came back is still returned and the test goes on.
AssembledRuleBase assemble(std::string_view text, const Template& t) {
    AssembleResult r = AssembleRuleBase(text, t);
    EXPECT_TRUE(r.ok()) << "line " << r.line << ": " << r.error;
    return r.ruleBase;
}

// Puts the image and its node, rule and screen counts into the template's rule base, where
// CheckRuleBase and DisassembleRuleBase read them.
void install(Template& t, const AssembledRuleBase& a) {
    t.info().ruleBase.set(a.image, a.nodes, a.rules, a.screens);
}

// Every operand form, every spelling the disassembler has.
constexpr std::string_view kEveryForm = R"asm(nodes 3 rules 2 screens 1
node 0 state 0 dependents 0 2
node 1 state 4 dependents 1
node 2 state 0 dependents
rule 0 inputs 0 outputs 1
  0000  PUSHF 2 PRIC
  0003  PUSHF 3 RATE
  0006  MUL 4 TOTL
  0010  END
rule 1 unused 7 inputs 1 outputs 2
  0000  PUSHF 8 WHEN
  0003  PUSHF 5 BORN
  0006  AGE 6 AGES pad 255
  0010  END
screen 2 inputs outputs 0 1 2
  0000  PUSHS "Say \"hi\" \\ caf\xE9\x0A"
  0018  PUSHN "12.50"
  0025  PUSHW 65535
  0028  PUSHF 7 "A B\x01"
  0031  PUSHF 0 AMNT
  0034  MUL
  0035  SKIPIF
  0036  GOTO 0050
  0039  SKIP 2
  0042  DATA 4 99
  0044  SET.61
  0045  STYLE.204
  0046  STYLE
  0047  BYTE 7
  0048  TONUM.110
  0049  PAGE
  0050  END
)asm";

TEST(LogicAssembler, TextRoundTripsThroughBytes) {
    auto t = fieldsTemplate();
    AssembledRuleBase a = assemble(kEveryForm, *t);
    EXPECT_EQ(a.nodes, 3);
    EXPECT_EQ(a.rules, 2);
    EXPECT_EQ(a.screens, 1);
    install(*t, a);
    // The checker must find nothing wrong, and the disassembly must equal the source text exactly,
    // so kEveryForm is written in the disassembler's own spelling.
    EXPECT_EQ(CheckRuleBase(*t), std::nullopt);
    EXPECT_EQ(DisassembleRuleBase(*t), kEveryForm);

    // The element-wise MUL carries its unread byte and target, AGE its pad.
    const std::vector<std::uint8_t>& image = a.image;
    // Nodes take 6 bytes each, so rule 0's 12-byte entry starts at 3 * 6 = 18 and rule 1's at 30;
    // the word 2 bytes into an entry is the offset of its program.
    std::size_t rule0 = image[18 + 2] | image[18 + 3] << 8;
    // Six bytes into rule 0's program, MUL keeps its unread byte 0 and target word 4 (TOTL); in
    // rule 1, AGE keeps its pad 255 and target word 6 (AGES).
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + rule0 + 6, image.begin() + rule0 + 11),
              (std::vector<std::uint8_t>{12, 0, 4, 0, 6}));
    std::size_t rule1 = image[30 + 2] | image[30 + 3] << 8;
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + rule1 + 6, image.begin() + rule1 + 10),
              (std::vector<std::uint8_t>{101, 255, 6, 0}));
}

// The bytes a SKIP jumps over are data, never run: here they would push a
// field that does not exist. The template loads, its program disassembles
// with the data as data, and it runs past them.
TEST(LogicAssembler, AProgramThatSkipsOverDataLoadsDisassemblesAndRuns) {
    constexpr std::string_view kSkipsData = R"asm(nodes 1 rules 1 screens 0
node 0 state 0 dependents 0
rule 0 inputs outputs 0
  0000  PUSHW 7
  0003  SKIP 3
  0006  DATA 4 99 99
  0009  PUSHF 0 AMNT
  0012  SET
  0013  END
)asm";
    auto built = fieldsTemplate();
    install(*built, assemble(kSkipsData, *built));
    // Storing and reloading through an in-memory compound file passes the image, data bytes
    // included, through the loader before it is disassembled and run.
    auto file = CompoundFile::createInMemory();
    StoreTemplate(built->info(), file->root());
    std::unique_ptr<Template> t = LoadTemplate(file->root());
    ASSERT_TRUE(t);
    EXPECT_EQ(DisassembleRuleBase(*t), kSkipsData);

    testing::NewDocumentAnswers document(*t);
    LogicMachine machine(*t, document.answers);
    // The SKIP leaves PUSHW 7, PUSHF 0 AMNT and SET to run, so AMNT ends up holding 7.
    ASSERT_TRUE(machine.Run(t->info().ruleBase.entry(0).program));
    const std::optional<AnswerValue> amount = document.answers.GetAnswer(tokenFromText("AMNT"), 0);
    ASSERT_TRUE(amount.has_value());
    EXPECT_EQ(amount->asNumber(), 7.0);
}

// The every-class template's image is laid out as the assembler lays one
// out, so its text assembles back to the same bytes.
TEST(LogicAssembler, KnownImageDisassemblesAndAssemblesBack) {
    Template t(testing::buildEveryClassTemplate());
    const std::string text = DisassembleRuleBase(t);
    EXPECT_EQ(text, R"(nodes 3 rules 1 screens 1
node 0 state 0 dependents 0
node 1 state 0 dependents 1
node 2 state 0 dependents
rule 0 inputs 0 outputs 1
  0000  PUSHS "monthly"
  0009  PUSHF 3 STAT
  0012  SET
  0013  END
screen 1 inputs 1 outputs 2
  0000  PUSHS "Borrower"
  0010  PUSHF 0 BNAM
  0013  PUSHW 1
  0016  PAGE
  0017  END
)");
    // Reassembling the disassembly must give exactly the stored image and the same three counts.
    AssembledRuleBase a = assemble(text, t);
    const RuleBase& original = t.info().ruleBase;
    EXPECT_EQ(a.image, original.image());
    EXPECT_EQ(a.nodes, original.nodeCount());
    EXPECT_EQ(a.rules, original.ruleCount());
    EXPECT_EQ(a.screens, original.screenCount());
}

// Shared lists and programs, an empty list at offset 0, bytes no table
// points at: a sound image in no canonical order still shows in full, and
// its text survives assembly.
TEST(LogicAssembler, ImagesInAnyLayoutDisassemble) {
    auto t = fieldsTemplate();
    // The first 36 bytes are the tables: two 6-byte nodes (0 to 11), one 12-byte rule entry (12 to
    // 23) and one 12-byte screen entry (24 to 35).
    std::vector<std::uint8_t> image(36, 0);
    auto put = [&](std::size_t at, std::uint16_t w) {
        image[at] = w & 0xFF;
        image[at + 1] = w >> 8;
    };
    // At 36 the words 0 and 1, at 38 the word 1, then four bytes no table points at, the program
    // at 44, and two trailing bytes. The lists overlap: a count of 2 at 36 reads {0, 1}, a count
    // of 1 at 38 reads {1}, and a count of 1 at 36 reads {0}.
    image.insert(image.end(), {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 6, 0, 6, 0xAA, 0xAA});
    put(0, 1); // node 0 answered, dependents 0 1
    put(2, 2);
    put(4, 36);
    put(8, 1); // node 1: dependents 1
    put(10, 38);
    put(12, 0x1234); // rule 0: program 44, inputs 0 1, outputs 1
    put(14, 44);
    put(16, 2);
    put(18, 36);
    put(20, 1);
    put(22, 38);
    // The screen's input list has count 0 and offset 0, the empty list at offset 0; the rule and
    // the screen share the program at 44.
    put(26, 44); // screen 1: the same program, no inputs, outputs 0
    put(32, 1);
    put(34, 36);
    t->info().ruleBase.set(image, 2, 1, 1);
    ASSERT_EQ(CheckRuleBase(*t), std::nullopt);

    const std::string text = DisassembleRuleBase(*t);
    EXPECT_EQ(text, R"(nodes 2 rules 1 screens 1
node 0 state 1 dependents 0 1
node 1 state 0 dependents 1
rule 0 unused 4660 inputs 0 1 outputs 1
  0000  PUSHW 6
  0003  END
screen 1 inputs outputs 0
  0000  PUSHW 6
  0003  END
)");
    AssembledRuleBase a = assemble(text, *t);
    // The assembler lays the lists and program out anew, so the bytes differ from the hand-made
    // image, yet the reinstalled image shows the same text.
    EXPECT_NE(a.image, image);
    install(*t, a);
    EXPECT_EQ(DisassembleRuleBase(*t), text);
}

TEST(LogicAssembler, OtherSpellingsGiveTheSameBytes) {
    auto t = fieldsTemplate();
    constexpr std::string_view canonical = R"(nodes 1 rules 0 screens 1
node 0 state 0 dependents 0
screen 0 inputs outputs 0
  0000  PUSHF 2 PRIC
  0003  PUSHF 3 RATE
  0006  MUL 4 TOTL
  0010  PUSHF 0 AMNT
  0013  GOTO 0016
  0016  END
)";
    // The same program with ';' comments, a blank line, mixed letter case, tabs and extra spaces,
    // no state on the node, a field given by name only, by number only or by a quoted name, MUL
    // with pad 0 written out, an offset before an instruction, and a GOTO target without leading
    // zeros.
    constexpr std::string_view loose = R"(; written by hand
NODES 1  rules 0	screens 1

node 0 dependents 0        ; state 0 when not given
Screen 0 inputs outputs 0
  pushf PRIC
  PUSHF 3 "RATE"
  mul TOTL pad 0
  0010 PUSHF 0
  goto 16
  END ; done
)";
    EXPECT_EQ(assemble(loose, *t).image, assemble(canonical, *t).image);
}

TEST(LogicAssembler, ErrorsNameTheirLine) {
    auto t = fieldsTemplate();
    const std::string head = "nodes 1 rules 1 screens 0\nnode 0 dependents 0\nrule 0 inputs 0 "
                             "outputs 0\n";
    // At 6 bytes a node, 10923 nodes need 65538 bytes of node table alone, past 65535, and the
    // error is expected on the first node line.
    std::string tooLarge = "nodes 10923 rules 0 screens 0\n";
    for (int n = 0; n < 10923; ++n)
        tooLarge += "node " + std::to_string(n) + " dependents\n";
    struct Case {
        std::string text;
        std::size_t line;
        const char* message;
    } cases[] = {
        {"", 1, "no header"},
        {"node 0 dependents", 1, "expected the header"},
        {"nodes 2 rules 0 screens 0\nnode 0 dependents\n", 1,
         "the header gives 2 nodes, the text has 1"},
        {"nodes 0 rules 1 screens 1\nrule 0 inputs outputs\n END\n", 1,
         "the header gives 2 rules and screens, the text has 1"},
        {"nodes 1 rules 0 screens 0\nnode 1 dependents\n", 2, "expected node 0"},
        {"nodes 1 rules 0 screens 0\nnode 0 dependents 0\n", 2, "entry 0 does not exist"},
        {"nodes 1 rules 1 screens 1\nnode 0 dependents\nscreen 0 inputs outputs\n", 3,
         "entry 0 is a rule"},
        {"nodes 0 rules 1 screens 0\nrule 0 inputs 0 outputs\n", 2, "node 0 does not exist"},
        {"nodes 0 rules 1 screens 0\nrule 0 inputs outputs\n  PUSHW 1\n\n", 2, "has no END"},
        {"nodes 0 rules 0 screens 0\n  END\n", 2, "outside a rule or screen"},
        {head + "  END\n  END\n", 5, "after the program's END"},
        {head + "  PUSHX 1\n", 4, "unknown instruction \"PUSHX\""},
        {head + "  SET.62\n", 4, "unknown instruction \"SET.62\""},
        {head + "  BYTE 12\n", 4, "byte 12 is MUL"},
        {head + "  PUSHW 65536\n", 4, "expected a number from 0 to 65535, found \"65536\""},
        {head + "  PUSHW\n", 4, "expected a number at the end of the line"},
        {head + "  PUSHW 1 2\n", 4, "unexpected \"2\""},
        {head + "  0001 END\n", 4, "this instruction stands at offset 0000"},
        {head + "  GOTO 0004\n  END\n", 4, "GOTO 4 leaves the program, whose END is at 3"},
        {head + "  PUSHF 0 TOTL\n", 4, "field 0 is AMNT, not \"TOTL\""},
        {head + "  PUSHF 99 TOTL\n", 4, "field 99 does not exist"},
        {head + "  PUSHF ZZZZ\n", 4, "no field is named \"ZZZZ\""},
        {head + "  PUSHF 2\n  PUSHF 3\n  MUL\n", 6, "needs its target field"},
        {head + "  PUSHF 2\n  PUSHF 0\n  MUL 4\n", 6, "MUL takes a target field only after"},
        {head + "  AGE 6 AGES pad 256\n", 4, "expected a byte from 0 to 255"},
        {head + "  PUSHS abc\n", 4, "expected a quoted text"},
        {head + "  PUSHS \"abc\n", 4, "a text without its closing quote"},
        {head + "  PUSHS \"a\\x00b\"\n", 4, "a text cannot hold a zero byte"},
        {head + "  PUSHS \"a\\qb\"\n", 4, "an unknown escape"},
        {head + "  PUSHS \"a\"b\n", 4, "no space after a closing quote"},
        {tooLarge, 2, "the image grows past 65535 bytes"},
    };
    for (const auto& c : cases) {
        // The trace is cut to 200 characters because the tooLarge text runs to many thousands.
        SCOPED_TRACE(c.text.substr(0, 200));
        AssembleResult r = AssembleRuleBase(c.text, *t);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.line, c.line) << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

// An image the loader would refuse is still shown, as far as it reads, with
// what is wrong marked.
TEST(LogicAssembler, UnsoundImagesAreShownWithTheirFaults) {
    auto t = fieldsTemplate();
    // One 6-byte node and one 12-byte rule entry, zeroed; five program bytes are appended at 18,
    // giving an image of 23 bytes.
    std::vector<std::uint8_t> image(6 + 12, 0);
    // A count of 200 dependents at offset 0 needs 400 bytes, far past the 23-byte image.
    image[2] = 200;    // node 0: 200 dependents at 0
    image[6 + 2] = 18; // rule 0: program at 18, 3 inputs at 22
    image[6 + 4] = 3;
    image[6 + 6] = 22;
    // The first three bytes read as PUSHF 2 PRIC and the rest run off the end; the rule's list of
    // 3 inputs at 22 needs bytes 22 to 27, which are also past the end.
    image.insert(image.end(), {4, 2, 0, 3, 'a'});
    t->info().ruleBase.set(image, 1, 1, 0);
    const std::string text = DisassembleRuleBase(*t);
    for (const char* expected :
         {"; unsound: node 0: its dependent list runs past the end of the image\n",
          "rule 0 inputs outputs ; a list runs past the end of the image\n",
          "  0000  PUSHF 2 PRIC\n  ; the program runs past the end of the image\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace lawcrate
