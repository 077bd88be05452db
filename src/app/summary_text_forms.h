#pragma once
// The text forms in which the summary's statistics are shown and printed:
// the editing time in whole minutes, dates in the user's local time and
// locale, counts as plain numbers. Texts are Windows-1252 bytes.

#include <QLocale>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace lawcrate {

// The stored editing time plus the time since the document was opened,
// created or last saved, as "N min" (all three FILETIME units).
std::string EditingTimeText(std::uint64_t storedEditingTime, std::uint64_t now,
                            std::uint64_t openedAt);

// A FILETIME (UTC) in the process's time zone; nothing when the system
// cannot convert it.
std::optional<LocalDateTime> LocalTimeOfFileTime(std::uint64_t fileTime);

// A FILETIME as the locale's short date and time where the user is; empty for
// 0, which means "never".
std::string FileTimeText(std::uint64_t fileTime, const QLocale& locale = QLocale::system());

// A count as the file's 32 bits read unsigned.
std::string CountText(std::int32_t count);

} // namespace lawcrate
