#pragma once
// What the entry controls accept: one table, typed through every view of
// the interview. The page holds fields of the promissory note, one of each
// kind: a text, a number, a percentage, a date, a check box, two options
// and a list that allows only its entries.

#include <string>
#include <vector>

namespace lawcrate::testing {

inline const std::vector<std::string> kInputPageFields = {"LNAM", "AMNT", "RATE", "DUED",
                                                          "LATE", "NOIN", "INTR", "GSTA"};

struct InputCase {
    const char* what;
    const char* token;
    std::string typed; // UTF-8
    bool accepted;
    // What the control holds afterwards: its text, or "[x]"/"[ ]" for a mark.
    std::string holds;
};

// An answer of the longest length, and one character more.
inline const std::string kLongestAnswer(32000, 'a');
inline const std::string kTooLongAnswer(32001, 'a');

// Each case starts from a fresh page of a new document: numbers at 0, no date,
// check boxes and options clear.
inline const std::vector<InputCase> kInputCases = {
    {"text as typed", "LNAM", "Ann Lender", true, "Ann Lender"},
    {"text keeps a brace", "LNAM", "Tom {Brace}", true, "Tom {Brace}"},
    {"a number with separators and a dollar sign", "AMNT", "$1,250.50", true, "$1,250.50"},
    {"the largest number", "AMNT", "99999999", true, "99999999"},
    {"a number over the largest", "AMNT", "100000000", false, "0"},
    {"a negative number", "AMNT", "-5", false, "0"},
    {"not a number", "AMNT", "12abc", false, "0"},
    {"a dollar sign alone is no answer", "AMNT", "$", true, "$"},
    {"a percentage up to 100", "RATE", "100%", true, "100%"},
    {"a percentage over 100", "RATE", "150", false, ""},
    {"a date in figures, shown in the long form", "DUED", "3/15/2027", true, "March 15, 2027"},
    {"a date with a month name", "DUED", "March 4, 1990", true, "March 04, 1990"},
    {"a year of 00 is 2000", "DUED", "1/1/00", true, "January 01, 2000"},
    {"a date that does not exist", "DUED", "13/45/2027", false, ""},
    {"words are no date", "DUED", "soon", false, ""},
    {"minus signs are no date", "DUED", "-1/-1/-1", false, ""},
    {"a year with an exponent", "DUED", "1/1/1e9", false, ""},
    {"a year of five digits", "DUED", "1/1/99999", false, ""},
    {"a date longer than the date entry holds", "DUED", "0000000000000000000003/15/2027", false,
     ""},
    {"the longest text", "LNAM", kLongestAnswer, true, kLongestAnswer},
    {"a text longer than an answer takes", "LNAM", kTooLongAnswer, false, ""},
    {"a number of more characters than an answer takes", "AMNT", std::string(32000, '0') + "1",
     false, "0"},
    {"yes ticks a check box", "LATE", "yes", true, "[x]"},
    {"Y in capitals", "LATE", "Y", true, "[x]"},
    {"x ticks", "LATE", "x", true, "[x]"},
    {"true ticks", "LATE", "true", true, "[x]"},
    {"1 ticks", "LATE", "1", true, "[x]"},
    {"no clears", "LATE", "no", true, "[ ]"},
    {"0 clears", "LATE", "0", true, "[ ]"},
    {"maybe is no answer to a check box", "LATE", "maybe", false, "[ ]"},
    {"2 is no answer to a check box", "LATE", "2", false, "[ ]"},
    {"-1 is no answer to a check box", "LATE", "-1", false, "[ ]"},
    {"yes chooses an option", "INTR", "yes", true, "[x]"},
    {"an option refuses other words", "INTR", "sure", false, "[ ]"},
    {"an option refuses 2", "INTR", "2", false, "[ ]"},
    {"a list entry by its number", "GSTA", "36", true, "Ohio"},
    {"a list entry by the start of its text, any case", "GSTA", "tex", true, "Texas"},
    {"a list entry typed whole", "GSTA", "ohio", true, "Ohio"},
    {"a start shared by several entries", "GSTA", "new", false, ""},
    {"not an entry of a list-only list", "GSTA", "Atlantis", false, ""},
};

} // namespace lawcrate::testing
