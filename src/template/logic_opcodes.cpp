/*
 * Maps an opcode byte to its kOpcodeTable row through a 256-entry table built once, on the first
 * call.
 */
#include "template/logic_opcodes.h"

#include <array>

namespace lawcrate {

const OpcodeInfo* FindOpcode(std::uint8_t byte) {
    static const std::array<const OpcodeInfo*, 256> byCode = [] {
        std::array<const OpcodeInfo*, 256> table{};
        for (const OpcodeInfo& info : kOpcodeTable)
            table[info.code] = &info;
        return table;
    }();
    return byCode[byte];
}

} // namespace lawcrate
