/*
 * Looks up pick-list entries by prefix, exactly or by substring. PickListIndex keeps the entries
 * in list order and, built once in the constructor, their positions in byte order. The
 * case-sensitive prefix search binary-searches those positions, while the other searches walk
 * linearly. CompleteTyped, LookUpAnswer and PickListTypeAhead all start from that prefix search.
 */
#include "app/pick_list_search.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace lawcrate {

namespace {

// Folds only ASCII capitals; every other byte compares as it is.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithAnyCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return foldCase(a) == foldCase(b); });
}

} // namespace

PickListIndex::PickListIndex(std::vector<std::string> entries) : entries_(std::move(entries)) {
    sorted_.resize(entries_.size());
    // The stable sort keeps duplicate entries in list order, so firstStartingWith gets the
    // earliest of them.
    std::iota(sorted_.begin(), sorted_.end(), std::size_t{0});
    // std::string compares bytes as unsigned characters.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [this](std::size_t a, std::size_t b) { return entries_[a] < entries_[b]; });
}

std::optional<std::size_t> PickListIndex::firstStartingWith(std::string_view prefix) const {
    if (prefix.empty()) return std::nullopt;
    // Entries with the prefix sort together, at or after the prefix itself, so the first entry not
    // less than it matches if any entry does. Example: {"beta", "Alpha", "alpha"} sort as Alpha,
    // alpha, beta, and "al" lands on "alpha", position 2.
    const auto at = std::lower_bound(
        sorted_.begin(), sorted_.end(), prefix,
        [this](std::size_t entry, std::string_view p) { return entries_[entry] < p; });
    if (at == sorted_.end() || !std::string_view(entries_[*at]).starts_with(prefix))
        return std::nullopt;
    return *at;
}

std::optional<std::size_t> PickListIndex::firstStartingWithAnyCase(std::string_view prefix) const {
    if (prefix.empty()) return std::nullopt;
    // With the same entries, "al" reaches "Alpha" first and yields position 1.
    for (const std::size_t entry : sorted_)
        if (startsWithAnyCase(entries_[entry], prefix)) return entry;
    return std::nullopt;
}

std::optional<std::size_t> PickListIndex::firstContaining(std::string_view text) const {
    // An empty text is found in every entry, so it yields position 0.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].find(text) != std::string::npos) return i;
    return std::nullopt;
}

std::optional<std::size_t> PickListIndex::find(std::string_view text) const {
    const std::optional<std::size_t> entry = firstStartingWith(text);
    // An equal entry sorts first among the entries it prefixes, so only the found entry needs
    // comparing.
    if (entry && entries_[*entry] == text) return entry;
    return std::nullopt;
}

std::optional<PickListCompletion> CompleteTyped(const PickListIndex& list, std::string_view typed) {
    const std::optional<std::size_t> entry = list.firstStartingWith(typed);
    if (!entry) return std::nullopt;
    // Selecting from the typed length marks the completed tail: "al" completed to "alpha" selects
    // from 2.
    return PickListCompletion{*entry, list.entries()[*entry], typed.size()};
}

std::optional<PickListCompletion> LookUpAnswer(const PickListIndex& list, std::string_view answer) {
    if (answer.empty()) return std::nullopt;
    if (std::optional<PickListCompletion> completed = CompleteTyped(list, answer)) return completed;
    const std::optional<std::size_t> entry = list.firstContaining(answer);
    if (!entry) return std::nullopt;
    const std::string& text = list.entries()[*entry];
    // Selecting from the end leaves nothing selected while the whole entry is shown.
    return PickListCompletion{*entry, text, text.size()};
}

std::optional<std::size_t> PickListTypeAhead::type(char c, std::int64_t nowMs,
                                                   const PickListIndex& list) {
    // A gap of exactly 3000 ms still extends the text.
    if (nowMs - last_ > kPauseMilliseconds) text_.clear();
    last_ = nowMs;
    text_ += c;
    if (std::optional<std::size_t> entry = list.firstStartingWith(text_)) return entry;
    // Nobody holds Shift to jump in a list of names.
    return list.firstStartingWithAnyCase(text_);
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::string_view piece = text.substr(0, end);
        // A leading separator or two separators in a row end the split: "a,,b" gives {"a"}.
        if (piece.empty()) break;
        pieces.emplace_back(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return pieces;
}

} // namespace lawcrate
