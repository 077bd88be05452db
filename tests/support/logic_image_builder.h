#pragma once
// Lays out a rule base image from nodes, rules, screens and their programs,
// for tests and benchmarks; and emits program bytes one instruction at a time.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "template/logic_opcodes.h"
#include "template/rule_base.h"

namespace lawcrate::testing {

// Program bytes, built by chaining: Program().pushW(1).pushF(3).op(Opcode::SET).end()
class Program {
  public:
    Program& op(Opcode o) { return byte(static_cast<std::uint8_t>(o)); }
    Program& byte(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Program& word(std::uint16_t w) { return byte(w & 0xFF).byte(w >> 8); }
    Program& pushW(std::uint16_t w) { return op(Opcode::PUSHW).word(w); }
    Program& pushF(std::uint16_t field) { return op(Opcode::PUSHF).word(field); }
    Program& pushN(const std::string& decimal) { return op(Opcode::PUSHN).text(decimal); }
    Program& pushS(const std::string& text) { return op(Opcode::PUSHS).text(text); }
    Program& text(const std::string& t) {
        for (char c : t)
            byte(static_cast<std::uint8_t>(c));
        return byte(0);
    }
    Program& gotoOffset(std::uint16_t offset) { return op(Opcode::GOTO).word(offset); }
    Program& end() { return op(Opcode::END); }
    std::size_t size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;
};

class LogicImageBuilder {
  public:
    // Returns the node index.
    std::uint16_t addNode();
    // Rules must all be added before the first screen.
    std::uint32_t addRule(std::initializer_list<std::uint16_t> inputs,
                          std::initializer_list<std::uint16_t> outputs, const Program& program);
    std::uint32_t addScreen(std::initializer_list<std::uint16_t> inputs,
                            std::initializer_list<std::uint16_t> outputs, const Program& program);
    std::uint32_t addRule(const std::vector<std::uint16_t>& inputs,
                          const std::vector<std::uint16_t>& outputs, const Program& program);
    std::uint32_t addScreen(const std::vector<std::uint16_t>& inputs,
                            const std::vector<std::uint16_t>& outputs, const Program& program);

    // Writes the image into rb; each node's dependents are the entries
    // that read it.
    void build(RuleBase& rb) const;

  private:
    struct Entry {
        std::vector<std::uint16_t> inputs, outputs;
        std::vector<std::uint8_t> program;
    };
    std::uint16_t nodes_ = 0;
    std::vector<Entry> rules_, screens_;
};

} // namespace lawcrate::testing
