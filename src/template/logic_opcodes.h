#pragma once
// The instruction set of the logic programs in a template's rule base: one
// row per opcode with its name, its inline operands and its stack effect.
// Stack effects list what an opcode pops, the top of the stack last, then
// what it pushes after the arrow. Every byte value without a row is a
// one-byte instruction that does nothing.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lawcrate {

enum class Opcode : std::uint8_t {
    PUSHW = 1,
    PUSHN = 2,
    PUSHS = 3,
    PUSHF = 4,
    GOTO = 5,
    END = 6,
    ADD = 10,
    SUB = 11,
    MUL = 12,
    DIV = 13,
    EQ = 14,
    NE = 15,
    GT = 16,
    LT = 17,
    GE = 18,
    LE = 19,
    AND = 20,
    OR = 21,
    INLIST = 22,
    NUMBER = 50,
    PAGE = 51,
    NOP = 53,
    SEPARATORS = 54,
    SKIPIF = 55,
    DROP2 = 57,
    SET = 58,
    UPPER = 59,
    SET_61 = 61,
    SYNC = 62,
    FAIL = 63,
    RETURN = 64,
    RETVAL = 65,
    CALLEXT = 66,
    DEFAULT = 67,
    SET_68 = 68,
    FOREACH = 69,
    EXCLUSIVE = 70,
    AGE = 101,
    WORDS = 102,
    AMOUNT = 103,
    UCASE = 104,
    CONCAT = 105,
    SUMIF = 106,
    NOTNEG1 = 108,
    TONUM = 109,
    TONUM_110 = 110,
    SKIP = 111,
    SUMN = 112,
    SUMFIELD = 113,
    LOOKUPSUM1 = 114,
    LOOKUPSUM = 115,
    ISKNOWN = 117,
    ZERO = 200,
    ONE = 201,
    JOINT = 202,
    STYLE_LOWER_LETTER = 203,
    STYLE_UPPER_LETTER = 204,
    STYLE_205 = 205,
    ZERO_206 = 206,
    ONE_207 = 207,
    STYLE_UPPER_ROMAN = 208,
    STYLE_LOWER_ROMAN = 209,
    SPOUSE = 210,
    TESTATOR = 211,
    TSPOUSE = 212,
    WILLMAKER = 213,
};

// What follows the opcode byte.
enum class Operands : std::uint8_t {
    None,
    Word,         // imm16
    Number,       // zero-terminated decimal text
    Text,         // zero-terminated text
    Field,        // imm16 field number
    Offset,       // imm16 offset from the program's first byte
    SkipCount,    // imm16 count of bytes to skip after the instruction
    ByteAndField, // one byte that is not read, then an imm16 field number
};

struct OpcodeInfo {
    std::uint8_t code;
    std::string_view name;
    Operands operands;
    std::string_view stack;
};

// clang-format off
inline constexpr OpcodeInfo kOpcodeTable[] = {
    {1,   "PUSHW",      Operands::Word,         "-> word"},
    {2,   "PUSHN",      Operands::Number,       "-> number"},
    {3,   "PUSHS",      Operands::Text,         "-> text"},
    {4,   "PUSHF",      Operands::Field,        "-> field"},
    {5,   "GOTO",       Operands::Offset,       ""},
    {6,   "END",        Operands::None,         "ends the pass"},
    {10,  "ADD",        Operands::None,         "x y -> x+y"},
    {11,  "SUB",        Operands::None,         "x y -> x-y"},
    // Carries a byte and a target field only when both operands are
    // repeating number fields (the element-wise form).
    {12,  "MUL",        Operands::None,         "x y -> x*y"},
    {13,  "DIV",        Operands::None,         "x y -> x/y"},
    {14,  "EQ",         Operands::None,         "x y -> word"},
    {15,  "NE",         Operands::None,         "x y -> word"},
    {16,  "GT",         Operands::None,         "x y -> word"},
    {17,  "LT",         Operands::None,         "x y -> word"},
    {18,  "GE",         Operands::None,         "x y -> word"},
    {19,  "LE",         Operands::None,         "x y -> word"},
    {20,  "AND",        Operands::None,         "x y -> word"},
    {21,  "OR",         Operands::None,         "x y -> word"},
    {22,  "INLIST",     Operands::None,         "x list -> word"},
    {50,  "NUMBER",     Operands::None,         "f1..fn n style ->"},
    {51,  "PAGE",       Operands::None,         "name f1..fn n -> (ends the run)"},
    {53,  "NOP",        Operands::None,         ""},
    {54,  "SEPARATORS", Operands::None,         "(c f).. s3 s2 s1 n ->"},
    {55,  "SKIPIF",     Operands::None,         "c -> (skips 4 bytes when c is 1)"},
    {57,  "DROP2",      Operands::None,         "v f ->"},
    {58,  "SET",        Operands::None,         "v f ->"},
    {59,  "UPPER",      Operands::None,         "f -> [text]"},
    {61,  "SET",        Operands::None,         "v f ->"},
    {62,  "SYNC",       Operands::None,         "f1..fn n ->"},
    {63,  "FAIL",       Operands::None,         "(ends the run, failed)"},
    {64,  "RETURN",     Operands::None,         "(ends the run)"},
    {65,  "RETVAL",     Operands::None,         "[v] -> (ends the run)"},
    {66,  "CALLEXT",    Operands::None,         "n -> [result]"},
    {67,  "DEFAULT",    Operands::None,         "v f ->"},
    {68,  "SET",        Operands::None,         "v f ->"},
    {69,  "FOREACH",    Operands::None,         "c -> (skips 4 bytes when c is 1)"},
    {70,  "EXCLUSIVE",  Operands::None,         "g1..gm m f1..fn n ->"},
    {101, "AGE",        Operands::ByteAndField, "x y -> (ends the run)"},
    {102, "WORDS",      Operands::None,         "v -> text"},
    {103, "AMOUNT",     Operands::None,         "v -> text"},
    {104, "UCASE",      Operands::None,         "t -> text"},
    {105, "CONCAT",     Operands::None,         "x y -> text"},
    {106, "SUMIF",      Operands::None,         "(v c).. n -> number"},
    {108, "NOTNEG1",    Operands::None,         "v -> word"},
    {109, "TONUM",      Operands::None,         "v -> number"},
    {110, "TONUM",      Operands::None,         "v -> number"},
    {111, "SKIP",       Operands::SkipCount,    ""},
    {112, "SUMN",       Operands::None,         "a1..ak k -> result"},
    {113, "SUMFIELD",   Operands::None,         "f -> number"},
    {114, "LOOKUPSUM1", Operands::None,         "key f3 f2 f1 n v -> number"},
    {115, "LOOKUPSUM",  Operands::None,         "k f0 y x key m -> number"},
    {117, "ISKNOWN",    Operands::None,         "f -> word"},
    {200, "ZERO",       Operands::None,         "-> word"},
    {201, "ONE",        Operands::None,         "-> word"},
    {202, "JOINT",      Operands::None,         "-> text"},
    {203, "STYLE",      Operands::None,         "-> word"},
    {204, "STYLE",      Operands::None,         "-> word"},
    {205, "STYLE",      Operands::None,         "-> word"},
    {206, "ZERO",       Operands::None,         "-> word"},
    {207, "ONE",        Operands::None,         "-> word"},
    {208, "STYLE",      Operands::None,         "-> word"},
    {209, "STYLE",      Operands::None,         "-> word"},
    {210, "SPOUSE",     Operands::None,         "-> text"},
    {211, "TESTATOR",   Operands::None,         "-> text"},
    {212, "TSPOUSE",    Operands::None,         "-> text"},
    {213, "WILLMAKER",  Operands::None,         "-> text"},
};
// clang-format on

// The row of an opcode byte; none for the bytes that do nothing.
const OpcodeInfo* FindOpcode(std::uint8_t byte);

// The role words the role pushes put on the stack.
inline constexpr std::string_view kRoleJoint = "JOINT WITH SPOUSE";
inline constexpr std::string_view kRoleSpouse = "SPOUSE";
inline constexpr std::string_view kRoleTestator = "TESTATOR";
inline constexpr std::string_view kRoleTestatorsSpouse = "TESTATOR'S SPOUSE";
inline constexpr std::string_view kRoleWillmaker = "WILLMAKER";

} // namespace lawcrate
