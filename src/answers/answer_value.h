#pragma once
// One stored answer: a typed value as the answer store keeps it. The forms
// the interview uses are empty, word, date (a Julian day number), number and
// text; values of other types read from a file are kept as they were.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lawcrate {

class Archive;

enum class ValueType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Word = 2,
    Long = 3, // dates
    Single = 4,
    Double = 5, // numbers
    Currency = 6,
    DateTime = 7,
    Text = 8,
};

class AnswerValue {
  public:
    AnswerValue() = default; // empty
    static AnswerValue word(std::uint16_t w);
    static AnswerValue date(std::int32_t julianDay);
    static AnswerValue number(double n);
    static AnswerValue text(std::string cp1252);

    std::uint16_t type() const { return type_; }
    bool isEmpty() const { return type_ == static_cast<std::uint16_t>(ValueType::Empty); }

    // The value in the form of its type; 0 or empty text for another type.
    std::uint16_t asWord() const;
    std::int32_t asDate() const;
    double asNumber() const;
    const std::string& asText() const;

    bool operator==(const AnswerValue& other) const = default;

    // The value record of a page stream: the type word and what follows it.
    // Throws ArchiveError for a record that cannot be read.
    static AnswerValue read(Archive& ar);
    void write(Archive& ar) const;

  private:
    using Raw = std::vector<std::uint8_t>; // the bytes after the type word, kept as read
    std::uint16_t type_ = 0;
    std::variant<std::monostate, std::uint16_t, std::int32_t, double, std::string, Raw> data_;
};

} // namespace lawcrate
