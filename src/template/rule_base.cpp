/*
 * Holds the logic image with its node, rule and screen counts; loading and set() both replace the
 * image and reset the screen position.
 */
#include "template/rule_base.h"

#include "store/archive.h"

namespace lawcrate {

void RuleBase::set(std::vector<std::uint8_t> image, std::uint16_t nodes, std::uint16_t rules,
                   std::uint16_t screens) {
    image_ = std::move(image);
    nodeCount_ = nodes;
    ruleCount_ = rules;
    screenCount_ = screens;
    // The screen position starts at the rule count and the history starts empty.
    currentScreen = rules;
    screenHistory.clear();
}

void RuleBase::setNodeState(std::uint16_t node, NodeState state) {
    std::size_t at = kNodeRecordSize * node;
    // A node whose two-byte record would end past the image is ignored.
    if (at + 1 >= image_.size()) return;
    image_[at] = static_cast<std::uint8_t>(state);
    image_[at + 1] = 0;
}

LogicEntry RuleBase::entry(std::uint32_t index) const {
    std::size_t at = entryTableOffset() + kEntryRecordSize * index;
    // The first two bytes of each entry record are skipped; five words follow.
    return {word(at + 2), word(at + 4), word(at + 6), word(at + 8), word(at + 10)};
}

void RuleBase::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        std::uint32_t length = ar.readDword();
        // Checked before allocating, so a damaged length cannot ask for more memory than the
        // stream could fill.
        if (length > ar.remaining())
            throw ArchiveError(ArchiveCause::EndOfFile, "logic image longer than the stream");
        std::vector<std::uint8_t> image(length);
        ar.readRaw(image.data(), length);
        std::uint16_t nodes = ar.readWord();
        std::uint16_t rules = ar.readWord();
        std::uint16_t screens = ar.readWord();
        set(std::move(image), nodes, rules, screens);
    } else {
        ar.writeDword(static_cast<std::uint32_t>(image_.size()));
        ar.writeRaw(image_.data(), image_.size());
        ar.writeWord(nodeCount_);
        ar.writeWord(ruleCount_);
        ar.writeWord(screenCount_);
    }
}

} // namespace lawcrate
