#pragma once
// How the user writes dates: the date separator, the order of a short date,
// and the long-date picture compiled for display. They come from section
// "Regional" of the settings file:
//
//   [Regional]
//   DateSeparator=/
//   ShortDate=M/d/yy
//   LongDate=MMMM dd, yyyy
//
// and are read once; the program does not follow changes while it runs.

#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

class IniFile;

// Which component a short date names first; typed dates are read that way.
enum class ShortDateOrder { DayFirst = 0, YearFirst = 1, MonthFirst = 2 };

enum class DateComponent { Month, Day, Year };

// How the long date shows the month, from the number of M letters.
enum class MonthStyle { Number = 1, TwoDigits = 2, ShortName = 3, FullName = 4 };

// One component of the long date and the literal text that follows it.
struct LongDatePart {
    DateComponent component = DateComponent::Month;
    // Month: the MonthStyle value. Day: 1 without a leading zero, 2 with one.
    // Year: 2 or 4 letters in the picture; four digits are shown either way.
    int style = 0;
    std::string literalAfter;

    bool operator==(const LongDatePart&) const = default;
};

struct DateSettings {
    char separator = '/';
    ShortDateOrder shortDateOrder = ShortDateOrder::MonthFirst;
    // The long date: leading literal text, then the components in picture order.
    std::string longDateLead;
    std::vector<LongDatePart> longDateParts = {
        {DateComponent::Month, 4, " "},
        {DateComponent::Day, 2, ", "},
        {DateComponent::Year, 4, ""},
    };
    MonthStyle monthStyle = MonthStyle::FullName;
    // The literal pieces of the long picture, run together. A word of a typed
    // date that occurs here ("de", "the") is passed over when the date is read.
    std::string literalWords = " , ";

    bool operator==(const DateSettings&) const = default;
};
// A default-constructed DateSettings is the fallback of compileDateSettings:
// separator "/", short date "M/d/yy", long date "MMMM dd, yyyy".

// Compiles the three settings. An empty separator becomes "/". A short
// picture without three pieces naming the day, the month and the year once
// each is replaced by "M/d/yy", and the separator by "/" with it. A long
// picture without a month, a day and a year is replaced by "MMMM dd, yyyy".
// Pictures longer than 49 characters are cut there.
//
// Long pictures: a run of M is the month (1 number, 2 two digits, 3 short
// name, 4 or more full name), d or dd the day, yy or yyyy the year; three or
// more d (the weekday) are left out, and when they come first, so is the
// literal text after them. Text in single quotes, and every other character,
// is literal. Leading spaces of the text before the first component go.
DateSettings compileDateSettings(std::string_view separator, std::string_view shortPicture,
                                 std::string_view longPicture);

// Keys "DateSeparator", "ShortDate" and "LongDate" of section "Regional";
// missing keys take the fallbacks above.
DateSettings LoadDateSettings(const IniFile& settings);

// The settings of this process: LoadDateSettings of the settings file at
// settingsFilePath(), read on first use.
const DateSettings& dateSettings();

} // namespace lawcrate
