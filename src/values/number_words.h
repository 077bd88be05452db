#pragma once
// Numbers written out for documents: amounts in capital English words
// ("ONE THOUSAND TWO HUNDRED THIRTY-FOUR AND  50/100"), letters and roman
// numerals for counting. The words are English whatever the system language.

#include <string>

namespace lawcrate {

// The whole part of value in words, each word followed by a space. With
// cents, "AND", two spaces and the first two decimals over 100 follow
// ("FIVE AND  00/100"). The value is first rounded to six decimals; decimals
// beyond that and the cents are cut, not rounded. Empty text below 0.99999,
// from 1,000,000,000 on, and for NaN and infinities.
std::string NumberWords(double value, bool cents);

// "a".."z" (or "A".."Z") for 1..26; empty text otherwise.
std::string LetterOf(int n, bool upper);

// The roman numeral of 1..3999, upper or lower case; empty text otherwise.
std::string RomanOf(int n, bool upper);

} // namespace lawcrate
