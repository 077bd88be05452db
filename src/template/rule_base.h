#pragma once
// The holder of a template's compiled logic image: a node table, an entry
// table (rules, then screens), then code and data. The logic machine reads it
// in place; the node states are the only bytes that change while it runs.

#include <cstdint>
#include <vector>

namespace lawcrate {

class Archive;

enum class NodeState : std::uint16_t {
    Open = 0,
    Answered = 1,
    ReopenedAnswered = 2,
    Reopened = 3,
    Computed = 4,
};

// One rule or screen of the entry table, with its offsets into the image.
struct LogicEntry {
    std::uint16_t program = 0;
    std::uint16_t inputCount = 0;
    std::uint16_t inputList = 0;
    std::uint16_t outputCount = 0;
    std::uint16_t outputList = 0;
};

class RuleBase {
  public:
    static constexpr std::size_t kNodeRecordSize = 6;
    static constexpr std::size_t kEntryRecordSize = 12;
    static constexpr std::uint8_t kEnd = 6;

    void Serialize(Archive& ar);
    void set(std::vector<std::uint8_t> image, std::uint16_t nodes, std::uint16_t rules,
             std::uint16_t screens);

    const std::vector<std::uint8_t>& image() const { return image_; }
    std::uint16_t nodeCount() const { return nodeCount_; }
    std::uint16_t ruleCount() const { return ruleCount_; }
    std::uint16_t screenCount() const { return screenCount_; }
    std::uint32_t entryCount() const { return std::uint32_t(ruleCount_) + screenCount_; }
    std::size_t entryTableOffset() const { return kNodeRecordSize * nodeCount_; }

    // A little-endian word of the image; 0 past its end.
    std::uint16_t word(std::size_t offset) const {
        return offset + 1 < image_.size()
                   ? std::uint16_t(image_[offset] | (image_[offset + 1] << 8))
                   : 0;
    }
    // The list of count words at offset (inputs, outputs, dependents), item i.
    std::uint16_t listItem(std::uint16_t listOffset, std::size_t i) const {
        return word(listOffset + 2 * i);
    }

    NodeState nodeState(std::uint16_t node) const {
        return static_cast<NodeState>(word(kNodeRecordSize * node));
    }
    void setNodeState(std::uint16_t node, NodeState state);
    std::uint16_t dependentCount(std::uint16_t node) const {
        return word(kNodeRecordSize * node + 2);
    }
    std::uint16_t dependentList(std::uint16_t node) const {
        return word(kNodeRecordSize * node + 4);
    }
    LogicEntry entry(std::uint32_t index) const;
    bool isScreen(std::uint32_t index) const { return index >= ruleCount_ && index < entryCount(); }

    // Interview position: the screen it stands on (an entry index, the first
    // screen after loading) and the screens passed on the way forward.
    std::uint32_t currentScreen = 0;
    std::vector<std::uint16_t> screenHistory;
    bool stable = false;
    bool wrapped = false;

  private:
    std::vector<std::uint8_t> image_;
    std::uint16_t nodeCount_ = 0;
    std::uint16_t ruleCount_ = 0;
    std::uint16_t screenCount_ = 0;
};

} // namespace lawcrate
