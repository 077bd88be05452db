/*
 * Turns typed search text into lower-case terms and tests a lower-case text against them by
 * substring search, with SearchText building that text from an entry's parts.
 */
#include "app/catalog_search.h"

#include "platform/encoding.h"

namespace lawcrate {

SearchCriterion ParseSearchCriterion(std::string_view typed) {
    SearchCriterion criterion;
    // Only blanks are trimmed; "  ab " leaves "ab", which is too short.
    const std::size_t begin = typed.find_first_not_of(' ');
    const std::size_t end = typed.find_last_not_of(' ');
    const std::string_view text =
        begin == std::string_view::npos ? std::string_view{} : typed.substr(begin, end - begin + 1);
    if (text.size() <= 2) {
        criterion.problem = kSearchTooShort;
        return criterion;
    }
    const std::string lower = asciiLower(text);
    std::size_t start = 0;
    // The `<=` takes the piece after the last separator. Repeated separators give empty pieces
    // that the length test drops: "will, tax" gives "will" and "tax", while "an of" gives no term.
    while (start <= lower.size()) {
        std::size_t stop = lower.find_first_of(" ,.:;", start);
        if (stop == std::string::npos) stop = lower.size();
        if (stop - start > 2) criterion.terms.push_back(lower.substr(start, stop - start));
        start = stop + 1;
    }
    if (criterion.terms.empty()) criterion.problem = kSearchNoTerm;
    return criterion;
}

bool MatchesSearch(const std::vector<std::string>& terms, std::string_view text) {
    // An empty term list matches every text.
    for (const std::string& term : terms)
        if (text.find(term) == std::string_view::npos) return false;
    return true;
}

std::string SearchText(std::string_view keywords, std::string_view title,
                       std::string_view variantName) {
    std::string text;
    text.reserve(keywords.size() + title.size() + variantName.size() + 2);
    // No term holds a blank, so the single blanks keep a term from matching across two parts.
    text.append(keywords).append(" ").append(title).append(" ").append(variantName);
    return asciiLower(text);
}

} // namespace lawcrate
