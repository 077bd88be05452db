#include "values/date.h"

#include <cstdio>
#include <limits>

namespace lawcrate {
namespace {

constexpr const char* monthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

constexpr int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::int64_t maxDay = std::numeric_limits<std::int32_t>::max();

constexpr int kLargestTypedYear = 9999;

// Division rounding down, so that the calendar formulas also hold before year 0.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool isLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Fliegel and Van Flandern's day number of a calendar date, in 64 bits so
// that no year can overflow it; the caller checks the result fits a Date.
std::int64_t julianDayOf(std::int64_t year, int month, int day) {
    // Months are counted from March, so that the leap day ends the year.
    const std::int64_t m = month > 2 ? month - 3 : month + 9;
    const std::int64_t y = month > 2 ? year : year - 1;
    const std::int64_t century = floorDiv(y, 100);
    const std::int64_t inCentury = y - 100 * century;
    return floorDiv(146097 * century, 4) + floorDiv(1461 * inCentury, 4) + (153 * m + 2) / 5 + day +
           1721119;
}

Date dateOf(std::int64_t year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return {};
    const int length = month == 2 && isLeap(year) ? 29 : daysInMonth[month - 1];
    if (day > length) return {};
    const std::int64_t jd = julianDayOf(year, month, day);
    if (jd < 1 || jd > maxDay) return {};
    return Date(static_cast<std::int32_t>(jd));
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetterOrDigit(char c) {
    return isLetter(c) || isDigit(c);
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads the components of a typed date. A read that fails leaves the
// position where it was.
class DateReader {
  public:
    DateReader(std::string_view text, std::string_view literalWords)
        : text_(text), literalWords_(literalWords) {}

    // Passes over spaces, then over the next word when it is one of the
    // long date's literal words ("de" in "15 de marzo").
    void skipLiteralWord() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
        const std::string_view word = take(pos_, isLetterOrDigit);
        if (word.empty()) return;
        for (std::size_t at = literalWords_.find(word); at != std::string_view::npos;
             at = literalWords_.find(word, at + 1)) {
            const std::size_t after = at + word.size();
            if (after == literalWords_.size() || literalWords_[after] == ' ') {
                pos_ += word.size();
                return;
            }
        }
    }

    // A positive number, or 0 at the end of the text. A minus sign makes no
    // number: a "-" just before the digits is a separator only where it
    // follows the component before it directly ("3-15-1847").
    bool readNumber(int& value) {
        value = 0;
        if (pos_ == text_.size()) return true;
        std::size_t at = skipSeparators(pos_);
        if (at > 0 && text_[at - 1] == '-' && (at == 1 || !isLetterOrDigit(text_[at - 2])))
            return false;
        // Stop once past 32767: what is left is the next component.
        while (at < text_.size() && isDigit(text_[at]) && value <= 32767)
            value = value * 10 + (text_[at++] - '0');
        if (value == 0) return false;
        pos_ = at;
        return true;
    }

    // Whether nothing but spaces is left.
    bool atEnd() const {
        for (std::size_t at = pos_; at < text_.size(); ++at)
            if (text_[at] != ' ') return false;
        return true;
    }

    // A month from at least two letters of its name, or 0 at the end of the
    // text. December is tried first, so "Ma" is May and "Ju" is July.
    bool readMonth(int& month) {
        month = 0;
        if (pos_ == text_.size()) return true;
        const std::size_t at = skipSeparators(pos_);
        const std::string_view word = take(at, isLetter);
        if (word.size() < 2) return false;
        for (int m = 12; m >= 1; --m) {
            const std::string_view name = monthNames[m - 1];
            if (word.size() > name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < word.size() && same; ++i)
                same = lower(word[i]) == lower(name[i]);
            if (same) {
                month = m;
                pos_ = at + word.size();
                return true;
            }
        }
        return false;
    }

  private:
    std::size_t skipSeparators(std::size_t at) const {
        while (at < text_.size() && !isLetterOrDigit(text_[at]))
            ++at;
        return at;
    }

    // Up to 20 characters of a kind from at.
    std::string_view take(std::size_t at, bool (*kind)(char)) const {
        std::size_t end = at;
        while (end < text_.size() && end - at < 20 && kind(text_[end]))
            ++end;
        return text_.substr(at, end - at);
    }

    std::string_view text_;
    std::string_view literalWords_;
    std::size_t pos_ = 0;
};

std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

} // namespace

Date Date::plusDays(std::int64_t days) const {
    if (isNull() || days > maxDay || days < -maxDay) return {};
    const std::int64_t jd = day_ + days;
    return jd < 1 || jd > maxDay ? Date() : Date(static_cast<std::int32_t>(jd));
}

bool IsLeapYear(int year) {
    return isLeap(year);
}

Date MakeDate(int month, int day, int year, const Clock& clock) {
    std::int64_t fullYear = year;
    if (year >= 0 && year <= 99) {
        const std::int64_t thisYear = clock.now().year;
        std::int64_t century = floorDiv(thisYear, 100) * 100;
        const std::int64_t inCentury = thisYear - century;
        if (inCentury - year > 50 || year - inCentury > 50)
            century += year < inCentury ? 100 : -100;
        fullYear += century;
    }
    return dateOf(fullYear, month, day);
}

DateParts SplitDate(Date date) {
    if (date.isNull()) return {};
    // The inverse of julianDayOf, by the same authors.
    std::int64_t j = std::int64_t{date.julianDay()} - 1721119;
    std::int64_t y = floorDiv(4 * j - 1, 146097);
    j = 4 * j - 1 - 146097 * y;
    std::int64_t d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    std::int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        y += 1;
    }
    return {static_cast<int>(m), static_cast<int>(d), static_cast<int>(y)};
}

int Weekday(Date date) {
    return date.isNull() ? 0 : date.julianDay() % 7 + 1;
}

Date Today(const Clock& clock) {
    const LocalDateTime now = clock.now();
    return dateOf(now.year, now.month, now.day);
}

Date ParseDate(std::string_view text, Date reference, const DateSettings& settings,
               const Clock& clock) {
    constexpr std::string_view today = "today";
    if (text.size() == today.size()) {
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = lower(text[i]) == today[i];
        if (same) return Today(clock);
    }

    DateReader reader(text, settings.literalWords);
    int c1 = 0, c2 = 0, c3 = 0;
    int monthAt = 0; // which component a month name gave, if any
    bool read = false;
    reader.skipLiteralWord();
    bool step = reader.readNumber(c1);
    if (!step && reader.readMonth(c1)) {
        step = true;
        monthAt = 1;
    }
    if (step) {
        reader.skipLiteralWord();
        step = reader.readNumber(c2);
        if (!step && monthAt == 0 && reader.readMonth(c2)) {
            step = true;
            monthAt = 2;
        }
        if (step) {
            reader.skipLiteralWord();
            read = reader.readNumber(c3);
            // Nothing may follow the last component ("1/1/1e9" is not 1 January 2001).
            reader.skipLiteralWord();
            read = read && reader.atEnd();
        }
    }
    // Components are 0 only where the text ended.
    const int count = (c1 != 0) + (c2 != 0) + (c3 != 0);
    if (!read || count == 0 || (count == 1 && monthAt == 1)) return {};

    const Date base = reference.isNull() ? Today(clock) : reference;
    const DateParts ref = SplitDate(base);
    if (count == 1) return MakeDate(ref.month, c1, ref.year, clock);

    // A year-first date whose last number is a day ("97/3/15") reads as day, month, year.
    if (settings.shortDateOrder == ShortDateOrder::YearFirst && count == 3 && c3 < 32) {
        std::swap(c1, c3);
        monthAt = 2;
    }
    if (monthAt == 0) monthAt = settings.shortDateOrder == ShortDateOrder::DayFirst ? 2 : 1;
    const int month = monthAt == 1 ? c1 : c2;
    const int day = monthAt == 1 ? c2 : c1;
    // A typed year has at most four digits, as the long date shows it.
    if (count == 3 && c3 > kLargestTypedYear) return {};
    return MakeDate(month, day, count == 3 ? c3 : ref.year, clock);
}

bool FixZeroYear(std::string& text) {
    // Only a last component of its own: "10", "100" and "1/1/2000" are left alone.
    std::size_t separator = text.size();
    while (separator > 0 && isDigit(text[separator - 1]))
        --separator;
    if (separator == 0) return false;
    const std::string_view last = std::string_view(text).substr(separator);
    if (last != "0" && last != "00") return false;
    text.replace(separator, std::string::npos, "2000");
    return true;
}

Date ReadDateEntry(std::string_view text, const DateSettings& settings, const Clock& clock) {
    std::string typed(text.substr(0, 29));
    if (typed.empty()) return Date();
    std::string lower;
    for (char c : typed)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower != "today") FixZeroYear(typed);
    return ParseDate(typed, Today(clock), settings, clock);
}

std::string FormatLongDate(Date date, const DateSettings& settings) {
    if (date.isNull()) return {};
    const DateParts parts = SplitDate(date);
    std::string out = settings.longDateLead;
    for (const LongDatePart& part : settings.longDateParts) {
        switch (part.component) {
        case DateComponent::Month:
            switch (static_cast<MonthStyle>(part.style)) {
            case MonthStyle::Number:
                out += std::to_string(parts.month);
                break;
            case MonthStyle::TwoDigits:
                out += twoDigits(parts.month);
                break;
            case MonthStyle::ShortName:
                out += std::string_view(monthNames[parts.month - 1]).substr(0, 3);
                break;
            default:
                out += monthNames[parts.month - 1];
                break;
            }
            break;
        case DateComponent::Day:
            out += part.style == 1 ? std::to_string(parts.day) : twoDigits(parts.day);
            break;
        case DateComponent::Year: {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%04d", parts.year);
            out += buffer;
            break;
        }
        }
        out += part.literalAfter;
    }
    return out;
}

} // namespace lawcrate
