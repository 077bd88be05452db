/*
 * Spells amounts by printing the double in fixed notation with six decimals and reading its whole
 * digits from the right in groups of two and one. Each group is mapped through the ones and tens
 * tables and given a scale word, then put in front of what is already built. LetterOf and RomanOf
 * compute their text directly from n.
 */
#include "values/number_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lawcrate {
namespace {

constexpr const char* ones[20] = {"",        "ONE",     "TWO",       "THREE",    "FOUR",
                                  "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                                  "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                  "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};

constexpr const char* tens[10] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                                  "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// n must be 0..99; 0 gives empty text, 45 gives "FORTY-FIVE".
std::string wordsUnder100(int n) {
    if (n < 20) return ones[n];
    std::string out = tens[n / 10];
    if (n % 10 != 0) out.append("-").append(ones[n % 10]);
    return out;
}

// The digit groups from the right: tens and units, hundreds, tens and units
// of thousands, hundred-thousands, tens and units of millions, hundred-millions.
constexpr int groupWidth[] = {2, 1, 2, 1, 2, 1};
// Each scale ends in a space, so the word plus scale joins onto the text already built without
// further spacing.
constexpr const char* groupScale[] = {"",         "HUNDRED ", "THOUSAND ",
                                      "HUNDRED ", "MILLION ", "HUNDRED "};

} // namespace

std::string NumberWords(double value, bool cents) {
    if (!std::isfinite(value) || value < 0.99999) return {};
    // Six decimals, as "%f" prints them; the cents are cut from that text.
    char printed[64];
    // The 64-byte buffer holds any whole part that can pass the nine-digit check below; when
    // to_chars fails for a larger value, the result is empty.
    const auto [end, error] =
        std::to_chars(printed, printed + sizeof printed, value, std::chars_format::fixed, 6);
    if (error != std::errc()) return {};
    const std::string_view text(printed, static_cast<std::size_t>(end - printed));
    const std::size_t point = text.find('.');
    std::string_view digits = text.substr(0, point);
    // The groups end at hundred-millions; larger amounts have no words here.
    if (digits.size() > 9) return {};

    std::string result;
    // The result starts with the cents and the words are put in front of them: 5 prints as
    // "5.000000" and gives "AND  00/100".
    if (cents) result.append("AND  ").append(text.substr(point + 1, 2)).append("/100");

    bool lastGroupGaveWord = false;
    for (int g = 0; !digits.empty(); ++g) {
        // The leftmost group may be shorter than its width, e.g. the "1" of "1234" in the
        // thousands group.
        const std::size_t width = std::min<std::size_t>(groupWidth[g], digits.size());
        int n = 0;
        for (char c : digits.substr(digits.size() - width))
            n = n * 10 + (c - '0');
        digits.remove_suffix(width);
        const std::string word = wordsUnder100(n);
        if (!word.empty()) {
            std::string scale = groupScale[g];
            // "ONE HUNDRED THOUSAND": the hundreds carry the scale the empty group below left out.
            if (g == 3 && !lastGroupGaveWord)
                scale = "HUNDRED THOUSAND ";
            else if (g == 5 && !lastGroupGaveWord)
                scale = "HUNDRED MILLION ";
            // 1234.5 with cents: "THIRTY-FOUR " then "TWO HUNDRED " then "ONE THOUSAND " go in
            // front of "AND  50/100".
            result = word + " " + scale + result;
        }
        lastGroupGaveWord = !word.empty();
    }
    return result;
}

std::string LetterOf(int n, bool upper) {
    if (n < 1 || n > 26) return {};
    // 3 gives "c" (or "C").
    return std::string(1, static_cast<char>((upper ? 'A' : 'a') + n - 1));
}

// Greedy: each letter is repeated while n allows, then the subtractive value just below it is
// tried with its prefix letter (900 CM, 400 CD, 90 XC, 40 XL, 9 IX, 4 IV). 1994 gives M, CM, XC,
// IV: "MCMXCIV". 4000 and above are refused, since there is no letter above M.
std::string RomanOf(int n, bool upper) {
    if (n <= 0 || n >= 4000) return {};
    constexpr int values[7] = {1000, 500, 100, 50, 10, 5, 1};
    constexpr int subtractive[6] = {900, 400, 90, 40, 9, 4};
    const char* letters = upper ? "MDCLXVI" : "mdclxvi";
    const char* prefixes = upper ? "CCXXII" : "ccxxii";
    std::string out;
    for (int k = 0; k < 7; ++k) {
        for (; n >= values[k]; n -= values[k])
            out += letters[k];
        if (k < 6 && n >= subtractive[k]) {
            out += prefixes[k];
            out += letters[k];
            n -= subtractive[k];
        }
    }
    return out;
}

} // namespace lawcrate
