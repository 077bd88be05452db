/*
 * Reads and writes the interview's page records and flow flags through an Archive, each Serialize
 * working in both directions by asking ar.IsLoading(). A page record is seven words, its
 * question-template name and a counted list of field numbers. The field pointer is not stored, so
 * after loading RestoreFirstField must be called with the template before firstField is used. The
 * flags record stores sixteen 16-bit words in the order storedOrder gives, and Reset supplies the
 * values a new interview starts with.
 */
#include "interview/interview_records.h"

#include "store/archive.h"
#include "template/template_file.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CIVQData, "CIVQData", Persistent, 0)
LAWCRATE_DEFINE_PERSISTENT(CIVQDecisions, "CIVQDecisions", Persistent, 0)

void CIVQData::Serialize(Archive& ar) {
    serializeWord(ar, screen);
    serializeWord(ar, instance);
    serializeWord(ar, seriesPosition);
    serializeWord(ar, status);
    serializeWord(ar, complete);
    serializeWord(ar, firstFieldNumber);
    serializeWord(ar, seriesPage);
    serializeString(ar, templateName);
    if (ar.IsLoading()) {
        std::uint32_t n = ar.readCount(2);
        fields.resize(n);
        for (auto& f : fields)
            f = ar.readWord();
        // A loaded record has no pointer into the template yet; RestoreFirstField sets it from
        // firstFieldNumber.
        firstField = nullptr;
    } else {
        ar.writeCount(static_cast<std::uint32_t>(fields.size()));
        for (std::uint16_t f : fields)
            ar.writeWord(f);
    }
}

void CIVQData::RestoreFirstField(const Template& t) {
    firstField = firstFieldNumber == kNoField ? nullptr : t.FindFieldByNumber(firstFieldNumber);
}

void CIVQDecisions::Reset() {
    newSeries = 0;
    reviewEnabled = 0;
    seriesEndMode = 0;
    lastSeriesPageHadEntry = 0;
    seriesFlag = 0;
    seriesPassHadEntry = 0;
    replayAllowed = 1;
    replayBlocked = 0;
    reviewDone = 1;
    seriesBeganAtFirstInstance = 0;
    seriesJustBegun = 0;
    seriesPositionCounter = 0;
    informationPagePassed = 0;
    singleStep = 0;
    reviewCursor = 0;
    firstIncompletePage = -1;
    seriesStartProgram = 0;
    scratch = 0;
}

// This array order is the stored format: reordering the entries changes which flag each saved word
// loads into.
std::array<std::int32_t*, 16> CIVQDecisions::storedOrder() {
    return {&newSeries,
            &reviewEnabled,
            &seriesEndMode,
            &lastSeriesPageHadEntry,
            &seriesFlag,
            &seriesPassHadEntry,
            &replayAllowed,
            &replayBlocked,
            &reviewDone,
            &seriesBeganAtFirstInstance,
            &seriesJustBegun,
            &seriesPositionCounter,
            &informationPagePassed,
            &reviewCursor,
            &firstIncompletePage,
            &singleStep};
}

void CIVQDecisions::Serialize(Archive& ar) {
    // Held in 32 bits, stored in 16: -1 travels as 0xFFFF and comes back as -1.
    for (std::int32_t* flag : storedOrder()) {
        if (ar.IsLoading())
            *flag = static_cast<std::int16_t>(ar.readWord());
        else
            ar.writeWord(static_cast<std::uint16_t>(*flag));
    }
}

} // namespace lawcrate
