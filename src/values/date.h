#pragma once
// Dates as the interview and the documents keep them: the Julian day number
// of a date of the Gregorian calendar (also before 1582), in 32 bits. 0 is "no
// date"; every operation that meets a date that cannot exist, or one that
// does not fit in 32 bits, gives 0.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "values/date_settings.h"

namespace lawcrate {

class Date {
  public:
    constexpr Date() = default;
    constexpr explicit Date(std::int32_t julianDay) : day_(julianDay) {}

    constexpr std::int32_t julianDay() const { return day_; }
    // No date: 0, or a negative number read from a damaged file.
    constexpr bool isNull() const { return day_ <= 0; }

    // The date days later (earlier when negative); no date when this is no
    // date or the result would not be a date.
    Date plusDays(std::int64_t days) const;

    friend constexpr auto operator<=>(Date, Date) = default;
    // The number of days from b to a.
    friend constexpr std::int64_t operator-(Date a, Date b) {
        return std::int64_t{a.day_} - std::int64_t{b.day_};
    }

  private:
    std::int32_t day_ = 0;
};

struct DateParts {
    int month = 0;
    int day = 0;
    int year = 0;

    bool operator==(const DateParts&) const = default;
};

bool IsLeapYear(int year);

// The date, or no date when it does not exist. A year from 0 to 99 is taken
// in the century that puts it nearest to the clock's year (in 1997: 5 is
// 2005, 46 is 2046, 47 is 1947).
Date MakeDate(int month, int day, int year, const Clock& clock = systemClock());

// The inverse of MakeDate (with the full year); all zeros for no date.
DateParts SplitDate(Date date);

// 1 Monday ... 7 Sunday; 0 for no date.
int Weekday(Date date);

Date Today(const Clock& clock = systemClock());

// Reads a date the user typed: "today", a day alone ("20"), a day and a month
// ("3/15", "15 mar"), or all three ("3/15/97", "March 15, 1997"), in the
// order of the short-date setting unless a month name tells. What is left out
// comes from reference (today when reference is no date). No date when the
// text cannot be read or the date does not exist.
Date ParseDate(std::string_view text, Date reference, const DateSettings& settings = dateSettings(),
               const Clock& clock = systemClock());

// Typed years "0" and "00" are not numbers to ParseDate, so the date entry
// first turns a last component of "0" or "00" into "2000" ("1/1/00" becomes
// "1/1/2000"). Returns whether the text changed.
bool FixZeroYear(std::string& text);

// What the date entry makes of its text: at most 29 characters, the zero-year
// rule unless the text is "today", then ParseDate against today. No date for
// an empty or unreadable text.
Date ReadDateEntry(std::string_view text, const DateSettings& settings = dateSettings(),
                   const Clock& clock = systemClock());

// The date in the long-date format of settings; empty text for no date.
std::string FormatLongDate(Date date, const DateSettings& settings = dateSettings());

} // namespace lawcrate
