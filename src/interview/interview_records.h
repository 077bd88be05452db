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

// One page of the interview, in the order the pages were shown.
class CIVQData : public Persistent {
    LAWCRATE_PERSISTENT(CIVQData)
  public:
    static constexpr std::uint16_t kNoField = 0xFFFF;

    // The bare stored form, as the interview state writes its page list.
    void Serialize(Archive& ar) override;
    // Points firstField at the field of firstFieldNumber (after loading).
    void RestoreFirstField(const Template& t);

    std::uint16_t screen = 0;
    std::uint16_t instance = 0;
    std::uint16_t seriesPosition = 0;
    std::uint32_t status = 0;
    std::uint32_t complete = 0;
    const CcsiField* firstField = nullptr;
    std::uint16_t firstFieldNumber = kNoField;
    std::uint32_t seriesPage = 0;
    std::string templateName;
    std::vector<std::uint16_t> fields;
};

// The flags of the interview flow, one record per interview.
class CIVQDecisions : public Persistent {
    LAWCRATE_PERSISTENT(CIVQDecisions)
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
    std::int32_t flagD;
    std::int32_t seriesFlag;
    std::int32_t flagF;
    std::int32_t replayAllowed;
    std::int32_t replayBlocked;
    std::int32_t reviewDone;
    std::int32_t flagJ;
    std::int32_t flagK;
    std::int32_t seriesPositionCounter;
    std::int32_t flagM;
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
