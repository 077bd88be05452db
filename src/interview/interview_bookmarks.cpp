/*
 * Keeps bookmarks in a vector in the order they were added, with a hash map from each key to its
 * vector position, so a key lookup is a map lookup. Add appends and records the new position. Both
 * truncations cut a tail through eraseFrom, so every map entry that remains still points at the
 * right item. Serialize writes the vector in order. On load it rebuilds both containers through
 * Add in a fresh object and replaces this one only after every entry was read.
 */
#include "interview/interview_bookmarks.h"

#include "store/archive.h"

namespace lawcrate {

namespace {
// The smallest stored bookmark: an empty key (one length byte) and two words.
constexpr std::size_t kMinBookmarkBytes = 1 + 2 + 2;
} // namespace

// substr takes fewer characters when the code is shorter than four. Instance 300 has high byte 1
// and low byte 44, so "WILL" gives "WILL144".
std::string InterviewBookmarks::MakeKey(const std::string& questionCode, std::uint16_t instance) {
    return questionCode.substr(0, 4) + std::to_string(instance >> 8) +
           std::to_string(instance & 0xFF);
}

bool InterviewBookmarks::Add(const std::string& key, std::uint16_t pagePosition,
                             std::uint16_t screen) {
    if (Contains(key)) return false;
    // The map gets the position the new item will take, which is the vector size before the push.
    index_.emplace(key, items_.size());
    items_.push_back({key, pagePosition, screen});
    return true;
}

void InterviewBookmarks::TruncateAfterScreen(std::uint16_t s) {
    // The scan stops at the first bookmark past s. All later bookmarks go with it, even those
    // whose screens are at or below s.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].screen > s) {
            eraseFrom(i);
            return;
        }
    }
}

void InterviewBookmarks::TruncateAtKey(const std::string& key) {
    if (auto i = IndexOf(key)) eraseFrom(*i);
}

void InterviewBookmarks::Clear() {
    items_.clear();
    index_.clear();
}

std::vector<Bookmark> InterviewBookmarks::Recent(std::size_t n) const {
    std::vector<Bookmark> recent;
    for (auto it = items_.rbegin(); it != items_.rend() && recent.size() < n; ++it)
        recent.push_back(*it);
    return recent;
}

std::optional<std::size_t> InterviewBookmarks::IndexOf(const std::string& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void InterviewBookmarks::eraseFrom(std::size_t first) {
    // Map entries for the tail are dropped before the tail is erased, while their keys can still
    // be read. Entries before first keep their positions unchanged.
    for (std::size_t i = first; i < items_.size(); ++i)
        index_.erase(items_[i].key);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end());
}

void InterviewBookmarks::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.writeDword(static_cast<std::uint32_t>(items_.size()));
        for (const Bookmark& b : items_) {
            ar.writeString(b.key);
            ar.writeWord(b.pagePosition);
            ar.writeWord(b.screen);
        }
        return;
    }
    std::uint32_t n = ar.readDword();
    // Each bookmark needs at least kMinBookmarkBytes, so a count of 1000 needs 5000 bytes left.
    // The product is taken in 64 bits so that a huge count cannot wrap.
    if (std::uint64_t(n) * kMinBookmarkBytes > ar.remaining())
        throw ArchiveError(ArchiveCause::EndOfFile, "bookmark count larger than the stream");
    // Loading into a separate object means a throw part way through leaves this one as it was.
    InterviewBookmarks loaded;
    loaded.items_.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string key = ar.readString();
        std::uint16_t pagePosition = ar.readWord();
        std::uint16_t screen = ar.readWord();
        // Keys are unique while the interview runs; a repeated one can only
        // come from damage, and would leave the map pointing at one of two.
        if (!loaded.Add(key, pagePosition, screen))
            throw ArchiveError(ArchiveCause::Generic, "bookmark \"" + key + "\" stored twice");
    }
    *this = std::move(loaded);
}

} // namespace lawcrate
