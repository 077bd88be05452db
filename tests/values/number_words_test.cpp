/*
 * Table-driven tests fix the output of NumberWords, RomanOf and LetterOf, streaming each input
 * into the failure message so a broken row is named. The NumberWords rows show the value is first
 * printed with six decimals, so 1.9999999 becomes 2.000000 and reads TWO while 1.999999 stays ONE.
 * Words are uppercase, each followed by a space, with hyphenated tens and empty groups skipped, as
 * in ONE HUNDRED THOUSAND FIVE.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values/number_words.h"

namespace lawcrate {
namespace {

TEST(NumberWords, WholeAmounts) {
    // The largest named value is 999999999, so MILLION is the highest scale word these rows need.
    const std::pair<double, const char*> cases[] = {
        {1, "ONE "},
        {5, "FIVE "},
        {10, "TEN "},
        {11, "ELEVEN "},
        {19, "NINETEEN "},
        {20, "TWENTY "},
        {21, "TWENTY-ONE "},
        {99, "NINETY-NINE "},
        {100, "ONE HUNDRED "},
        {101, "ONE HUNDRED ONE "},
        {110, "ONE HUNDRED TEN "},
        {1000, "ONE THOUSAND "},
        {1234.5, "ONE THOUSAND TWO HUNDRED THIRTY-FOUR "},
        {12.7, "TWELVE "},
        {1.999999, "ONE "},
        {1.9999999, "TWO "}, // six decimals round up first
        {100005, "ONE HUNDRED THOUSAND FIVE "},
        {250000, "TWO HUNDRED FIFTY THOUSAND "},
        {1100000, "ONE MILLION ONE HUNDRED THOUSAND "},
        {200000005, "TWO HUNDRED MILLION FIVE "},
        {310000000, "THREE HUNDRED TEN MILLION "},
        {999999999, "NINE HUNDRED NINETY-NINE MILLION NINE HUNDRED NINETY-NINE THOUSAND NINE "
                    "HUNDRED NINETY-NINE "},
        {0.99999, ""}, // prints as 0.999990: no whole part to name
    };
    for (const auto& [value, words] : cases)
        EXPECT_EQ(NumberWords(value, false), words) << value;
}

TEST(NumberWords, WithCents) {
    // Cents follow AND and two spaces as a two-digit numerator over 100, cut from the printed
    // digits rather than rounded, so 12.349 gives 34, not 35.
    const std::pair<double, const char*> cases[] = {
        {5, "FIVE AND  00/100"},
        {1234.5, "ONE THOUSAND TWO HUNDRED THIRTY-FOUR AND  50/100"},
        {1.999999, "ONE AND  99/100"},
        {1.9999999, "TWO AND  00/100"},
        {12.349, "TWELVE AND  34/100"}, // cut, not rounded
        {100000.07, "ONE HUNDRED THOUSAND AND  07/100"},
    };
    for (const auto& [value, words] : cases)
        EXPECT_EQ(NumberWords(value, true), words) << value;
}

TEST(NumberWords, NothingToSay) {
    // Each input yields an empty string in both modes: zero, fractions below one, negatives,
    // values reaching one billion once printed with six decimals, infinities and NaN.
    const double nothing[] = {
        0,
        0.5,
        0.99998,
        -5,
        -0.0,
        1e9,
        999999999.9999999, // prints as 1000000000.000000
        1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (double value : nothing) {
        EXPECT_EQ(NumberWords(value, false), "") << value;
        EXPECT_EQ(NumberWords(value, true), "") << value;
    }
}

TEST(RomanOf, Numerals) {
    struct Case {
        int n;
        bool upper;
        const char* roman;
    };
    // Only 1 through 3999 produce numerals; 4000, 0 and -1 give empty strings, and the upper flag
    // changes only letter case.
    const Case cases[] = {
        {1, true, "I"},
        {4, false, "iv"},
        {9, true, "IX"},
        {14, true, "XIV"},
        {40, true, "XL"},
        {49, true, "XLIX"},
        {90, true, "XC"},
        {400, true, "CD"},
        {444, false, "cdxliv"},
        {1997, true, "MCMXCVII"},
        {1997, false, "mcmxcvii"},
        {2024, true, "MMXXIV"},
        {3888, true, "MMMDCCCLXXXVIII"},
        {3999, true, "MMMCMXCIX"},
        {4000, true, ""},
        {0, true, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RomanOf(c.n, c.upper), c.roman) << c.n;
}

TEST(LetterOf, Letters) {
    struct Case {
        int n;
        bool upper;
        const char* letter;
    };
    // Only 1 through 26 map to a letter; 27, 0 and -1 give empty strings.
    const Case cases[] = {
        {1, false, "a"}, {1, true, "A"}, {26, false, "z"}, {26, true, "Z"},
        {27, true, ""},  {0, true, ""},  {-1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterOf(c.n, c.upper), c.letter) << c.n;
}

} // namespace
} // namespace lawcrate
