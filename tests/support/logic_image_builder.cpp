/*
 * Collects nodes, rules and screens for a test and lays them out as one little-endian rule base
 * image passed to RuleBase::set. Nodes and entries are numbered in the order added, with rules
 * before screens, and build turns each entry's inputs into a list of dependent entries per node.
 * The image opens with a 6-byte record per node and a 12-byte record per entry, followed by the
 * word lists and programs those records reach by offset.
 */
#include "support/logic_image_builder.h"

#include <map>
#include <stdexcept>
#include <string>

namespace lawcrate::testing {

// Returns the new node's number, counting from 0.
std::uint16_t LogicImageBuilder::addNode() {
    return nodes_++;
}

std::uint32_t LogicImageBuilder::addRule(std::initializer_list<std::uint16_t> inputs,
                                         std::initializer_list<std::uint16_t> outputs,
                                         const Program& program) {
    return addRule(std::vector<std::uint16_t>(inputs), std::vector<std::uint16_t>(outputs),
                   program);
}

std::uint32_t LogicImageBuilder::addScreen(std::initializer_list<std::uint16_t> inputs,
                                           std::initializer_list<std::uint16_t> outputs,
                                           const Program& program) {
    return addScreen(std::vector<std::uint16_t>(inputs), std::vector<std::uint16_t>(outputs),
                     program);
}

std::uint32_t LogicImageBuilder::addRule(const std::vector<std::uint16_t>& inputs,
                                         const std::vector<std::uint16_t>& outputs,
                                         const Program& program) {
    // A rule added after a screen would shift the number addScreen already returned for every
    // screen.
    if (!screens_.empty()) throw std::logic_error("rules come before screens");
    rules_.push_back({inputs, outputs, program.bytes});
    return static_cast<std::uint32_t>(rules_.size() - 1);
}

std::uint32_t LogicImageBuilder::addScreen(const std::vector<std::uint16_t>& inputs,
                                           const std::vector<std::uint16_t>& outputs,
                                           const Program& program) {
    screens_.push_back({inputs, outputs, program.bytes});
    // Screens are numbered after all rules: with 3 rules the first screen is 3.
    return static_cast<std::uint32_t>(rules_.size() + screens_.size() - 1);
}

void LogicImageBuilder::build(RuleBase& rb) const {
    std::vector<const Entry*> entries;
    for (const Entry& e : rules_)
        entries.push_back(&e);
    for (const Entry& e : screens_)
        entries.push_back(&e);

    // Lists, for each node, the entries that read it; an input naming a node never added throws
    // std::out_of_range from at.
    std::vector<std::vector<std::uint16_t>> dependents(nodes_);
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::uint16_t in : entries[i]->inputs)
            dependents.at(in).push_back(std::uint16_t(i));

    std::vector<std::uint8_t> image(6 * nodes_ + 12 * entries.size());
    auto put = [&](std::size_t at, std::uint16_t w) {
        image[at] = w & 0xFF;
        image[at + 1] = w >> 8;
    };
    // Equal lists, like equal programs, are stored once.
    std::map<std::vector<std::uint16_t>, std::uint16_t> lists;
    // Equal lists share one offset, whatever their kind. With 2 nodes and one rule reading node 0
    // and writing node 1: the records fill 0 to 23, node 0's list {0} goes at 24, node 1's empty
    // list is recorded at 26, the rule's inputs {0} reuse 24, its outputs {1} go at 26 and its
    // program at 28.
    auto append = [&](const std::vector<std::uint16_t>& list) {
        auto [it, isNew] = lists.emplace(list, static_cast<std::uint16_t>(image.size()));
        if (!isNew) return it->second;
        auto offset = static_cast<std::uint16_t>(image.size());
        for (std::uint16_t w : list) {
            image.push_back(w & 0xFF);
            image.push_back(w >> 8);
        }
        return offset;
    };
    for (std::uint16_t n = 0; n < nodes_; ++n) {
        put(6 * n + 2, static_cast<std::uint16_t>(dependents[n].size()));
        put(6 * n + 4, append(dependents[n]));
    }
    // Entries with the same program bytes share one copy of them.
    std::map<std::vector<std::uint8_t>, std::uint16_t> programs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry record: +2 holds the program offset, +4 and +6 the input count and offset, +8 and
        // +10 the output count and offset; the first word of every record stays zero.
        std::size_t at = 6 * nodes_ + 12 * i;
        put(at + 4, static_cast<std::uint16_t>(entries[i]->inputs.size()));
        put(at + 6, append(entries[i]->inputs));
        put(at + 8, static_cast<std::uint16_t>(entries[i]->outputs.size()));
        put(at + 10, append(entries[i]->outputs));
        auto [it, isNew] =
            programs.emplace(entries[i]->program, static_cast<std::uint16_t>(image.size()));
        put(at + 2, it->second);
        if (isNew)
            image.insert(image.end(), entries[i]->program.begin(), entries[i]->program.end());
    }
    // Offsets are 16-bit, so a larger image could not be addressed; the size is checked once the
    // layout is complete.
    if (image.size() > 0xFFFF)
        throw std::length_error("a rule base image holds at most 64 KiB, not " +
                                std::to_string(image.size()));
    rb.set(std::move(image), nodes_, static_cast<std::uint16_t>(rules_.size()),
           static_cast<std::uint16_t>(screens_.size()));
}

} // namespace lawcrate::testing
