/*
 * Prints an answer value as its type word and value, with text in quotes; a type outside the
 * listed cases prints its number.
 */
#pragma once
// Lets GoogleTest show answer values readably when an expectation fails.

#include <ostream>

#include "answers/answer_value.h"

namespace lawcrate {

inline void PrintTo(const AnswerValue& v, std::ostream* os) {
    switch (static_cast<ValueType>(v.type())) {
    case ValueType::Empty:
        *os << "empty";
        break;
    case ValueType::Word:
        *os << "word " << v.asWord();
        break;
    // A Long value is shown through asDate.
    case ValueType::Long:
        *os << "date " << v.asDate();
        break;
    case ValueType::Double:
        *os << "number " << v.asNumber();
        break;
    case ValueType::Text:
        *os << "text \"" << v.asText() << "\"";
        break;
    default:
        *os << "value of type " << v.type();
        break;
    }
}

} // namespace lawcrate
