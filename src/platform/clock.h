#pragma once
// Where logic gets today and now. Code that depends on the date asks a Clock
// it was given, so that tests can fix the day; the desktop program and the
// command-line tool pass systemClock().

namespace lawcrate {

// A moment of the local calendar: year (e.g. 1997), month 1-12, day 1-31,
// hour 0-23, minute and second 0-59.
struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual LocalDateTime now() const = 0;
};

// The real local time of the machine, in the process's time zone.
class SystemClock : public Clock {
  public:
    LocalDateTime now() const override;
};

// The one SystemClock of the process.
const Clock& systemClock();

// A clock that always says the same moment, for tests.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDateTime moment) : moment_(moment) {}
    FixedClock(int year, int month, int day) : moment_{year, month, day, 12, 0, 0} {}
    LocalDateTime now() const override { return moment_; }
    void set(LocalDateTime moment) { moment_ = moment; }

  private:
    LocalDateTime moment_;
};

} // namespace lawcrate
