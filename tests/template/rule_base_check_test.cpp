// The loader refuses a rule base whose tables, lists, programs or operands
// point outside the image or at things that do not exist.

#include "template/logic_decoder.h"
#include "template/rule_base_check.h"
#include "template/template_fixture.h"

namespace lawcrate::testing {
namespace {

// The every-class template's image (86 bytes, laid out canonically):
// nodes at 0, 6, 12 with dependent lists at 42 and 44; rule 0's record at 18
// (program 50, inputs at 46, outputs at 48); screen 1's record at 30
// (program 68, inputs at 64, outputs at 66). Rule 0 is
// 50 PUSHS "monthly", 59 PUSHF 3, 62 SET, 63 END.
struct Image {
    // The rule base as the edits see it. It starts as a copy of the built template's image, so the
    // offsets in the layout comment above hold until an edit moves them.
    std::vector<std::uint8_t> bytes;
    // Counts handed to the rule base beside the bytes. They default to the template's three nodes,
    // one rule and one screen, and an edit may change them without touching the bytes.
    std::uint16_t nodes = 3, rules = 1, screens = 1;

    // Writes w low byte first. vector::at throws std::out_of_range when the word would fall
    // outside the image, so put never grows it.
    void put(std::size_t at, std::uint16_t w) {
        bytes.at(at) = w & 0xFF;
        bytes.at(at + 1) = w >> 8;
    }
    // Gives screen 1 a new program, appended to the image.
    void screenProgram(std::initializer_list<std::uint8_t> code) {
        // Word 32 of screen 1's record at 30 holds its program's start. It becomes the old image
        // size, so on an unedited image the new code begins at 86.
        put(32, static_cast<std::uint16_t>(bytes.size()));
        bytes.insert(bytes.end(), code);
    }
};

// Loads the every-class template with its image changed by edit; returns
// the reason the load gives, or "" when it loads.
std::string loadWith(const std::function<void(Image&, CcsiDocInfo&)>& edit) {
    auto info = buildEveryClassTemplate();
    // The edit gets both this copy and the document, so it can change fields as well as rule base
    // bytes.
    Image image{info->ruleBase.image()};
    edit(image, *info);
    // Bytes and counts replace the rule base together, so counts that disagree with the bytes
    // reach the loader exactly as the edit left them.
    info->ruleBase.set(image.bytes, image.nodes, image.rules, image.screens);
    auto file = writeTemplate(*info);
    try {
        LoadTemplate(file->root());
    } catch (const TemplateLoadError& e) {
        // Every refusal checked here must name the rule base stream and be classed as a bad index,
        // whatever its reason text says.
        EXPECT_EQ(e.stream(), "FMathStream");
        EXPECT_EQ(e.cause(), ArchiveCause::BadIndex);
        return e.what();
    }
    return "";
}

// Walks the field tree in preorder, comparing four-character tokens, and returns null when none
// matches. Callers here dereference the result, so token must name a field the template has.
CcsiField* fieldNamed(CcsiDocInfo& info, const char (&token)[5]) {
    for (CTleaf* n = info.fields.FirstChild(); n; n = NextInTree(&info.fields, n))
        if (static_cast<CcsiField*>(n)->token() == makeToken(token))
            return static_cast<CcsiField*>(n);
    return nullptr;
}

// CNAM (10) and CSTR (11) repeat; as number fields they make the
// element-wise MUL.
void repeatingNumbers(CcsiDocInfo& info) {
    fieldNamed(info, "CNAM")->kind = std::uint16_t(FieldKind::Number);
    fieldNamed(info, "CSTR")->kind = std::uint16_t(FieldKind::Percentage);
}

// Each case edits one thing and expects its reason as a substring of the message. The tables take
// 6 bytes per node and 12 per rule or screen. So 20 nodes need 20×6 + 12 + 12 = 144 bytes, and 6
// screens need 3×6 + 12 + 6×12 = 102, both more than the image's 86.
TEST(RuleBaseCheck, DamagedImagesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(Image&, CcsiDocInfo&)> edit;
        const char* reason;
    } cases[] = {
        {"more nodes than the image holds", [](Image& i, CcsiDocInfo&) { i.nodes = 20; },
         "the node and entry tables need 144 bytes, the image has 86"},
        {"more screens than the image holds", [](Image& i, CcsiDocInfo&) { i.screens = 6; },
         "the node and entry tables need 102 bytes"},
        {"a dependent list past the end", [](Image& i, CcsiDocInfo&) { i.put(10, 85); },
         "node 1: its dependent list runs past the end of the image"},
        {"a dependent that is no entry", [](Image& i, CcsiDocInfo&) { i.put(44, 2); },
         "node 1: dependent 2 is not an entry"},
        {"an input list past the end", [](Image& i, CcsiDocInfo&) { i.put(24, 0xFFFF); },
         "rule 0: its input list runs past the end of the image"},
        {"an output list too long", [](Image& i, CcsiDocInfo&) { i.put(38, 11); },
         "screen 1: its output list runs past the end of the image"},
        {"an output node that does not exist", [](Image& i, CcsiDocInfo&) { i.put(48, 3); },
         "rule 0: output node 3 does not exist"},
        {"an input node that does not exist", [](Image& i, CcsiDocInfo&) { i.put(64, 7); },
         "screen 1: input node 7 does not exist"},
        {"a program past the end", [](Image& i, CcsiDocInfo&) { i.put(20, 86); },
         "rule 0: its program starts past the end of the image"},
        {"a program without END", [](Image& i, CcsiDocInfo&) { i.bytes[85] = 53; },
         "screen 1: its program runs past the end of the image without an END"},
        {"a SKIP out of the image",
         [](Image& i, CcsiDocInfo&) {
             // The case name says this skip carries the program past the image's end before any
             // END is met, so the load reports a missing END.
             i.screenProgram({111, 9, 0, 6});
         },
         "screen 1: its program runs past the end of the image without an END"},
        {"a text without its zero", [](Image& i, CcsiDocInfo&) { i.bytes.resize(75); },
         "screen 1: its program runs past the end"},
        {"a field operand cut short", [](Image& i, CcsiDocInfo&) { i.bytes.resize(80); },
         "screen 1: its program runs past the end"},
        {"PUSHF of a field that does not exist", [](Image& i, CcsiDocInfo&) { i.put(60, 13); },
         "rule 0, offset 9: PUSHF names field 13, which does not exist"},
        {"GOTO past the END",
         [](Image& i, CcsiDocInfo&) {
             i.bytes[59] = 5; // GOTO 14 in place of PUSHF 3; END is at 13
             // The GOTO's operand word at 60 replaces PUSHF's field number. Offsets count from the
             // program start at 50, so the instruction at 59 is at offset 9, as the reason says.
             i.put(60, 14);
         },
         "rule 0, offset 9: GOTO 14 leaves the program"},
        {"AGE of a field that does not exist",
         [](Image& i, CcsiDocInfo&) {
             // The AGE is the program's first instruction, so its bad field is reported at offset
             // 0.
             i.screenProgram({101, 0, 40, 0, 6});
         },
         "screen 1, offset 0: AGE names field 40"},
        {"an element-wise MUL of a field that does not exist",
         [](Image& i, CcsiDocInfo& info) {
             repeatingNumbers(info);
             // Both operand fields now repeat, so the MUL at offset 6 is element-wise and reads a
             // target field, here 99, which the template lacks.
             i.screenProgram({4, 10, 0, 4, 11, 0, 12, 0, 99, 0, 6});
         },
         "screen 1, offset 6: MUL names field 99"},
        {"an element-wise MUL without its target",
         [](Image& i, CcsiDocInfo& info) {
             repeatingNumbers(info);
             // The same program ends straight after the MUL, so reading its element-wise target
             // runs off the image and the reason is the missing END, not a bad field.
             i.screenProgram({4, 10, 0, 4, 11, 0, 12, 6});
         },
         "screen 1: its program runs past the end of the image without an END"},
        {"a field whose node does not exist",
         [](Image&, CcsiDocInfo& info) { fieldNamed(info, "PNON")->nodeIndex = 3; },
         "field 8: node 3 does not exist"},
    };
    // loadWith builds the template afresh for each case, so no edit carries over to the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason = loadWith(c.edit);
        // A load that succeeds returns "", which contains none of these reasons, so a damaged
        // image that loads fails its case and prints the message it got.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(RuleBaseCheck, SoundImagesAtTheLimitsLoad) {
    struct Case {
        const char* name;
        std::function<void(Image&, CcsiDocInfo&)> edit;
    } cases[] = {
        {"the every-class template as built", [](Image&, CcsiDocInfo&) {}},
        {"no rule base at all",
         [](Image& i, CcsiDocInfo&) {
             // An empty image with every count zero stands for a template without a rule base.
             i = Image{{}, 0, 0, 0};
         }},
        {"PUSHF of the last field", [](Image& i, CcsiDocInfo&) { i.put(60, 12); }},
        {"GOTO to the END",
         [](Image& i, CcsiDocInfo&) {
             // GOTO 13 lands on the END itself, one short of the 14 refused above.
             i.bytes[59] = 5;
             i.put(60, 13);
         }},
        {"empty lists at the end of the image",
         [](Image& i, CcsiDocInfo&) {
             // Node 2's dependent list and screen 1's input list move to offset 86, the image's
             // end. As the case name has it, empty lists there read nothing, so the image loads.
             i.put(16, 86);
             i.put(34, 0);
             i.put(36, 86);
         }},
        // Neither field repeats: a plain MUL of one byte.
        {"MUL of two plain number fields",
         [](Image& i, CcsiDocInfo&) {
             i.screenProgram({4, 1, 0, 4, 1, 0, 12, 6});
         }},
        {"an element-wise MUL with its target",
         [](Image& i, CcsiDocInfo& info) {
             repeatingNumbers(info);
             // With the repeating kinds set, the MUL is followed by a target field that exists.
             i.screenProgram({4, 10, 0, 4, 11, 0, 12, 7, 12, 0, 6});
         }},
        {"END inside operands and skipped data",
         [](Image& i, CcsiDocInfo&) {
             // As the case name has it, bytes with END's value inside operands or skipped data
             // must not end the program. The END has to be found by walking the instructions.
             i.screenProgram({1, 6, 6, 3, 6, 0, 111, 1, 0, 6, 6});
         }},
        // Skipped bytes are never run: as code they would push field 25443.
        {"a SKIP over bytes that are no instruction",
         [](Image& i, CcsiDocInfo&) {
             i.screenProgram({111, 3, 0, 4, 99, 99, 6});
         }},
        {"fields without nodes when there are none",
         [](Image& i, CcsiDocInfo& info) {
             // With no nodes at all, a field's node number is not checked: node 3 loads here,
             // though it is refused when the template has three nodes.
             i = Image{{}, 0, 0, 0};
             fieldNamed(info, "PNON")->nodeIndex = 3;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadWith(c.edit), "");
    }
}

} // namespace
} // namespace lawcrate::testing
