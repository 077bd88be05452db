#pragma once
// The interview's bookmarks: pages the user marked to come back to, in the
// order they were added, each found again by a key made of the page's
// question code and instance.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lawcrate {

class Archive;

struct Bookmark {
    std::string key;
    std::uint16_t pagePosition = 0; // 1-based position in the page list
    std::uint16_t screen = 0;       // entry index of the page's screen

    bool operator==(const Bookmark&) const = default;
};

class InterviewBookmarks {
  public:
    // The four characters of the question code, then the decimal digits of
    // the instance's high byte and then of its low byte: instance 12 of
    // "WILL" is "WILL012", instance 256 is "WILL10".
    static std::string MakeKey(const std::string& questionCode, std::uint16_t instance);

    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    // Appends a bookmark; false (and nothing changes) when the key is present.
    bool Add(const std::string& key, std::uint16_t pagePosition, std::uint16_t screen);
    // Removes every bookmark from the first one whose screen is above s to the end.
    void TruncateAfterScreen(std::uint16_t s);
    // Removes the bookmark with this key and every later one; nothing when absent.
    void TruncateAtKey(const std::string& key);
    void Clear();

    // The n most recent bookmarks, most recent first.
    std::vector<Bookmark> Recent(std::size_t n) const;

    const std::vector<Bookmark>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Bookmark& at(std::size_t index) const { return items_.at(index); }
    std::optional<std::size_t> IndexOf(const std::string& key) const;

    // The bare stored form: DWORD count, then per bookmark its key, page
    // position and screen. Loading replaces the bookmarks only when the whole
    // form was read; a damaged form throws ArchiveError.
    void Serialize(Archive& ar);

    bool operator==(const InterviewBookmarks& other) const { return items_ == other.items_; }

  private:
    void eraseFrom(std::size_t first);
    std::vector<Bookmark> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace lawcrate
