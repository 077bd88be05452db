#pragma once
// The holder of a template's compiled logic image: a node table, an entry
// table (rules, then screens), then code and data. The logic machine reads it.

#include <cstdint>
#include <vector>

namespace lawcrate {

class Archive;

class RuleBase {
  public:
    static constexpr std::size_t kNodeRecordSize = 6;
    static constexpr std::size_t kEntryRecordSize = 12;

    void Serialize(Archive& ar);

    const std::vector<std::uint8_t>& image() const { return image_; }
    std::uint16_t nodeCount() const { return nodeCount_; }
    std::uint16_t ruleCount() const { return ruleCount_; }
    std::uint16_t screenCount() const { return screenCount_; }

    // Offsets into the image: the node table starts it, the entry table follows.
    std::size_t nodeTableOffset() const { return 0; }
    std::size_t entryTableOffset() const { return kNodeRecordSize * nodeCount_; }

    // The screen the interview stands on, an index into the entry table;
    // loading sets it to the first screen entry.
    std::uint32_t currentScreen = 0;

    void set(std::vector<std::uint8_t> image, std::uint16_t nodes, std::uint16_t rules,
             std::uint16_t screens);

  private:
    std::vector<std::uint8_t> image_;
    std::uint16_t nodeCount_ = 0;
    std::uint16_t ruleCount_ = 0;
    std::uint16_t screenCount_ = 0;
};

} // namespace lawcrate
