// The interview flow's advance: from the page position to the next page to
// show. It replays listed pages, drops the pages after a changed one, runs
// screen programs and records their pages, and follows a repeat series from
// its beginning through each instance to its end; at the end of the screens
// it offers the review of incomplete pages or the closing panel.

#include "interview/interview_flow.h"
#include "template/template_file.h"

namespace lawcrate {

// The flow counts as back at its start when the screen search has wrapped or the current screen
// equals startScreen_, which is recorded when the Start program is found.
bool InterviewFlow::endReached() const {
    return rb_.wrapped || startScreen_ == rb_.currentScreen;
}

void InterviewFlow::showClosingPanel() {
    state_ = ClosingPanel;
    view_.setDeleteInstance(false, false);
    view_.showClosingPanel();
}

void InterviewFlow::showReviewPrompt() {
    // A cursor of -1 makes reviewNext begin again at the first listed page.
    flags_.reviewCursor = -1;
    view_.setDeleteInstance(false, false);
    view_.showReviewPrompt();
}

// Returns true only when the review prompt was the previous state, so the caller goes on with the
// program it found; every other path puts up a panel (closing or review prompt) and returns false,
// telling the caller to stop.
bool InterviewFlow::finishCheck() {
    if (!flags_.reviewEnabled || flags_.reviewDone) {
        showClosingPanel();
        return false;
    }
    rb_.wrapped = false;
    if (previousState_ == ReviewPrompt) return true;
    previousState_ = state_;
    state_ = ReviewPrompt;
    showReviewPrompt();
    return false;
}

// When search is on, seekNextScreen may settle the result itself; an empty result means the
// current program must be run.
bool InterviewFlow::advance(bool search) {
    if (search) {
        if (const std::optional<bool> shown = seekNextScreen()) return *shown;
    }
    return runScreens();
}

// Where Next leads from the page position: the review, another instance of
// the series on screen, a listed page shown again, or (none) the current
// program, which the advance then runs.
std::optional<bool> InterviewFlow::seekNextScreen() {
    // Each round either returns or, after truncateAfterCurrent has cut the list and cleared the
    // program, goes round again to find and replay or run from the new position.
    while (true) {
        if (state_ == Reviewing) return reviewNext();
        const CIVQData* p = currentPage();
        // A series page inside the listed pages, or a return from the closing panel, may offer
        // another instance of the series instead of going on.
        if ((pagePosition_ < pages_.size() && p && p->seriesPage) ||
            (dialogFlags_ & kBackFromClosingPanel)) {
            const CIVQData* after = pageAt(pagePosition_ + 1);
            // The page must end a series, and the next listed page, if any, must not be an
            // OnlyOccurrence page, unless the user came back from the closing panel.
            const bool eligible = p && endsSeries(p->status) &&
                                  ((dialogFlags_ & kBackFromClosingPanel) || !after ||
                                   after->status != PageStatus::OnlyOccurrence);
            dialogFlags_ &= ~kBackFromClosingPanel; // used once
            if (eligible && pageHasEntry()) return addInstance();
        }
        previousState_ = state_;
        state_ = QuestionPage;
        // A program is looked for only when none is current; the Start search is used once, after
        // restartInterview sets kStartPending.
        if (!currentProgram_) {
            rb_.wrapped = false;
            if (dialogFlags_ & kStartPending) {
                dialogFlags_ &= ~kStartPending;
                currentProgram_ = FindScreen(ScreenSearch::Start, machine_);
                startScreen_ = static_cast<std::uint16_t>(rb_.currentScreen);
            } else {
                currentProgram_ = FindScreen(ScreenSearch::Next, machine_);
                // A wrap back to the start screen may end the screens here with the review prompt
                // or the closing panel.
                if (endReached() && !finishCheck()) return false;
            }
            if (!currentProgram_) {
                showClosingPanel();
                return false;
            }
        }
        // A changed choice bars replaying, so the pages after the current one are cut instead.
        if (flags_.replayAllowed && !(dialogFlags_ & kChoiceChanged) && replayNext()) return true;
        // True only when no listed page lies after the position; replaying is then allowed again
        // and the empty result lets runScreens run the found program.
        if (truncateAfterCurrent(dialogFlags_ & kChoiceChanged)) {
            flags_.replayAllowed = 1;
            flags_.replayBlocked = 0;
            return std::nullopt;
        }
        // The cut may have restarted the interview or shown a panel; otherwise the loop tries
        // again from the new position.
        if (state_ == ReviewPrompt || state_ == ClosingPanel || fatal_) return false;
    }
}

// Runs screen programs from the current one until one puts up a page (true),
// or the flow stops at the end of the screens, the review prompt or a failure.
bool InterviewFlow::runScreens() {
    // Set when a series begins within this call, so finishSeries leaves the last page's status as
    // it is.
    bool seriesBegunHere = false;
    while (currentProgram_ && !fatal_) {
        lastRunResult_ = run(*currentProgram_, flags_.seriesEndMode != 0) ? 1 : 0;
        if (!lastRunResult_) {
            fatalError();
            return false;
        }
        // interpretResult can itself fail while fast-forwarding to a series end, so fatal_ is
        // checked before its outcome is used.
        const RunOutcome outcome = interpretResult();
        if (fatal_) return false;
        switch (outcome) {
        case RunOutcome::Ordinary:
            // pageFlag means the program put up a page; otherwise the next screen is searched.
            if (machine_.pageFlag) return recordPage();
            rb_.wrapped = false;
            currentProgram_ = FindScreen(ScreenSearch::Next, machine_);
            if (endReached() && !finishCheck()) return false;
            break;
        case RunOutcome::SeriesBegins:
            if (!beginSeriesAtScreen()) return false;
            seriesBegunHere = true;
            break;
        case RunOutcome::SeriesEnds:
            // In series-end mode the series is left; otherwise the series goes on with its next
            // instance.
            if (!(flags_.seriesEndMode ? finishSeries(seriesBegunHere) : beginNextInstance()))
                return false;
            break;
        }
    }
    if (fatal_) return false;
    showClosingPanel();
    return false;
}

// The page the program put up joins the page list, unless a single step only
// looks for it.
bool InterviewFlow::recordPage() {
    // singleStep is set by truncateAfterCurrent: the page is shown but not listed, and the next
    // round records it.
    if (flags_.singleStep) {
        flags_.singleStep = 0;
        return true;
    }
    auto page = std::make_unique<CIVQData>();
    page->screen = static_cast<std::uint16_t>(rb_.currentScreen);
    page->instance = pageInstance_;
    // seriesPosition counts the pages within the current pass of a series; beginNextInstance
    // resets the counter to 0.
    page->seriesPosition = static_cast<std::uint16_t>(flags_.seriesPositionCounter);
    page->status =
        flags_.seriesBeganAtFirstInstance ? PageStatus::InstanceStart : PageStatus::Ordinary;
    page->fields = machine_.fieldList;
    // A page without fields keeps kNoField and a null first field.
    page->firstFieldNumber = page->fields.empty() ? CIVQData::kNoField : page->fields.front();
    page->firstField = page->fields.empty() ? nullptr : t_.FindFieldByNumber(page->fields.front());
    page->seriesPage = flags_.newSeries ? 1 : 0;
    page->templateName = machine_.pageText;
    pages_.push_back(std::move(page));
    // One page added and one step forward keep the position at the end of the list while new pages
    // are recorded.
    ++pagePosition_;
    if (flags_.newSeries) {
        state_ = SeriesPage;
        ++flags_.seriesPositionCounter;
    }
    // The new page's fields are mapped under its index (size minus one); a failure is fatal.
    if (!mapPageFields(*pages_.back(), pages_.size() - 1)) {
        fatalError();
        return false;
    }
    return true;
}

// A series begins at this screen: it is where each later instance starts.
bool InterviewFlow::beginSeriesAtScreen() {
    beginSeries();
    rb_.wrapped = false;
    seriesStartProgram_ = currentProgram_;
    seriesStartScreen_ = static_cast<std::uint16_t>(rb_.currentScreen);
    // A series needs a screen after its start, so finding none is fatal.
    currentProgram_ = FindScreen(ScreenSearch::Next, machine_);
    if (!currentProgram_) {
        fatalError();
        return false;
    }
    return true;
}

const CcsiField* InterviewFlow::machineFirstField() const {
    return machine_.fieldList.empty() ? nullptr : t_.FindFieldByNumber(machine_.fieldList.front());
}

// The series is left: its last page keeps where it ended, an instance that
// was switched on but declined goes, and the screens after the series follow.
bool InterviewFlow::finishSeries(bool seriesBegunHere) {
    const CcsiField* first = machineFirstField();
    const CcsiField* group = first ? DocumentAnswers::FindRepeatGroup(*first) : nullptr;
    // Bookmarks from the shown question's key for this instance onward are dropped.
    bookmarks_.TruncateAtKey(InterviewBookmarks::MakeKey(shownQuestionCode(), pageInstance_));
    if (!seriesBegunHere) fixLastStatusAfterSeries(false);
    // Every child field of the repeat group is marked answered.
    if (group)
        for (CTleaf* n = group->FirstChild(); n; n = group->NextChild(n))
            MarkAnswered(rb_, static_cast<const CcsiField*>(n)->nodeIndex);
    if (!flags_.seriesBeganAtFirstInstance && group) {
        const std::uint16_t count = answers_.CountAnswers(group->token());
        // With three stored answers, for example, instance 2 is the declined one and is removed.
        if (count > 1) {
            answers_.DeleteAnswer(group->token(), count - 1);
            // The comma expression calls fatalError and then returns false.
            if (!runInitialRules()) return fatalError(), false;
            answers_.SetAnswer(AnswerValue::word(1), *group, count - 1, true);
            // The declined instance goes with everything stored for
            // it, and the document's text loses its section too.
            answers_.DeleteRepeatInstance(*group, count - 1);
        }
    }
    endSeries();
    currentProgram_ = FindScreen(ScreenSearch::Next, machine_);
    // Leaving the series can wrap back to the start and end the screens here.
    if (endReached() && !finishCheck()) return false;
    previousState_ = state_;
    state_ = QuestionPage;
    return true;
}

// The series goes on with its next instance, from the screen it began at.
bool InterviewFlow::beginNextInstance() {
    const CcsiField* first = machineFirstField();
    const CcsiField* group = first ? DocumentAnswers::FindRepeatGroup(*first) : nullptr;
    flags_.seriesBeganAtFirstInstance = 0;
    // With seriesFlag, the walk back turns the pages with nonzero seriesPosition into Ordinary
    // pages and makes the position-0 page the InstanceStart; for example, positions 0, 1, 2 become
    // InstanceStart, Ordinary, Ordinary. Without seriesFlag, only the last page changes.
    if (!pages_.empty() && pages_.back()->status == PageStatus::OnlyOccurrence) {
        std::size_t i = pages_.size();
        if (flags_.seriesFlag) {
            while (i > 1 && pages_[i - 1]->seriesPosition != 0) {
                pages_[i - 1]->status = PageStatus::Ordinary;
                --i;
            }
        }
        pages_[i - 1]->status = PageStatus::InstanceStart;
    }
    // The instance count goes up before the group is checked, so a missing group leaves it raised
    // when the failure is reported.
    ++pageInstance_;
    if (!group) {
        fatalError();
        return false;
    }
    const std::optional<AnswerValue> on = answers_.GetAnswer(group->token(), pageInstance_);
    // The new instance is switched on unless its group answer is already nonzero.
    if (!on || on->asWord() == 0)
        answers_.SetAnswer(AnswerValue::word(1), *group, pageInstance_, true);
    machine_.resultKind = LogicMachine::ResultKind::None;
    state_ = SeriesPage;
    // A failed step back is fatal.
    if (!StepBack(rb_, static_cast<std::uint16_t>(machine_.resultValue + 1))) {
        fatalError();
        return false;
    }
    flags_.seriesPositionCounter = 0;
    reopenGroup(first);
    // With seriesFlag the program the series began at runs again; otherwise the screen search goes
    // on from here.
    currentProgram_ =
        flags_.seriesFlag ? seriesStartProgram_ : FindScreen(ScreenSearch::Next, machine_);
    rb_.wrapped = false;
    markModified();
    return true;
}

void InterviewFlow::fixLastStatusAfterSeries(bool laterInstanceIsLastOccurrence) {
    if (pages_.empty()) return;
    CIVQData& last = *pages_.back();
    // A page inside a pass ends that pass; a first-pass page becomes OnlyOccurrence if it also
    // started its instance, otherwise LastOccurrence.
    if (last.seriesPosition != 0)
        last.status = PageStatus::PassEnd;
    else if (laterInstanceIsLastOccurrence && last.instance != 0)
        last.status = PageStatus::LastOccurrence;
    else
        last.status = last.status == PageStatus::InstanceStart ? PageStatus::OnlyOccurrence
                                                               : PageStatus::LastOccurrence;
    std::size_t i = pages_.size();
    // Walking back over first-instance pages with nonzero position marks each page before them
    // OnlyOccurrence; with positions 0, 1, 2, the pages at 0 and 1 change.
    while (i > 1 && pages_[i - 1]->instance == 0 && pages_[i - 1]->seriesPosition != 0) {
        pages_[i - 2]->status = PageStatus::OnlyOccurrence;
        --i;
    }
}

void InterviewFlow::dropLastPage() {
    if (pages_.empty()) return;
    const std::size_t index = pages_.size() - 1;
    // Which field mappings go depends on the mode: by page index in a series, none once when
    // kKeepInstanceMap is set (the flag is then cleared), otherwise the machine's current fields.
    if (flags_.seriesFlag) {
        removeMapEntriesAt(index);
    } else if (dialogFlags_ & kKeepInstanceMap) {
        dialogFlags_ &= ~kKeepInstanceMap;
    } else {
        removeFieldsFromMap(machine_.fieldList);
    }
    pages_.pop_back();
    if (pagePosition_ > 0) --pagePosition_;
}

InterviewFlow::RunOutcome InterviewFlow::interpretResult() {
    using Kind = LogicMachine::ResultKind;
    // A series that ends with no result runs the following screens until one returns RetVal; a
    // missing program, a wrap or more rounds than there are screens is fatal, and runScreens then
    // sees fatal_.
    if (flags_.seriesEndMode && machine_.resultKind == Kind::None) {
        // Fast-forward to the series' RETVAL screen.
        for (int guard = 0; machine_.resultKind != Kind::RetVal; ++guard) {
            currentProgram_ = FindScreen(ScreenSearch::Next, machine_);
            if (!currentProgram_ || rb_.wrapped || guard > rb_.screenCount()) {
                fatalError(); // a series without its end
                return RunOutcome::Ordinary;
            }
            PushHistory(rb_);
            if (!run(*currentProgram_, true)) {
                fatalError();
                return RunOutcome::Ordinary;
            }
        }
        // A pass that had an entry clears end mode, so runScreens goes on with beginNextInstance.
        if (flags_.seriesFlag && flags_.seriesPassHadEntry) {
            flags_.seriesPassHadEntry = 0;
            flags_.seriesEndMode = 0;
            return RunOutcome::SeriesEnds;
        }
        if (pageInstance_ != 0) dropLastPage();
        return RunOutcome::SeriesEnds;
    }
    if (machine_.resultKind == Kind::RetVal) {
        // Clearing end mode leads runScreens to beginNextInstance; keeping it or setting it leads
        // to finishSeries.
        if (flags_.seriesEndMode) {
            if (flags_.seriesFlag)
                flags_.seriesEndMode = 0;
            else if (pageInstance_ != 0)
                dropLastPage();
        } else if (!flags_.seriesFlag && !flags_.lastSeriesPageHadEntry) {
            flags_.seriesEndMode = 1;
        }
        return RunOutcome::SeriesEnds;
    }
    if (machine_.resultKind == Kind::Return) {
        // A series that begins at instance 0 has its pages recorded as InstanceStart.
        if (pageInstance_ == 0) flags_.seriesBeganAtFirstInstance = 1;
        return RunOutcome::SeriesBegins;
    }
    return RunOutcome::Ordinary;
}

bool InterviewFlow::replayNext() {
    if (pagePosition_ >= pages_.size()) return false;
    CIVQData& p = *pages_[pagePosition_];
    // The position moves past the page before it is shown, so it ends up one past the page's
    // index, as mapPageFields is given.
    ++pagePosition_;
    pageInstance_ = p.instance;
    loadPageIntoMachine(p);
    if (p.seriesPage) state_ = SeriesPage;
    mapPageFields(p, pagePosition_ - 1);
    return true;
}

bool InterviewFlow::truncateAfterCurrent(bool changed) {
    if (pagePosition_ >= pages_.size()) return true;
    // With no page or only the first page behind the position, the whole interview starts again.
    if (pagePosition_ <= 1) {
        restartInterview();
        currentProgram_.reset();
        return false;
    }
    CIVQData* p = pageAt(pagePosition_);
    const CIVQData* n = pageAt(pagePosition_ + 1);
    FindScreen(ScreenSearch::Back, machine_);
    // The next page's instance is read before the resize removes that page.
    if (n) pageInstance_ = n->instance;
    // The list keeps its first pagePosition_ pages; at position 4, for example, four pages remain.
    pages_.resize(pagePosition_);
    p = pageAt(pagePosition_);
    if (p->seriesPage) {
        // Within a later instance, the flow goes back to the latest InstanceStart page, so the
        // instance is asked again from its start.
        if (p->instance != 0 && p->status != PageStatus::InstanceStart) {
            for (std::size_t i = pages_.size(); i > 0; --i)
                if (pages_[i - 1]->status == PageStatus::InstanceStart) {
                    p = pages_[i - 1].get();
                    break;
                }
        }
        ++pageInstance_;
    }
    // Mappings from the last kept page's index onward are removed.
    removeMapEntriesFrom(pagePosition_ - 1);
    rb_.currentScreen = p->screen;
    bookmarks_.TruncateAfterScreen(p->screen);
    currentProgram_.reset();
    flags_.seriesEndMode = 0;
    flags_.lastSeriesPageHadEntry = 0;
    if (!changed) {
        // Finds the page after P afresh, without recording it; the caller's
        // next round runs that screen again and records its page.
        flags_.singleStep = 1;
        advance(true);
    }
    return false;
}

void InterviewFlow::restartInterview() {
    // Bookmarks are cut at the first page's screen before the list is cleared.
    if (!pages_.empty()) bookmarks_.TruncateAfterScreen(pages_.front()->screen);
    pages_.clear();
    pagePosition_ = 0;
    pageInstance_ = 0;
    ResetScreens(machine_);
    flags_.Reset();
    // Only an interview-mode template enables the review; otherwise the interview is marked
    // finished.
    if (t_.info().interviewMode)
        flags_.reviewEnabled = 1;
    else
        interviewFinished_ = 1;
    currentProgram_.reset();
    seriesStartProgram_.reset();
    dialogFlags_ |= kStartPending;
    instanceMaps_.clear();
    // kStartPending makes this advance find the Start program; page completeness is then worked
    // out for the new list.
    advance(true);
    updatePageCompleteness();
}

bool InterviewFlow::reviewNext() {
    // With no empty controls there is nothing to review, so the closing panel follows.
    if (emptyControls_.empty()) {
        showClosingPanel();
        return false;
    }
    if (flags_.reviewCursor == -1) {
        flags_.reviewCursor = 0;
        // The review walks the list as one-based positions, starting at page 1.
        pagePosition_ = 1;
    }
    while (pagePosition_ <= pages_.size()) {
        CIVQData& p = *pages_[pagePosition_ - 1];
        ++pagePosition_;
        if (p.complete) continue;
        if (flags_.firstIncompletePage == -1)
            flags_.firstIncompletePage = static_cast<std::int32_t>(pagePosition_ - 1);
        rb_.currentScreen = p.screen;
        pageInstance_ = p.instance;
        currentProgram_ = ProgramOf(rb_, p.screen);
        if (!currentProgram_ || !run(*currentProgram_, true)) {
            fatalError();
            return false;
        }
        // Back is offered on every reviewed page except one at the start screen.
        view_.setBackEnabled(p.screen != startScreen_);
        return true;
    }
    // After the last page, the review prompt is shown again.
    previousState_ = state_;
    state_ = ReviewPrompt;
    showReviewPrompt();
    return false;
}

} // namespace lawcrate
