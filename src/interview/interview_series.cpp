// The interview flow's repeat series (begin, end, another instance, deleting
// an instance), the maps of where each field of each instance was asked,
// jumps to a field's page, bookmarks, and the saved state.

#include <algorithm>

#include "interview/interview_flow.h"
#include "interview/interview_persistence.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// The 0-based preorder number of a field, as pages and maps name fields.
std::optional<std::uint16_t> numberOf(const Template& t, const CcsiField& field) {
    // Counts preorder positions from 0 until the field itself is met; a field outside the
    // template's tree gives no number.
    std::uint32_t n = 0;
    for (CTleaf* f = t.info().fields.FirstChild(); f; f = NextInTree(&t.info().fields, f), ++n)
        if (f == &field) return static_cast<std::uint16_t>(n);
    return std::nullopt;
}

} // namespace

// --- Series ---

void InterviewFlow::beginSeries() {
    // The rule-base history is pushed first, so the step into the series can be taken back; the
    // series then starts at position 0 with single-step off.
    PushHistory(rb_);
    machine_.resultFlag = true;
    flags_.seriesPositionCounter = 0;
    flags_.newSeries = 1;
    flags_.seriesEndMode = 0;
    flags_.seriesJustBegun = 1;
    state_ = SeriesPage;
    flags_.singleStep = 0;
}

// Clears the series flags and returns to instance 0 and ordinary question pages, after pushing the
// rule-base history.
void InterviewFlow::endSeries() {
    PushHistory(rb_);
    flags_.seriesPositionCounter = 0;
    flags_.newSeries = 0;
    flags_.seriesEndMode = 0;
    flags_.seriesFlag = 0;
    machine_.resultKind = LogicMachine::ResultKind::None;
    state_ = QuestionPage;
    pageInstance_ = 0;
    machine_.resultFlag = false;
    flags_.seriesJustBegun = 0;
    flags_.seriesBeganAtFirstInstance = 0;
}

// The fields of field's repeat group are worked out afresh for the instance.
void InterviewFlow::reopenGroup(const CcsiField* field) {
    // Each child of the group is invalidated and propagated again; a failed propagation calls
    // fatalError and stops the loop. A field without a repeat group changes nothing.
    const CcsiField* group = field ? DocumentAnswers::FindRepeatGroup(*field) : nullptr;
    if (!group) return;
    for (CTleaf* n = group->FirstChild(); n; n = group->NextChild(n)) {
        auto* child = static_cast<const CcsiField*>(n);
        InvalidateNode(rb_, child->nodeIndex);
        if (!propagate(*child)) return fatalError();
    }
}

void InterviewFlow::AddInstance() {
    if (!fatal_ && addInstance()) presentPage();
}

// Delete Instance is shown enabled before anything is checked; a position outside 1..pages_.size()
// returns false without showing a page.
bool InterviewFlow::addInstance() {
    addInstanceFlag_ = 1;
    view_.setDeleteInstance(true, true);
    if (pagePosition_ == 0 || pagePosition_ > pages_.size()) return false;
    std::size_t q = pagePosition_ - 1; // index of the page where the instance began
    pageInstance_ = pages_[q]->instance;
    // Walks back to the first page of a pass: the nearest page at or before i whose seriesPosition
    // is 0, or index 0.
    auto firstOfPass = [&](std::size_t i) {
        while (i > 0 && pages_[i]->seriesPosition != 0)
            --i;
        return i;
    };
    // The new instance restarts where the current one began: a pass end jumps to its pass's first
    // page, any other page walks back to the nearest InstanceStart. The pressed page loses its
    // series-end status, since the series goes on.
    if (pages_[q]->instance != 0) {
        if (pages_[q]->status == PageStatus::PassEnd) {
            flags_.seriesFlag = 1;
            pages_[q]->status = PageStatus::Ordinary;
            q = firstOfPass(q);
        } else {
            pages_[q]->status = PageStatus::Ordinary;
            while (q > 0 && pages_[q]->status != PageStatus::InstanceStart)
                --q;
        }
    } else if (pages_[q]->status == PageStatus::PassEnd) {
        // At instance 0 a pass end walks back over the earlier pages that also ended the series,
        // so the instance restarts at the first of them.
        flags_.seriesFlag = 1;
        while (q > 0 && (pages_[q - 1]->status == PageStatus::OnlyOccurrence ||
                         pages_[q - 1]->status == PageStatus::PassEnd))
            --q;
    } else {
        pages_[q]->status = PageStatus::InstanceStart;
    }
    const CIVQData& start = *pages_[q];
    // The new instance is one past the pressed page's instance; Add pressed on a page of instance
    // 2 makes instance 3.
    ++pageInstance_;
    const CcsiField* group =
        start.firstField ? DocumentAnswers::FindRepeatGroup(*start.firstField) : nullptr;
    if (!group) {
        fatalError();
        return false;
    }
    answers_.SetAnswer(AnswerValue::word(1), *group, pageInstance_, true);
    markModified();
    rb_.currentScreen = start.screen - 1u; // the screen that begins the series
    currentProgram_ = ProgramOf(rb_, rb_.currentScreen);
    if (!currentProgram_) {
        fatalError();
        return false;
    }
    reopenGroup(start.firstField);
    // Pages after the current position are dropped; the new instance's pages follow from here as
    // advance shows them.
    pages_.resize(pagePosition_);
    dialogFlags_ &= ~kChoicePage;
    beginSeries();
    const bool shown = advance(false);
    previousState_ = state_;
    return shown;
}

bool InterviewFlow::canDeleteInstance() const {
    const CIVQData* q = currentPage();
    if (!q) return false;
    const std::size_t index = pagePosition_ - 1;
    // Within a pass the test is made at the pass's first page: deletable when the page before the
    // pass is at the instance just below, e.g. that page at instance 1 and the current page at
    // instance 2.
    if (q->seriesPosition != 0) {
        std::size_t i = index;
        while (i > 0 && pages_[i]->seriesPosition != 0)
            --i;
        return i > 0 && q->instance == pages_[i - 1]->instance + 1;
    }
    // Outside a pass, position 2 never allows deleting; elsewhere this page's instance must be one
    // above the previous page's, or the next page's one above this one's.
    if (pagePosition_ == 2) return false;
    const CIVQData* previous = pageAt(pagePosition_ - 1);
    const CIVQData* next = pageAt(pagePosition_ + 1);
    return (previous && q->instance == previous->instance + 1) ||
           (next && next->instance == q->instance + 1);
}

void InterviewFlow::PressDeleteInstance() {
    const CIVQData* p = currentPage();
    // While an added instance is in progress, or on a question asked only once, a notice is shown
    // instead; a page that is not a series page does nothing.
    if (addInstanceFlag_) {
        view_.notifier().notify(kEndSeriesFirstText, "NO", NotifyButtons::Ok, NotifyIcon::Error);
    } else if (p && p->status == PageStatus::OnlyOccurrence) {
        view_.notifier().notify(kOnlyOccurrenceText, kOnlyOccurrenceCaption, NotifyButtons::Ok,
                                NotifyIcon::Error);
    } else if (p && p->seriesPage) {
        DeleteInstance(false);
    }
}

void InterviewFlow::DeleteInstance(bool stay) {
    if (fatal_) return;
    if (!canDeleteInstance()) {
        view_.setDeleteInstance(true, false);
        return;
    }
    CIVQData* q = pageAt(pagePosition_);
    // The bookmark list is cut at the key of the shown question at this instance before the pages
    // go.
    bookmarks_.TruncateAtKey(InterviewBookmarks::MakeKey(shownQuestionCode(), pageInstance_));
    // When the deleted page started its instance, the following page takes over: it starts the
    // instance if the page after it is a series page, otherwise it becomes the only occurrence and
    // deleting is disabled.
    if (q->status == PageStatus::InstanceStart && pagePosition_ < pages_.size()) {
        CIVQData& after = *pages_[pagePosition_];
        const CIVQData* afterThat = pageAt(pagePosition_ + 2);
        if (afterThat && afterThat->seriesPage) {
            after.status = PageStatus::InstanceStart;
        } else {
            after.status = PageStatus::OnlyOccurrence;
            view_.setDeleteInstance(true, false);
        }
    }
    const std::uint16_t k = q->instance;
    // i is the first page of the pass holding the current page; the answers' group and the page
    // removal both start there.
    std::size_t i = pagePosition_ - 1;
    while (i > 0 && pages_[i]->seriesPosition != 0)
        --i;
    const CcsiField* group =
        pages_[i]->firstField ? DocumentAnswers::FindRepeatGroup(*pages_[i]->firstField) : nullptr;
    if (group) answers_.DeleteRepeatInstance(*group, k);
    markModified();

    // The pages of instance k go, from the first page of its pass on.
    std::size_t end = i;
    // end stops at the first page of another instance, so only the run from i is erased; when that
    // run is empty the last page is popped instead. lastStatus keeps the status of the last page
    // removed.
    while (end < pages_.size() && pages_[end]->instance == k)
        ++end;
    PageStatus lastStatus = end > i ? pages_[end - 1]->status : pages_.back()->status;
    if (end > i)
        pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i),
                     pages_.begin() + static_cast<std::ptrdiff_t>(end));
    else
        pages_.pop_back();
    // pagePosition_ is 1-based, so it now names the page just before the removed run.
    pagePosition_ = i;
    // If the removed run ended the series at a later instance, the page before inherits the end:
    // OnlyOccurrence at instance 0, LastOccurrence otherwise.
    if (lastStatus == PageStatus::LastOccurrence) {
        if (CIVQData* before = pageAt(i))
            before->status =
                before->instance == 0 ? PageStatus::OnlyOccurrence : PageStatus::LastOccurrence;
    } else {
        // Otherwise later instances close the gap: each following page with a nonzero instance is
        // renumbered one lower, so instances 3 and 4 become 2 and 3 after deleting 2. Series pages
        // marked InstanceStart just before where renumbering stopped then become OnlyOccurrence.
        std::size_t j = i;
        for (; j < pages_.size() && pages_[j]->instance != 0; ++j)
            --pages_[j]->instance;
        while (j > 0 && pages_[j - 1]->seriesPage &&
               pages_[j - 1]->status == PageStatus::InstanceStart) {
            pages_[j - 1]->status = PageStatus::OnlyOccurrence;
            --j;
        }
    }
    // Page indexes have shifted, so the field maps are rebuilt from the page list.
    rebuildInstanceMaps();
    dialogFlags_ |= kKeepInstanceMap | kNoCommit;
    flags_.seriesJustBegun = 0;
    // Back from the page after the deleted instance shows the page before it;
    // showing a listed page keeps the position inside the list.
    ++pagePosition_;
    // With stay the position is only kept inside the list; otherwise BackPage steps back from the
    // incremented position.
    if (stay)
        pagePosition_ = std::min(pagePosition_, pages_.size());
    else
        BackPage();
}

// --- Instance maps ---

bool InterviewFlow::mapPageFields(const CIVQData& page, std::size_t index) {
    // The maps grow so page.instance is a valid index. Each field number maps to index,
    // overwriting an earlier page; the first number the template does not know returns false,
    // leaving earlier numbers mapped.
    while (instanceMaps_.size() <= page.instance)
        instanceMaps_.emplace_back();
    for (std::uint16_t n : page.fields) {
        if (!t_.FindFieldByNumber(n)) return false;
        instanceMaps_[page.instance][n] = static_cast<std::uint32_t>(index);
    }
    return true;
}

// In every instance's map, drops each entry pointing at page index limit or beyond.
void InterviewFlow::removeMapEntriesFrom(std::size_t limit) {
    for (auto& map : instanceMaps_)
        std::erase_if(map, [&](const auto& entry) { return entry.second >= limit; });
}

void InterviewFlow::removeMapEntriesAt(std::size_t index) {
    for (auto& map : instanceMaps_)
        std::erase_if(map, [&](const auto& entry) { return entry.second == index; });
}

// Only the current instance's map is touched; when it does not exist nothing happens.
void InterviewFlow::removeFieldsFromMap(const std::vector<std::uint16_t>& fields) {
    if (pageInstance_ >= instanceMaps_.size()) return;
    for (std::uint16_t n : fields)
        instanceMaps_[pageInstance_].erase(n);
}

void InterviewFlow::rebuildInstanceMaps() {
    // Starts from one empty map for instance 0 and maps the pages in order, so each field ends at
    // the last page that asked it.
    instanceMaps_.assign(1, {});
    for (std::size_t i = 0; i < pages_.size(); ++i)
        mapPageFields(*pages_[i], i);
}

// --- Jumps and bookmarks ---

void InterviewFlow::JumpToField(const CcsiField& field, std::uint16_t instance) {
    // The listed-page state is left before the lookups, so it is cleared even when no page is
    // found.
    if (dialogFlags_ & kListedPageShown) {
        previousState_ = QuestionPage;
        dialogFlags_ &= ~kListedPageShown;
    }
    if (instance >= instanceMaps_.size()) return;
    const std::optional<std::uint16_t> n = numberOf(t_, field);
    if (!n) return;
    auto it = instanceMaps_[instance].find(*n);
    if (it != instanceMaps_[instance].end()) ShowPageAt(it->second, instance, &field);
}

void InterviewFlow::ShowPageAt(std::size_t index, std::uint16_t instance, const CcsiField* field) {
    if (fatal_ || index >= pages_.size()) return;
    (void)instance;
    // index is 0-based while pagePosition_ is 1-based; the instance shown is the stored page's
    // own.
    pagePosition_ = index + 1;
    const CIVQData& p = *pages_[index];
    pageInstance_ = p.instance;
    // The screens are reset and the page's screen program run again; a missing program or a failed
    // run is fatal.
    ResetScreens(machine_);
    rb_.currentScreen = p.screen;
    const std::optional<std::uint16_t> program = ProgramOf(rb_, p.screen);
    if (!program || !run(*program, false)) return fatalError();
    state_ = p.seriesPage ? SeriesPage : QuestionPage;
    presentPage();
    // On a choice page, or when no control belongs to field, the first control gets the focus.
    if (field && !(dialogFlags_ & kChoicePage)) {
        const std::vector<InterviewControl> controls = view_.controls();
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].field == field) return view_.focusControl(i);
    }
    view_.focusControl(0);
}

bool InterviewFlow::AddBookmark() {
    const CIVQData* p = shownPage();
    if (!p || (dialogFlags_ & kListedPageShown)) return false;
    // While reviewing, the stored position is one less than pagePosition_. Position and screen are
    // narrowed to 16 bits; Add's result is returned.
    const std::size_t position = state_ == Reviewing ? pagePosition_ - 1 : pagePosition_;
    return bookmarks_.Add(InterviewBookmarks::MakeKey(shownQuestionCode(), pageInstance_),
                          static_cast<std::uint16_t>(position),
                          static_cast<std::uint16_t>(rb_.currentScreen));
}

bool InterviewFlow::ShownPageIsBookmarked() const {
    return shownPage() &&
           bookmarks_.Contains(InterviewBookmarks::MakeKey(shownQuestionCode(), pageInstance_));
}

bool InterviewFlow::CanAddBookmark() const {
    return shownPage() && !(dialogFlags_ & kListedPageShown) && !ShownPageIsBookmarked();
}

bool InterviewFlow::GoToBookmark(std::size_t index) {
    if (index >= bookmarks_.size()) return false;
    const Bookmark& b = bookmarks_.at(index);
    // Bookmark positions are 1-based; 0 or a position past the page list makes the jump fail.
    if (b.pagePosition == 0 || b.pagePosition > pages_.size()) return false;
    ShowPageAt(b.pagePosition - 1u, pages_[b.pagePosition - 1u]->instance, nullptr);
    return true;
}

// --- Saved state ---

PersistentInterview InterviewFlow::SaveState() const {
    // Pages are copied out of their owning pointers, and emptyControls comes out in the set's
    // ascending order.
    PersistentInterview s;
    s.currentTemplateName = currentTemplateName_;
    s.informationPage = informationPageFlag_;
    s.addInstance = addInstanceFlag_;
    s.interviewFinished = interviewFinished_;
    s.dialogFlags = dialogFlags_;
    s.flowState = state_;
    s.previousFlowState = previousState_;
    s.pagePosition = static_cast<std::uint32_t>(pagePosition_);
    s.seriesStartScreen = seriesStartScreen_;
    s.instanceMaps = instanceMaps_;
    s.emptyControls.assign(emptyControls_.begin(), emptyControls_.end());
    s.templateChoices = templateChoices_;
    s.flags = flags_;
    for (const auto& p : pages_)
        s.pages.push_back(*p);
    s.bookmarks = bookmarks_;
    return s;
}

// Duplicate empty-control numbers collapse into one set entry; each page becomes a newly owned
// copy.
void InterviewFlow::restoreState(const PersistentInterview& s) {
    currentTemplateName_ = s.currentTemplateName;
    informationPageFlag_ = s.informationPage;
    addInstanceFlag_ = s.addInstance;
    interviewFinished_ = s.interviewFinished;
    dialogFlags_ = s.dialogFlags;
    state_ = static_cast<State>(s.flowState);
    previousState_ = static_cast<State>(s.previousFlowState);
    pagePosition_ = s.pagePosition;
    seriesStartScreen_ = s.seriesStartScreen;
    instanceMaps_ = s.instanceMaps;
    emptyControls_ = std::set<std::uint32_t>(s.emptyControls.begin(), s.emptyControls.end());
    templateChoices_ = s.templateChoices;
    flags_ = s.flags;
    pages_.clear();
    for (const auto& p : s.pages)
        pages_.push_back(std::make_unique<CIVQData>(p));
    bookmarks_ = s.bookmarks;
    const CIVQData* p = currentPage();
    pageInstance_ = p ? p->instance : 0;
    // startScreen_ is the first page's screen, or the rule count when no page has been shown.
    startScreen_ =
        pages_.empty() ? static_cast<std::uint16_t>(rb_.ruleCount()) : pages_.front()->screen;
}

} // namespace lawcrate
