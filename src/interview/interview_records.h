#pragma once
// What the interview remembers besides the answers: one record per page
// shown, and the flags of the interview flow.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/persistent.h"

namespace lawcrate {

class CcsiField;
class Template;

// Where a page stands in its repeat series. The flow moves these as a series
// grows and shrinks; the saved interview keeps the numbers.
enum class PageStatus : std::uint32_t {
    // Outside a series, or an instance page that another instance followed.
    Ordinary = 0,
    // An instance of the series begins again here when the series is extended.
    InstanceStart = 1,
    // The series ended with this question asked once: it cannot be deleted.
    OnlyOccurrence = 2,
    // The series ended on this page at a later instance.
    LastOccurrence = 3,
    // The series ended on this page, the last of a pass of several pages.
    PassEnd = 4,
};

// The series ended on the page: Next with an entry made adds another instance.
constexpr bool endsSeries(PageStatus s) {
    return s == PageStatus::OnlyOccurrence || s == PageStatus::LastOccurrence ||
           s == PageStatus::PassEnd;
}

// One page of the interview, in the order the pages were shown.
class CIVQData : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    static constexpr std::uint16_t kNoField = 0xFFFF;

    // The bare stored form, as the interview state writes its page list.
    void Serialize(Archive& ar) override;
    // Points firstField at the field of firstFieldNumber (after loading).
    void RestoreFirstField(const Template& t);

    std::uint16_t screen = 0;
    std::uint16_t instance = 0;
    std::uint16_t seriesPosition = 0;
    PageStatus status = PageStatus::Ordinary; // stored as its number
    std::uint32_t complete = 0;
    const CcsiField* firstField = nullptr;
    std::uint16_t firstFieldNumber = kNoField;
    std::uint32_t seriesPage = 0;
    std::string templateName;
    std::vector<std::uint16_t> fields;
};

// The flags of the interview flow, one record per interview.
class CIVQDecisions : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    CIVQDecisions() { Reset(); }
    // The initial values an interview starts with.
    void Reset();
    // Sixteen words: flags 1 to 13, then 15, 16 and 14.
    void Serialize(Archive& ar) override;

    std::uint32_t cameBack = 0; // not stored
    std::int32_t newSeries;
    std::int32_t reviewEnabled;
    std::int32_t seriesEndMode;
    std::int32_t lastSeriesPageHadEntry;
    std::int32_t seriesFlag;
    std::int32_t seriesPassHadEntry;
    std::int32_t replayAllowed;
    std::int32_t replayBlocked;
    std::int32_t reviewDone;
    std::int32_t seriesBeganAtFirstInstance; // new pages then start an instance
    std::int32_t seriesJustBegun;            // and none of its pages was left forward yet
    std::int32_t seriesPositionCounter;
    std::int32_t informationPagePassed; // on a listed page: Back shows it
    std::int32_t singleStep;
    std::int32_t reviewCursor;
    std::int32_t firstIncompletePage;
    // Working values, not stored.
    std::int32_t seriesStartProgram = 0;
    std::uint16_t scratch = 0;

  private:
    // The sixteen stored flags in their stored order.
    std::array<std::int32_t*, 16> storedOrder();
};

} // namespace lawcrate
