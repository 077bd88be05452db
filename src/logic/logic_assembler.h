#pragma once
// A readable text form of a whole rule base, both ways: the disassembler
// shows a template's logic (lawcrate-cli dump --code), the assembler builds
// images for the template compiler and for tests.
//
// The text, one item a line; ";" starts a comment outside quotes; blank
// lines and the amount of white space do not matter:
//
//   nodes 3 rules 1 screens 1
//   node 0 state 0 dependents 0
//   node 1 state 0 dependents 1
//   node 2 state 0 dependents
//   rule 0 inputs 0 outputs 1
//     0000  PUSHS "monthly"
//     0009  PUSHF 3 STAT
//     0012  SET
//     0013  END
//   screen 1 inputs 1 outputs 2
//     0000  PUSHS "Borrower"
//     ...
//
// The header gives the counts. Nodes follow, numbered from 0, with their
// state and the entries that depend on them; then the entries, numbered from
// 0 as in the entry table: the rules, then the screens. An entry line may
// carry "unused W" after its number: the entry's first word, which the
// machine does not read. Each entry's program follows its line, one
// instruction a line, up to its END.
//
// An instruction line starts with its offset from the program's first byte
// (optional when assembling; checked when given), then the opcode's name:
// a name that several opcodes share means the first of them, the others are
// written NAME.code (SET.61, STYLE.204); "BYTE n" is an opcode byte that does
// nothing; "DATA b b ..." are the bytes a SKIP jumps over, in decimal. Operands: words, skip counts
// and the unread byte ("pad n", shown when not 0) in decimal; GOTO targets as program offsets;
// fields as their number and token (PUSHF 3 STAT; a token that is not plain printable text is
// quoted); texts in double quotes, with \" \\ and \xHH for bytes below 0x20
// and from 0x7F. A field may also be given by its token alone. MUL carries a
// target field (MUL 9 TOTL) exactly when the two instructions before it push
// repeating number fields.
//
// The disassembler's output is the canonical text: assembling it and
// disassembling the result gives the same text back. The assembler lays an
// image out as: node table, entry table, the nodes' dependent lists in node
// order, then for each entry in order its input list, its output list and its
// program; an empty list's offset is where it would start. An image laid out
// that way disassembles and assembles back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

class Template;

struct AssembledRuleBase {
    std::vector<std::uint8_t> image;
    std::uint16_t nodes = 0;
    std::uint16_t rules = 0;
    std::uint16_t screens = 0;
};

struct AssembleResult {
    AssembledRuleBase ruleBase; // when ok()
    std::size_t line = 0;       // the 1-based line of the error
    std::string error;
    bool ok() const { return error.empty(); }
};

// The rule base of t as text. Any image is shown as far as it can be read;
// an unsound one is marked by comments.
std::string DisassembleRuleBase(const Template& t);

// Builds a rule base from text; t gives the fields that names refer to and
// decides which MULs are element-wise.
AssembleResult AssembleRuleBase(std::string_view text, const Template& t);

} // namespace lawcrate
