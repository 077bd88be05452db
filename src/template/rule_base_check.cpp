/*
 * Checks a template's rule base in a fixed order and stops at the first problem, returning a
 * message that names the node, entry or field at fault. It first checks that the node and entry
 * tables fit in the image, then each node's dependent list, then each entry's input list, output
 * list and program, and last that every field's node exists. Lists and programs shared by several
 * records are checked once, using sets of the keys already seen. Programs are read through
 * DecodeProgram, and field numbers are checked against the template's preorder field count.
 */
#include "template/rule_base_check.h"

#include <unordered_set>

#include "template/logic_decoder.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// Indexes below ruleCount are rules and the rest are screens. Screens are numbered over the whole
// table, so with 2 rules, index 3 gives "screen 3", not "screen 1".
std::string entryName(const RuleBase& rules, std::uint32_t index) {
    return (index < rules.ruleCount() ? "rule " : "screen ") + std::to_string(index);
}

// A list of count words at offset lies inside the image.
bool listFits(const RuleBase& rules, std::size_t offset, std::size_t count) {
    // With count 0 this only asks that the offset be at most the image size. The sum is taken in
    // size_t, so a 16-bit offset and count cannot overflow it.
    return offset + 2 * count <= rules.image().size();
}

// Lists may be shared by many nodes or entries; each is read once.
bool firstVisit(std::unordered_set<std::uint32_t>& seen, std::uint16_t list, std::uint16_t count) {
    // The key packs the list offset into the high 16 bits and its count into the low 16. Offset
    // 0x10 with count 3 gives 0x00100003, so the same offset with another count is checked again.
    return seen.insert((std::uint32_t(list) << 16) | count).second;
}

std::optional<std::string> checkNodes(const RuleBase& rules) {
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t node = 0; node < rules.nodeCount(); ++node) {
        const std::uint16_t count = rules.dependentCount(node);
        const std::uint16_t list = rules.dependentList(node);
        const std::string name = "node " + std::to_string(node);
        // A list already seen is skipped before its bounds check, since the same offset and count
        // give the same result.
        if (!firstVisit(seen, list, count)) continue;
        if (!listFits(rules, list, count))
            return name + ": its dependent list runs past the end of the image";
        // Dependents are entry indexes, rules or screens, so each must be below entryCount.
        for (std::size_t i = 0; i < count; ++i)
            if (rules.listItem(list, i) >= rules.entryCount())
                return name + ": dependent " + std::to_string(rules.listItem(list, i)) +
                       " is not an entry";
    }
    return std::nullopt;
}

std::optional<std::string> checkNodeList(const RuleBase& rules, const std::string& name,
                                         const char* what, std::uint16_t list, std::uint16_t count,
                                         std::unordered_set<std::uint32_t>& seen) {
    // The set passed in is shared by the input and output lists of all entries, since both hold
    // node indexes. checkNodes keeps its own set because its lists hold entry indexes, and a list
    // valid as one kind need not be valid as the other.
    if (!firstVisit(seen, list, count)) return std::nullopt;
    if (!listFits(rules, list, count))
        return name + ": its " + what + " list runs past the end of the image";
    for (std::size_t i = 0; i < count; ++i)
        if (rules.listItem(list, i) >= rules.nodeCount())
            return name + ": " + what + " node " + std::to_string(rules.listItem(list, i)) +
                   " does not exist";
    return std::nullopt;
}

std::optional<std::string> checkProgram(const Template& t, const std::string& name,
                                        std::size_t start) {
    const std::vector<std::uint8_t>& image = t.info().ruleBase.image();
    if (start >= image.size()) return name + ": its program starts past the end of the image";
    // With complete false, the decoder reached the image end before finding an END.
    const DecodedProgram program = DecodeProgram(t, image, start);
    if (!program.complete)
        return name + ": its program runs past the end of the image without an END";
    // The last decoded instruction is taken as where the program ends, measured from its start.
    // GOTO targets are relative too and may reach that instruction but no further: a program at
    // 200 ending at 230 allows GOTO 0 to 30.
    const std::size_t endOffset = program.instructions.back().offset - start;
    for (const LogicInstruction& i : program.instructions) {
        const std::string at = name + ", offset " + std::to_string(i.offset - start) + ": ";
        const bool namesField =
            i.operands == Operands::Field || i.operands == Operands::ByteAndField;
        // Both the Field and ByteAndField operand forms carry a field number in value.
        if (namesField && i.value >= t.fieldCount())
            return at + std::string(i.info->name) + " names field " + std::to_string(i.value) +
                   ", which does not exist";
        if (i.operands == Operands::Offset && i.value > endOffset)
            return at + "GOTO " + std::to_string(i.value) + " leaves the program";
    }
    return std::nullopt;
}

std::optional<std::string> checkEntries(const Template& t) {
    const RuleBase& rules = t.info().ruleBase;
    // Entries may share a program; each is decoded once.
    std::unordered_set<std::uint16_t> checkedPrograms;
    std::unordered_set<std::uint32_t> checkedLists;
    for (std::uint32_t index = 0; index < rules.entryCount(); ++index) {
        const LogicEntry e = rules.entry(index);
        const std::string name = entryName(rules, index);
        if (auto why = checkNodeList(rules, name, "input", e.inputList, e.inputCount, checkedLists))
            return why;
        if (auto why =
                checkNodeList(rules, name, "output", e.outputList, e.outputCount, checkedLists))
            return why;
        // The program test comes after the list checks, so an entry whose program was already
        // decoded still has its own lists checked.
        if (!checkedPrograms.insert(e.program).second) continue;
        if (auto why = checkProgram(t, name, e.program)) return why;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckRuleBase(const Template& t) {
    const RuleBase& rules = t.info().ruleBase;
    // The node table and then the entry table start the image. With 10 nodes and 4 entries they
    // need 60 + 48 = 108 bytes.
    const std::size_t tables = RuleBase::kNodeRecordSize * rules.nodeCount() +
                               RuleBase::kEntryRecordSize * rules.entryCount();
    if (tables > rules.image().size())
        return "the node and entry tables need " + std::to_string(tables) +
               " bytes, the image has " + std::to_string(rules.image().size());
    if (auto why = checkNodes(rules)) return why;
    if (auto why = checkEntries(t)) return why;
    // With no nodes, the fields' node indexes are left unchecked.
    if (rules.nodeCount() > 0)
        for (std::uint32_t n = 0; n < t.fieldCount(); ++n) {
            // n is below fieldCount, so this lookup always finds a field.
            const CcsiField* f = t.FindFieldByNumber(n);
            if (f->nodeIndex >= rules.nodeCount())
                return "field " + std::to_string(n) + ": node " + std::to_string(f->nodeIndex) +
                       " does not exist";
        }
    return std::nullopt;
}

} // namespace lawcrate
