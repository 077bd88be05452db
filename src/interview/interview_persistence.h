#pragma once
// Where a document's interview stands, saved with the document so that
// reopening it continues the interview: the decision network of the rule
// base ("Interview State Stream") and the interview's pages, flags, maps and
// bookmarks ("Persistent Interview").
//
// Both streams are read as possibly damaged and checked against the
// template before anything is used: a stream that does not fit the template
// is refused as a whole, and the interview then starts from its beginning.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "interview/interview_bookmarks.h"
#include "interview/interview_records.h"
#include "platform/compound_file.h"

namespace lawcrate {

class RuleBase;
class Template;

inline constexpr const char* kInterviewStateStream = "Interview State Stream";
inline constexpr const char* kPersistentInterviewStream = "Persistent Interview";

inline constexpr const char* kCorruptedInterviewText = "Corrupted file encountered";
inline constexpr const char* kNoSavedInterviewText = "The document holds no saved interview";

class InterviewStateError : public std::runtime_error {
  public:
    enum class Reason {
        Missing,   // the stream is not there: start the interview afresh
        Corrupted, // the stream is there but damaged or not of this template
        TooLarge,  // saving: a count or position does not fit its stored word
    };
    explicit InterviewStateError(Reason reason);
    Reason reason() const { return reason_; }

  private:
    Reason reason_;
};

// Writes the current screen, every node's state and the screen history.
void SaveInterviewState(const RuleBase& rb, CompoundStorage& storage);
// Reads them back into rb. Throws InterviewStateError (and leaves rb as it
// was) when the stream is missing or does not fit rb.
void LoadInterviewState(RuleBase& rb, const CompoundStorage& storage);

// The interview as the dialog saves it, in stored order. Values the flow
// holds in 32 bits are stored in 16 unless noted.
struct PersistentInterview {
    std::string currentTemplateName;
    std::uint32_t informationPage = 0;
    std::uint32_t addInstance = 0;
    std::uint32_t interviewFinished = 0;
    std::uint32_t dialogFlags = 0; // stored in 32 bits
    std::uint32_t flowState = 0;
    std::uint32_t previousFlowState = 0;
    std::uint32_t pagePosition = 0; // 1-based; 0 = no page
    std::uint16_t seriesStartScreen = 0;
    // Per instance: field number -> 0-based index in the page list of the
    // page on which the field was asked.
    std::vector<std::map<std::uint16_t, std::uint32_t>> instanceMaps;
    std::vector<std::uint32_t> emptyControls;
    // Pick-list text and the field it was chosen for.
    std::vector<std::pair<std::string, std::uint32_t>> templateChoices;
    CIVQDecisions flags;
    std::vector<CIVQData> pages;
    InterviewBookmarks bookmarks;
};

inline constexpr std::uint32_t kLastFlowState = 7;

// Writes the "Persistent Interview" stream, replacing any earlier one.
// Throws InterviewStateError(TooLarge) when a count does not fit its word.
void SavePersistentInterview(const PersistentInterview& saved, CompoundStorage& storage);
// Reads it and checks it against t (screens, field numbers, page indexes,
// flow states). Each page's first field is found again in t.
PersistentInterview LoadPersistentInterview(const CompoundStorage& storage, const Template& t);

} // namespace lawcrate
