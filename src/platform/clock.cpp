#include "platform/clock.h"

#include <ctime>

namespace lawcrate {

LocalDateTime SystemClock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r, not localtime: the result must not live in shared static storage.
    if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) return {};
    // A leap second reads as the last second of its minute.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

} // namespace lawcrate
