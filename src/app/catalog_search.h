#pragma once
// The New Document window's word search: the words typed turned into the
// terms to look for, and the test of an entry's search text against them.
// Every term must occur somewhere in the text, inside longer words too, in
// any order, without regard to case.

#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

inline constexpr int kSearchFieldLength = 25;

inline constexpr const char* kSearchTooShort = "Please enter the desired word and try again.";
inline constexpr const char* kSearchNoTerm = "Invalid search criterion, please try again.";
inline constexpr const char* kSearchNoMatch = "No match was found.";
inline constexpr const char* kNoDocumentFound = "No document was found.";

struct SearchCriterion {
    std::vector<std::string> terms; // lower case, each longer than two characters
    // The message that stops the search, or null when the terms can be searched for.
    const char* problem = nullptr;
};

// Trims spaces at both ends; two characters or fewer are too short. The rest,
// in lower case, is split at spaces, commas, full stops, colons and
// semicolons, and the pieces longer than two characters are the terms.
SearchCriterion ParseSearchCriterion(std::string_view typed);

// True when every term occurs in text (which is already in lower case).
bool MatchesSearch(const std::vector<std::string>& terms, std::string_view text);

// An entry's or a variant's search text: keywords, title and variant name,
// in lower case.
std::string SearchText(std::string_view keywords, std::string_view title,
                       std::string_view variantName);

} // namespace lawcrate
