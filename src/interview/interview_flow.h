#pragma once
// The interview flow: which page the interview shows next, what happens when
// the user moves on or goes back, repeat series, the review of incomplete
// pages, the closing panel, jumps and bookmarks. It runs the template's
// screen programs on the document's logic machine and talks to its window
// only through InterviewView, so the same flow serves the desktop dialog,
// the terminal interview and the tests.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "answers/answer_value.h"
#include "answers/document_answers.h"
#include "interview/interview_bookmarks.h"
#include "interview/interview_records.h"
#include "interview/interview_view.h"
#include "logic/logic_machine.h"
#include "platform/clock.h"

namespace lawcrate {

struct PersistentInterview;

inline constexpr const char* kFatalErrorText =
    "A fatal error has occured in this document. The document will now be shut down.";
inline constexpr const char* kFatalErrorCaption = "Fatal Error";
inline constexpr const char* kReviewPromptText =
    "The program has determined that one or more of your answers are incomplete.  Would you "
    "like to see those questions again?";
inline constexpr const char* kClosingTitle = "Congratulations!";
inline constexpr const char* kClosingText =
    "You have answered the last Interview question.\n\nPress 'Next' to see a full screen "
    "preview of the document.";
inline constexpr const char* kDateFormatError = "The date has been entered in the wrong format.";
inline constexpr const char* kOnlyOccurrenceText =
    "Can't Delete the only occurance of this question!";
inline constexpr const char* kOnlyOccurrenceCaption = "Can't Delete!";
inline constexpr const char* kEndSeriesFirstText =
    "Push the next button to end this series of repeat questions!";

class InterviewFlow {
  public:
    enum State : std::uint32_t {
        Searching = 0,
        Starting = 1,
        InformationPage = 2,
        QuestionPage = 3,
        SeriesPage = 4,
        ReviewPrompt = 5,
        Reviewing = 6,
        ClosingPanel = 7,
    };
    enum StartMode { NewInterview = 0, ResumeVisible = 1, ResumeHidden = 2 };

    // Bits of the dialog's flag word that the flow reads or writes.
    static constexpr std::uint32_t kChoicePage = 0x00000020;
    static constexpr std::uint32_t kOneAnswerCheckBoxes = 0x00000040;
    static constexpr std::uint32_t kNoCommit = 0x00000080;
    static constexpr std::uint32_t kRunning = 0x00000400;
    static constexpr std::uint32_t kKeepInstanceMap = 0x00080000;
    static constexpr std::uint32_t kListedPageShown = 0x00400000;
    static constexpr std::uint32_t kBackFromClosingPanel = 0x02000000;
    static constexpr std::uint32_t kStartPending = 0x04000000;
    static constexpr std::uint32_t kChoiceChanged = 0x10000000;

    InterviewFlow(Template& t, DocumentAnswers& answers, LogicMachine& machine, InterviewView& view,
                  const Clock& clock = systemClock());

    // A new interview (NewInterview), or the saved one given (the resume modes).
    bool StartInterview(StartMode mode, const PersistentInterview* saved = nullptr);
    void NextPage();
    void BackPage();
    // Stores the answer of the control at index when the user leaves it.
    void CommitControl(std::size_t index);
    // The window switches to the preview: the answers of the page on screen
    // are stored first, in review as on any page.
    void LeaveForPreview();
    // Stores the answers of the page on screen as they stand (before a save).
    void StoreShownPage() { LeaveForPreview(); }
    void AddInstance();
    void DeleteInstance(bool stay);
    // The delete-instance button: refuses with a message, or deletes.
    void PressDeleteInstance();
    void JumpToField(const CcsiField& field, std::uint16_t instance);
    void ShowPageAt(std::size_t index, std::uint16_t instance, const CcsiField* field);

    std::string PageCode() const;
    std::uint16_t ScreenCount() const;
    bool IsInterviewFinished() const { return interviewFinished_ != 0; }

    // Bookmarks of the page on screen.
    bool AddBookmark();
    // Whether the page on screen carries a bookmark.
    bool ShownPageIsBookmarked() const;
    // Whether AddBookmark would mark the page on screen (not a page shown
    // again from the page list, nor one marked already).
    bool CanAddBookmark() const;
    bool GoToBookmark(std::size_t index);
    const InterviewBookmarks& bookmarks() const { return bookmarks_; }

    // The saved state of the flow, to store with the document.
    PersistentInterview SaveState() const;

    // What the window and the tests read.
    State flowState() const { return state_; }
    const std::vector<std::unique_ptr<CIVQData>>& pages() const { return pages_; }
    std::size_t pagePosition() const { return pagePosition_; }
    std::uint16_t pageInstance() const { return pageInstance_; }
    const CIVQData* currentPage() const;
    bool failed() const { return fatal_; }
    // Where each field of each instance was asked: page indexes.
    const std::vector<std::map<std::uint16_t, std::uint32_t>>& instanceMaps() const {
        return instanceMaps_;
    }
    std::uint32_t& dialogFlags() { return dialogFlags_; }
    const CIVQDecisions& decisions() const { return flags_; }
    // Screen programs run so far (pages shown again from the page list run none).
    std::uint64_t screenProgramRuns() const { return screenRuns_; }

    // Called whenever the flow changes an answer.
    std::function<void()> onModified;

  private:
    friend class InterviewSeries;

    // What a screen program's result means for the flow.
    enum class RunOutcome {
        Ordinary,     // no series event: the program's page, if it put one up
        SeriesBegins, // a RETURN: the pages that follow form a repeat series
        SeriesEnds,   // the series' RETVAL: another instance, or its end
    };

    // Running programs with the page instance.
    void syncInstance();
    bool run(std::uint16_t program, bool seriesEnd);
    bool runInitialRules();
    bool propagate(const CcsiField& f);
    void fatalError();

    // Pages.
    CIVQData* pageAt(std::size_t position) const; // 1-based
    const CIVQData* shownPage() const;
    std::string shownQuestionCode() const;
    InterviewPage machinePage(const CIVQData* record) const;
    void presentPage();
    void loadPageIntoMachine(const CIVQData& page);
    void updateButtons();

    // Next and Back.
    bool validatePage();
    void commitPage();
    void updatePageCompleteness();
    bool pageHasEntry();
    bool advance(bool search);
    std::optional<bool> seekNextScreen();
    bool runScreens();
    RunOutcome interpretResult();
    bool recordPage();
    bool beginSeriesAtScreen();
    bool finishSeries(bool seriesBegunHere);
    bool beginNextInstance();
    const CcsiField* machineFirstField() const;
    bool replayNext();
    bool truncateAfterCurrent(bool changed);
    void restartInterview();
    bool backCore();
    bool showListedPage(bool rerun, bool fromBack, bool restore);
    bool endReached() const;
    bool finishCheck();
    bool reviewNext();
    void showClosingPanel();
    void showReviewPrompt();
    void dropLastPage();
    void fixLastStatusAfterSeries(bool laterInstanceIsLastOccurrence);

    // Repeat series.
    bool addInstance();
    void beginSeries();
    void endSeries();
    void reopenGroup(const CcsiField* field);
    bool canDeleteInstance() const;

    // Instance maps.
    bool mapPageFields(const CIVQData& page, std::size_t index);
    void removeMapEntriesFrom(std::size_t limit);
    void removeMapEntriesAt(std::size_t index);
    void removeFieldsFromMap(const std::vector<std::uint16_t>& fields);
    void rebuildInstanceMaps();

    void restoreState(const PersistentInterview& saved);

    // The value a control yields for its field, or none (an empty date).
    std::optional<AnswerValue> controlValue(const InterviewControl& c, bool& alwaysChanged) const;
    bool differs(const CcsiField& f, const AnswerValue& v);
    void markModified();

    Template& t_;
    DocumentAnswers& answers_;
    LogicMachine& machine_;
    RuleBase& rb_;
    InterviewView& view_;
    const Clock& clock_;

    std::optional<std::uint16_t> currentProgram_;
    std::uint32_t lastRunResult_ = 1;
    std::vector<std::unique_ptr<CIVQData>> pages_;
    std::size_t pagePosition_ = 0;
    std::uint16_t pageInstance_ = 0;
    State state_ = Starting;
    State previousState_ = Searching;
    CIVQDecisions flags_;
    std::optional<std::uint16_t> seriesStartProgram_;
    std::uint16_t seriesStartScreen_ = 0;
    std::uint16_t startScreen_ = 0;
    std::uint32_t interviewFinished_ = 1;
    std::uint32_t addInstanceFlag_ = 0;
    std::uint32_t informationPageFlag_ = 0;
    std::string currentTemplateName_;
    std::vector<std::map<std::uint16_t, std::uint32_t>> instanceMaps_;
    std::set<std::uint32_t> emptyControls_; // keys: the controls' positions on the page
    std::vector<std::pair<std::string, std::uint32_t>> templateChoices_;
    std::uint32_t dialogFlags_ = 0;
    InterviewBookmarks bookmarks_;
    bool useBusyIndicator_ = true;
    bool fatal_ = false;
    std::uint64_t screenRuns_ = 0;
};

} // namespace lawcrate
