/*
 * Checks four kinds of pick-list search and a text splitter. PickListIndex answers prefix and
 * exact look-ups over its entries in byte order, but reports positions in list order.
 * CompleteTyped and LookUpAnswer build on it and give back the entry to show and how many of its
 * characters count as typed. PickListTypeAhead keeps the typed text from one key press to the next
 * and starts it again after a pause. Every table row runs on its own, except the type-ahead steps,
 * which share one object in order.
 */
#include <gtest/gtest.h>

#include "app/pick_list_search.h"

namespace lawcrate {
namespace {

// List positions are Texas 0, Alaska 1 and 9, Alabama 2, Maine 3, alpha 4, Michigan 5,
// Massachusetts 6, the entry starting with byte 0xC9 at 7, and Ohio 8. In byte order they run
// Alabama, Alaska, Alaska, Maine, Massachusetts, Michigan, Ohio, Texas, alpha, then position 7.
const PickListIndex kStates({"Texas", "Alaska", "Alabama", "Maine", "alpha", "Michigan",
                             "Massachusetts", "\xC9tat", "Ohio", "Alaska"});

// Each expected value is a list position. With "M", Maine comes before Massachusetts because 'i'
// sorts below 's', and Massachusetts before Michigan because 'a' sorts below 'i'. With "al", every
// capital sorts below lower case, so alpha is the only match.
TEST(PickListSearch, PrefixLookUpInByteOrder) {
    const struct {
        const char* name;
        std::string prefix;
        std::optional<std::size_t> entry;
    } cases[] = {
        {"the first in byte order, not in list order", "Ala", 2},
        {"one more letter", "Alas", 1}, // the earlier of the two equal entries
        {"the whole entry", "Maine", 3},
        {"case matters", "ala", std::nullopt},
        {"lower case after every capital", "al", 4},
        {"bytes above 127 after ASCII", "\xC9", 7},
        {"M starts two entries; byte order picks Maine", "M", 3},
        {"Ma", "Mas", 6},
        {"longer than every entry", "Alabamas", std::nullopt},
        {"nothing typed", "", std::nullopt},
        {"before every entry", "0", std::nullopt},
        {"after every entry", "\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kStates.firstStartingWith(c.prefix), c.entry);
    }
    // find wants the whole entry: of the two Alaskas it returns position 1, and empty text finds
    // nothing.
    EXPECT_EQ(kStates.find("Alaska"), 1u);
    EXPECT_EQ(kStates.find("Alask"), std::nullopt);
    EXPECT_EQ(kStates.find(""), std::nullopt);
    EXPECT_EQ(PickListIndex().firstStartingWith("A"), std::nullopt);
}

// The third value is how many characters count as typed, here the prefix length (3, 4, 6).
// Matching is case-sensitive, so "ala" completes nothing.
TEST(PickListSearch, CompletingTypedText) {
    const PickListIndex list({"Alabama", "Alaska"});
    // Ala shows Alabama with "bama" selected; typing s over it shows Alaska with "ka" selected.
    EXPECT_EQ(CompleteTyped(list, "Ala"), (PickListCompletion{0, "Alabama", 3}));
    EXPECT_EQ(CompleteTyped(list, "Alas"), (PickListCompletion{1, "Alaska", 4}));
    EXPECT_EQ(CompleteTyped(list, "Alaska"), (PickListCompletion{1, "Alaska", 6}));
    EXPECT_EQ(CompleteTyped(PickListIndex({"Alabama"}), "ala"), std::nullopt);
    EXPECT_EQ(CompleteTyped(list, ""), std::nullopt);
}

// A prefix match is tried first, as in CompleteTyped. Failing that, the first entry in list order
// that contains the text is shown, with its whole length (12 for North Dakota) as the typed count.
// "th" is inside both Dakotas, so North Dakota at position 1 wins.
TEST(PickListSearch, SettingAnAnswer) {
    const PickListIndex list({"New York", "North Dakota", "South Dakota", "Ohio"});
    const struct {
        const char* name;
        std::string answer;
        std::optional<PickListCompletion> shown;
    } cases[] = {
        {"a start is completed", "Nor", PickListCompletion{1, "North Dakota", 3}},
        {"found only inside an entry", "Dakota", PickListCompletion{1, "North Dakota", 12}},
        {"inside, the first in list order", "th", PickListCompletion{1, "North Dakota", 12}},
        {"inside, case matters", "york", std::nullopt},
        {"found nowhere", "Texas", std::nullopt},
        {"empty: no selection", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LookUpAnswer(list, c.answer), c.shown);
    }
}

// The steps share one object and times are in milliseconds. A gap of exactly 3000 (5500 to 8500)
// carries on the text, while 3001 (9000 to 12001) restarts it. A failed look-up still keeps its
// text ("Mix"). Lower-case "m" and "ma" find maple by exact case, but "mai" has no exact match and
// finds Maine ignoring case.
TEST(PickListSearch, TypeAheadStartsAfreshAfterAPause) {
    const PickListIndex list({"Alabama", "Alaska", "Maine", "Michigan", "maple"});
    const struct {
        const char* name;
        char c;
        std::int64_t at;
        std::string text;
        std::optional<std::size_t> entry;
    } steps[] = {
        {"A", 'A', 1000, "A", 0},
        {"Al", 'l', 1500, "Al", 0},
        {"four seconds later M starts anew", 'M', 5500, "M", 2},
        {"exactly three seconds on, it goes on", 'i', 8500, "Mi", 3},
        {"Mix is nothing", 'x', 9000, "Mix", std::nullopt},
        {"a little more than three seconds later", 'a', 12001, "a", 0},
        {"lower case finds lower case first", 'm', 15100, "m", 4},
        {"and else any case", 'a', 15200, "ma", 4},
        {"Mai in any case", 'i', 15300, "mai", 2},
    };
    PickListTypeAhead typeAhead;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(typeAhead.type(s.c, s.at, list), s.entry);
        EXPECT_EQ(typeAhead.text(), s.text);
    }
    // clear() empties the text, so 'M' only 100 later still starts anew and lands on Maine.
    typeAhead.clear();
    EXPECT_EQ(typeAhead.type('M', 15400, list), 2u);
    EXPECT_EQ(typeAhead.text(), "M");
}

// Splitting stops at the first empty piece, so a doubled separator ends the list and a leading one
// gives nothing. A trailing separator adds no piece, and spaces inside pieces stay.
TEST(PickListSearch, SplitText) {
    const struct {
        const char* name;
        std::string text;
        char separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"pieces in order", "Ohio|Texas|Maine", '|', {"Ohio", "Texas", "Maine"}},
        {"two separators in a row end the list", "Ohio||Texas", '|', {"Ohio"}},
        {"a trailing separator", "Ohio|Texas|", '|', {"Ohio", "Texas"}},
        {"a leading separator", "|Ohio", '|', {}},
        {"no separator", "Ohio", '|', {"Ohio"}},
        {"empty", "", '|', {}},
        {"blanks are kept", " a | b ", '|', {" a ", " b "}},
        {"a newline separator", "a\nb", '\n', {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitText(c.text, c.separator), c.pieces);
    }
}

} // namespace
} // namespace lawcrate
