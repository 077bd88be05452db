#pragma once
// Finding entries of a pick list as the user types: completion of a free
// text box from the list, the look-up of an answer set into the box, and
// the type-ahead of a box that takes only the list's entries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

// The entries of a pick list in list order, with an index in byte order
// (case matters) for prefix look-ups.
class PickListIndex {
  public:
    PickListIndex() = default;
    explicit PickListIndex(std::vector<std::string> entries);

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // List positions. The first entry in byte order that starts with prefix
    // (nothing for an empty prefix); of equal entries, the earliest in the list.
    std::optional<std::size_t> firstStartingWith(std::string_view prefix) const;
    // The same, but letters in either case match.
    std::optional<std::size_t> firstStartingWithAnyCase(std::string_view prefix) const;
    // The first entry in list order that holds text somewhere.
    std::optional<std::size_t> firstContaining(std::string_view text) const;
    // The entry equal to text.
    std::optional<std::size_t> find(std::string_view text) const;

  private:
    std::vector<std::string> entries_;
    std::vector<std::size_t> sorted_; // list positions in byte order of their entries
};

// What the box shows after a look-up: an entry, with [selectFrom, end) of
// it selected so that typing on replaces the completed part.
struct PickListCompletion {
    std::size_t entry = 0;
    std::string text;
    std::size_t selectFrom = 0;
    bool operator==(const PickListCompletion&) const = default;
};

// The typed text completed from the list; nothing leaves the text as typed.
std::optional<PickListCompletion> CompleteTyped(const PickListIndex& list, std::string_view typed);
// An answer set into the box: completed as typed text, or else the first
// entry that holds it, shown whole. Nothing for an empty text: the box then
// has no selection.
std::optional<PickListCompletion> LookUpAnswer(const PickListIndex& list, std::string_view answer);

// Type-ahead in a box that takes only the list's entries: each character
// extends the text looked for, which starts afresh after a pause of more
// than three seconds.
class PickListTypeAhead {
  public:
    static constexpr std::int64_t kPauseMilliseconds = 3000;

    // A printable character typed at nowMs: the entry to select, if any
    // starts with the text so far (in the same case first, else in any case).
    std::optional<std::size_t> type(char c, std::int64_t nowMs, const PickListIndex& list);
    // Any other key.
    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::int64_t last_ = 0;
};

// The pieces of text between separators, in order, up to the first empty one.
std::vector<std::string> SplitText(std::string_view text, char separator);

} // namespace lawcrate
