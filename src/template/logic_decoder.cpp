/*
 * Turns a logic image into LogicInstruction records. DecodeProgram walks forward from a start
 * offset, decoding one instruction at a time with DecodeInstruction and appending it, until an END
 * or the end of the image. Before each MUL it asks IsElementWiseMul about the two instructions
 * just decoded, since that alone decides whether the MUL carries operands. After a SKIP with a
 * nonzero count, the skipped bytes become one data item, so the walk resumes past them.
 */
#include "template/logic_decoder.h"

#include <cstring>

#include "template/template_file.h"

namespace lawcrate {

bool DecodeInstruction(const std::vector<std::uint8_t>& image, std::size_t offset,
                       bool elementWiseMul, LogicInstruction& out) {
    if (offset >= image.size()) return false;
    // Resetting out first leaves length at 1, which is the length returned for opcode bytes that
    // have no row.
    out = LogicInstruction{};
    out.offset = offset;
    out.opcode = image[offset];
    out.info = FindOpcode(out.opcode);
    if (!out.info) return true;
    out.operands = out.info->operands;
    if (out.opcode == static_cast<std::uint8_t>(Opcode::MUL) && elementWiseMul)
        out.operands = Operands::ByteAndField;

    const std::size_t rest = image.size() - offset - 1;
    const std::uint8_t* after = image.data() + offset + 1;
    switch (out.operands) {
    case Operands::None:
        return true;
    case Operands::Word:
    case Operands::Field:
    case Operands::Offset:
    case Operands::SkipCount:
        if (rest < 2) return false;
        // Little-endian: the bytes 05 10 00 give a GOTO with the value 16.
        out.value = std::uint16_t(after[0] | (after[1] << 8));
        out.length = 3;
        return true;
    case Operands::ByteAndField:
        if (rest < 3) return false;
        out.byteOperand = after[0];
        out.value = std::uint16_t(after[1] | (after[2] << 8));
        out.length = 4;
        return true;
    case Operands::Number:
    case Operands::Text: {
        const void* zero = std::memchr(after, 0, rest);
        if (!zero) return false;
        std::size_t n = static_cast<const std::uint8_t*>(zero) - after;
        out.text.assign(reinterpret_cast<const char*>(after), n);
        // The opcode, the text and its zero: 02 31 32 00 gives the text "12" and length 4.
        out.length = n + 2;
        return true;
    }
    }
    // Reached only for an Operands value outside the listed ones.
    return false;
}

bool AreElementWiseFactors(const Template& t, std::uint16_t left, std::uint16_t right) {
    auto isFactor = [&](std::uint16_t number) {
        // The machine keeps 0 as the field number of a value that was no
        // reference, so field 0 never reaches it as a factor.
        if (number == 0) return false;
        const CcsiField* f = t.FindFieldByNumber(number);
        return f && f->repeating != 0 && isNumberKind(f->fieldKind());
    };
    return isFactor(left) && isFactor(right);
}

bool IsElementWiseMul(const Template& t, const LogicInstruction* twoBefore,
                      const LogicInstruction* oneBefore) {
    auto pushesField = [](const LogicInstruction* i) {
        // Data items are excluded, so bytes that a SKIP jumped over never count as a push even
        // when they begin with the PUSHF byte.
        return i && !i->data && i->opcode == static_cast<std::uint8_t>(Opcode::PUSHF);
    };
    return pushesField(twoBefore) && pushesField(oneBefore) &&
           AreElementWiseFactors(t, twoBefore->value, oneBefore->value);
}

DecodedProgram DecodeProgram(const Template& t, const std::vector<std::uint8_t>& image,
                             std::size_t start) {
    DecodedProgram program;
    std::vector<LogicInstruction>& done = program.instructions;
    std::size_t at = start;
    for (;;) {
        const std::size_t n = done.size();
        // Decided before decoding, from the last two entries of the list; a data item among them
        // makes it false.
        bool elementWise = at < image.size() &&
                           image[at] == static_cast<std::uint8_t>(Opcode::MUL) && n >= 2 &&
                           IsElementWiseMul(t, &done[n - 2], &done[n - 1]);
        LogicInstruction instruction;
        // Past the end or a truncated operand: the instructions so far are returned, with complete
        // left false.
        if (!DecodeInstruction(image, at, elementWise, instruction)) return program;
        at += instruction.length;
        done.push_back(std::move(instruction));
        if (done.back().opcode == RuleBase::kEnd) {
            program.complete = true;
            return program;
        }
        // A SKIP of 0 adds no data item.
        if (done.back().opcode == static_cast<std::uint8_t>(Opcode::SKIP) && done.back().value) {
            const std::size_t skipped = done.back().value;
            if (skipped > image.size() - at) return program; // it jumps out of the image
            LogicInstruction data;
            data.offset = at;
            data.data = true;
            data.length = skipped;
            data.text.assign(reinterpret_cast<const char*>(image.data() + at), skipped);
            at += skipped;
            done.push_back(std::move(data));
        }
    }
}

} // namespace lawcrate
