/*
 * Formats summary statistics, stored as FILETIME values and 32-bit counts, into Windows-1252
 * display text. Durations are summed and truncated to whole minutes. Timestamps are converted to
 * Unix seconds, broken down in local time, and formatted in a QLocale short format.
 */
#include "app/summary_text_forms.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <ctime>
#include <limits>

#include "platform/encoding.h"

namespace lawcrate {

namespace {

// FILETIME units are 100 nanoseconds.
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ULL;
constexpr std::uint64_t kFileTimeUnitsPerMinute = 60 * kFileTimeUnitsPerSecond;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;

} // namespace

std::string EditingTimeText(std::uint64_t storedEditingTime, std::uint64_t now,
                            std::uint64_t openedAt) {
    // A clock earlier than the opening time adds nothing instead of wrapping round to a huge span.
    const std::uint64_t sinceOpened = now > openedAt ? now - openedAt : 0;
    // A damaged file's editing time must not wrap round to a small one.
    const std::uint64_t total =
        storedEditingTime > std::numeric_limits<std::uint64_t>::max() - sinceOpened
            ? std::numeric_limits<std::uint64_t>::max()
            : storedEditingTime + sinceOpened;
    // Truncated to whole minutes: 90 s stored plus 45 s this session is 1,350,000,000 units, which
    // divides to "2 min".
    return std::to_string(total / kFileTimeUnitsPerMinute) + " min";
}

std::optional<LocalDateTime> LocalTimeOfFileTime(std::uint64_t fileTime) {
    const auto seconds =
        static_cast<std::time_t>(static_cast<std::int64_t>(fileTime / kFileTimeUnitsPerSecond) -
                                 kUnixEpochInFileTimeSeconds);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    // tm counts years from 1900 and months from 0. A leap second's 60 is clamped to 59, because
    // QTime accepts only 0 to 59.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

std::string FileTimeText(std::uint64_t fileTime, const QLocale& locale) {
    if (fileTime == 0) return "";
    const std::optional<LocalDateTime> t = LocalTimeOfFileTime(fileTime);
    if (!t) return "";
    const QDate date(t->year, t->month, t->day);
    const QTime time(t->hour, t->minute, t->second);
    QString text = locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
                   locale.toString(time, QLocale::ShortFormat);
    // Some locales space the time with a narrow no-break space, which
    // Windows-1252 lacks.
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return utf8ToCp1252(text.toStdString());
}

std::string CountText(std::int32_t count) {
    // The bits are reinterpreted as unsigned, so -1 prints as 4294967295.
    return std::to_string(static_cast<std::uint32_t>(count));
}

} // namespace lawcrate
