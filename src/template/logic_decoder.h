#pragma once
// Reads the instructions of a logic program without running it: for the
// loader's soundness check, the disassembler and the assembler, which must
// agree with each other and with the machine on where an instruction ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "template/logic_opcodes.h"

namespace lawcrate {

class Template;

struct LogicInstruction {
    std::size_t offset = 0; // of the opcode byte in the image
    std::uint8_t opcode = 0;
    const OpcodeInfo* info = nullptr;   // null for the bytes that do nothing
    Operands operands = Operands::None; // the form this instruction carries
    std::uint8_t byteOperand = 0;       // the unread byte of ByteAndField
    std::uint16_t value = 0;            // word, field number, offset or skip count
    std::string text;                   // PUSHN and PUSHS, without the zero; data's bytes
    std::size_t length = 1;             // bytes, the opcode included
    // Bytes a SKIP jumps over: never run, so never read as instructions.
    bool data = false;
};

// Decodes the instruction at offset. elementWiseMul says whether a MUL there
// carries its target operand (see IsElementWiseMul). False when the
// instruction does not fit in the image, e.g. a text without its zero.
bool DecodeInstruction(const std::vector<std::uint8_t>& image, std::size_t offset,
                       bool elementWiseMul, LogicInstruction& out);

// True when the fields left and right are factors of the element-wise MUL:
// both exist, both are number fields (amount or percentage) and both are repeating.
// Field 0 never is: the machine's "no reference" field number.
bool AreElementWiseFactors(const Template& t, std::uint16_t left, std::uint16_t right);

// Whether a MUL that follows the instructions twoBefore and oneBefore, in
// that order, is the element-wise form: both push a field (PUSHF) and the
// fields are element-wise factors. Run straight through, a program reaches
// such a MUL with exactly those two references on the stack, which is what
// the machine tests.
bool IsElementWiseMul(const Template& t, const LogicInstruction* twoBefore,
                      const LogicInstruction* oneBefore);

struct DecodedProgram {
    // Up to and including the first END that stands where an instruction
    // begins; when the image ends first, the instructions that fit. The
    // bytes after a SKIP, as many as it skips, follow it as one data item.
    std::vector<LogicInstruction> instructions;
    bool complete = false; // ends with its END inside the image
};

// The program that starts at offset start.
DecodedProgram DecodeProgram(const Template& t, const std::vector<std::uint8_t>& image,
                             std::size_t start);

} // namespace lawcrate
