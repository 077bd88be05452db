// Where each instruction ends: the checker, the disassembler and the machine
// all step through programs by these lengths.

#include "template/logic_decoder.h"
#include "template/template_fixture.h"

namespace lawcrate::testing {
namespace {

TEST(LogicDecoder, InstructionsAndTheirOperands) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool elementWise;
        bool fits;
        Operands operands;
        std::size_t length;
        std::uint16_t value;
        std::string text;
    } cases[] = {
        {{1, 0x34, 0x12}, false, true, Operands::Word, 3, 0x1234, ""},
        {{1, 0x34}, false, false, Operands::Word, 0, 0, ""},
        {{2, '1', '.', '5', 0}, false, true, Operands::Number, 5, 0, "1.5"},
        {{3, 0}, false, true, Operands::Text, 2, 0, ""},
        {{3, 'a', 'b'}, false, false, Operands::Text, 0, 0, ""},
        {{4, 9, 0}, false, true, Operands::Field, 3, 9, ""},
        {{5, 13, 0}, false, true, Operands::Offset, 3, 13, ""},
        {{111, 4, 0}, false, true, Operands::SkipCount, 3, 4, ""},
        {{101, 0xEE, 7, 0}, false, true, Operands::ByteAndField, 4, 7, ""},
        {{101, 0xEE, 7}, false, false, Operands::ByteAndField, 0, 0, ""},
        // MUL carries its target only in the element-wise form.
        {{12, 0xEE, 7, 0}, false, true, Operands::None, 1, 0, ""},
        {{12, 0xEE, 7, 0}, true, true, Operands::ByteAndField, 4, 7, ""},
        {{12, 6}, true, false, Operands::ByteAndField, 0, 0, ""},
        {{6}, false, true, Operands::None, 1, 0, ""},
        {{7, 1, 0}, false, true, Operands::None, 1, 0, ""}, // does nothing
        {{}, false, false, Operands::None, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        LogicInstruction i;
        ASSERT_EQ(DecodeInstruction(c.bytes, 0, c.elementWise, i), c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(i.operands, c.operands);
        EXPECT_EQ(i.length, c.length);
        EXPECT_EQ(i.value, c.value);
        EXPECT_EQ(i.text, c.text);
        EXPECT_EQ(i.info == nullptr, c.bytes[0] == 7);
    }
}

// A program ends at the first END where an instruction begins; an END byte
// inside operands does not end it, nor does one inside an element-wise MUL.
TEST(LogicDecoder, ProgramsEndAtTheirFirstEnd) {
    // ZERO 0 (flagged repeating though it stands in no group), GRUP 1 with
    // PRIC 2 and RATE 3, ONCE 4.
    TemplateBuilder b;
    b.addEntryField(nullptr, "ZERO", FieldKind::Number)->repeating = 1;
    CcsiControlField* group = b.addControlField(nullptr, "GRUP", FieldKind::RepeatGroup);
    b.addEntryField(group, "PRIC", FieldKind::Number)->repeating = 1;
    b.addEntryField(group, "RATE", FieldKind::Percentage)->repeating = 1;
    b.addEntryField(nullptr, "ONCE", FieldKind::Number);
    Template t(b.release());

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> offsets; // of the instructions; none: incomplete
    } cases[] = {
        {"END first", {6, 6}, {0}},
        {"END inside operands", {1, 6, 6, 3, 6, 0, 6}, {0, 3, 6}},
        {"element-wise MUL", {4, 2, 0, 4, 3, 0, 12, 6, 3, 0, 6}, {0, 3, 6, 10}},
        {"MUL of a field that does not repeat", {4, 2, 0, 4, 4, 0, 12, 6}, {0, 3, 6, 7}},
        {"MUL of a group", {4, 1, 0, 4, 3, 0, 12, 6}, {0, 3, 6, 7}},
        {"MUL of field 0", {4, 0, 0, 4, 3, 0, 12, 6}, {0, 3, 6, 7}},
        {"MUL after a word", {1, 2, 0, 4, 3, 0, 12, 6}, {0, 3, 6, 7}},
        {"MUL of a field that does not exist", {4, 9, 0, 4, 3, 0, 12, 6}, {0, 3, 6, 7}},
        {"no END", {53, 53}, {}},
        {"END only inside operands", {1, 6, 6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedProgram p = DecodeProgram(t, c.bytes, 0);
        EXPECT_EQ(p.complete, !c.offsets.empty());
        if (!p.complete) continue;
        std::vector<std::size_t> offsets;
        for (const LogicInstruction& i : p.instructions)
            offsets.push_back(i.offset);
        EXPECT_EQ(offsets, c.offsets);
    }
}

} // namespace
} // namespace lawcrate::testing
