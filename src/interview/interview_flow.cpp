// The interview flow: starting, Next with its commit, and Back. The advance
// to the next page (replay, truncation after a change, the review of
// incomplete pages, the closing panel) is in interview_advance.cpp; repeat
// series, instance maps, jumps and bookmarks are in interview_series.cpp.

#include "interview/interview_flow.h"

#include <algorithm>
#include <cstdlib>

#include "interview/interview_persistence.h"
#include "template/template_file.h"
#include "values/date.h"
#include "values/date_settings.h"

namespace lawcrate {

namespace {

// Text holding only a dollar or percent sign counts as empty, like no text at all.
bool emptyNumberText(const std::string& t) {
    return t.empty() || t == "$" || t == "%";
}

// The number a number control's text stands for: digits with a sign, a
// decimal point, thousands separators, and a dollar or percent sign.
double numberOfText(const std::string& text) {
    // Separators, signs and spaces are stripped before strtod, so "$1,234.50" becomes "1234.50"
    // and gives 1234.5. Text strtod cannot read gives 0.
    std::string digits;
    for (char c : text)
        if (c != ',' && c != '$' && c != '%' && c != ' ') digits += c;
    return std::strtod(digits.c_str(), nullptr);
}

} // namespace

// rb_ is the template's own rule base, so screen state set here is the state the machine's
// programs see.
InterviewFlow::InterviewFlow(Template& t, DocumentAnswers& answers, LogicMachine& machine,
                             InterviewView& view, const Clock& clock)
    : t_(t), answers_(answers), machine_(machine), rb_(t.info().ruleBase), view_(view),
      clock_(clock) {}

// --- Running programs ---

void InterviewFlow::syncInstance() {
    // Every machine call made through run, runInitialRules and propagate copies the instance
    // first, so a program never sees the instance of an earlier page.
    machine_.pageInstance = pageInstance_;
    // While the series flag is set, field references resolve at the page instance.
    if (flags_.seriesFlag)
        machine_.currentInstance = pageInstance_;
    else
        machine_.currentInstance.reset();
}

bool InterviewFlow::run(std::uint16_t program, bool seriesEnd) {
    syncInstance();
    // screenRuns_ counts each program run started through this method.
    ++screenRuns_;
    return machine_.Run(program, true, seriesEnd);
}

bool InterviewFlow::runInitialRules() {
    syncInstance();
    return RunInitialRules(machine_);
}

bool InterviewFlow::propagate(const CcsiField& f) {
    syncInstance();
    return Propagate(machine_, f.nodeIndex);
}

void InterviewFlow::fatalError() {
    // Only the first fatal error notifies and closes; later calls return at once. Callers return
    // right after calling it.
    if (fatal_) return;
    fatal_ = true;
    lastRunResult_ = 0;
    view_.notifier().notify(kFatalErrorText, kFatalErrorCaption, NotifyButtons::Ok,
                            NotifyIcon::Error);
    view_.requestClose();
}

void InterviewFlow::markModified() {
    if (onModified) onModified();
}

// --- Pages ---

CIVQData* InterviewFlow::pageAt(std::size_t position) const {
    // Positions are 1-based. With three pages, pageAt(3) is pages_[2], while pageAt(0) and
    // pageAt(4) are null.
    if (position == 0 || position > pages_.size()) return nullptr;
    return pages_[position - 1].get();
}

const CIVQData* InterviewFlow::currentPage() const {
    return pageAt(pagePosition_);
}

// While reviewing, the page position has already moved past the page on screen.
const CIVQData* InterviewFlow::shownPage() const {
    // In review at position 5, the page on screen is the record at position 4.
    return pageAt(state_ == Reviewing && pagePosition_ > 0 ? pagePosition_ - 1 : pagePosition_);
}

std::string InterviewFlow::shownQuestionCode() const {
    const CIVQTemplate* tmpl =
        t_.info().questionTemplates.FindQuestionTemplate(currentTemplateName_);
    // With no template of that name, the code falls back to the first four characters of the
    // template name.
    return tmpl ? tmpl->questionCode.text() : currentTemplateName_.substr(0, 4);
}

void InterviewFlow::loadPageIntoMachine(const CIVQData& page) {
    // Setting the screen, page text and field list is what lets machinePage and presentPage
    // rebuild this page later.
    rb_.currentScreen = page.screen;
    machine_.pageText = page.templateName;
    machine_.fieldList = page.fields;
}

// Shows the page the machine holds: an information page first when its
// template says so.
// The page the machine's last screen put up, at the page instance; record
// tells whether it belongs to a series.
InterviewPage InterviewFlow::machinePage(const CIVQData* record) const {
    InterviewPage page;
    page.templateName = machine_.pageText;
    // Field numbers the template cannot resolve are skipped, so the page may show fewer fields
    // than the list names.
    for (std::uint16_t n : machine_.fieldList)
        if (const CcsiField* f = t_.FindFieldByNumber(n)) page.fields.push_back(f);
    page.instance = pageInstance_;
    page.seriesPage = record && record->seriesPage;
    return page;
}

void InterviewFlow::presentPage() {
    currentTemplateName_ = machine_.pageText;
    const CIVQTemplate* tmpl = t_.info().questionTemplates.FindQuestionTemplate(machine_.pageText);
    // The text after the eight-character "[DIALOG]" marker is shown as an information page before
    // the questions.
    const std::size_t marker = tmpl ? tmpl->questionText.find("[DIALOG]") : std::string::npos;
    // The information page is skipped while already on one, while reviewing, and when the page was
    // brought back from history.
    if (marker != std::string::npos && state_ != InformationPage && state_ != Reviewing &&
        !(dialogFlags_ & kListedPageShown)) {
        // informationPageFlag_ is read by showListedPage when going back from this information
        // page.
        if (pagePosition_ == 2) informationPageFlag_ = 1;
        previousState_ = state_;
        state_ = InformationPage;
        view_.showInformation(tmpl->questionText.substr(marker + 8));
        view_.setBackEnabled(pagePosition_ > 1);
        return;
    }
    view_.showPage(machinePage(shownPage()));
    updateButtons();
}

void InterviewFlow::updateButtons() {
    const CIVQData* p = shownPage();
    // The delete-instance button is hidden unless the shown page belongs to a series and the state
    // is a series or question page.
    if (!p || !p->seriesPage || (state_ != SeriesPage && state_ != QuestionPage)) {
        view_.setDeleteInstance(false, false);
        return;
    }
    // At position 1 there is no earlier record, so before is null.
    const CIVQData* before = pageAt(pagePosition_ - 1);
    // The button is enabled only when all of these hold: the series did not begin at its first
    // instance, no instance is being added, the page has an entry and is at position 2 or later,
    // and it is not the only occurrence. It is also disabled when the previous page is the only
    // occurrence and this one does not start an instance.
    const bool enabled = flags_.seriesBeganAtFirstInstance == 0 && addInstanceFlag_ == 0 &&
                         pageHasEntry() && pagePosition_ >= 2 &&
                         p->status != PageStatus::OnlyOccurrence &&
                         !(before && before->status == PageStatus::OnlyOccurrence &&
                           p->status != PageStatus::InstanceStart);
    view_.setDeleteInstance(true, enabled);
}

std::string InterviewFlow::PageCode() const {
    // The three states without a question page get fixed codes; every other state uses the first
    // four characters of the template name.
    switch (state_) {
    case Starting:
        return "BEGN";
    case ReviewPrompt:
        return "VEFY";
    case ClosingPanel:
        return "FINH";
    default:
        return currentTemplateName_.substr(0, 4);
    }
}

std::uint16_t InterviewFlow::ScreenCount() const {
    return rb_.screenCount();
}

// --- Start ---

bool InterviewFlow::StartInterview(StartMode mode, const PersistentInterview* saved) {
    // A second start while running changes nothing and reports success.
    if (dialogFlags_ & kRunning) return true;
    machine_.externalMethod1Pending = false;
    const std::string& title = t_.info().title;
    useBusyIndicator_ = title != "Promissory Note" && title != "Home Purchase Worksheet";
    // The rules see the default words of every check box and choice.
    for (CTleaf* n = t_.info().fields.FirstChild(); n; n = NextInTree(&t_.info().fields, n)) {
        auto* f = static_cast<const CcsiField*>(n);
        if ((f->fieldKind() == FieldKind::CheckBox || f->fieldKind() == FieldKind::Choice) &&
            !propagate(*f)) {
            fatalError();
            return false;
        }
    }
    // What the template computes from the new document's answers (a copy of
    // an answer shown twice, a condition on a default) is there from the
    // start, not only once an answer it reads has changed.
    if (mode == NewInterview) {
        syncInstance();
        if (!PrimeComputedFields(machine_)) {
            fatalError();
            return false;
        }
    }
    // Flags are reset only after propagation. The template's interview mode decides whether review
    // is on and whether the interview starts unfinished.
    flags_.Reset();
    if (t_.info().interviewMode) {
        interviewFinished_ = 0;
        flags_.reviewEnabled = 1;
    } else {
        interviewFinished_ = 1;
    }
    if (mode == NewInterview) {
        ResetScreens(machine_);
        state_ = Starting;
        dialogFlags_ |= kRunning | kStartPending;
        // NextPage moves Starting to Searching and advances to the first page. The result is false
        // if that turned fatal.
        NextPage();
        return !fatal_;
    }
    // Resuming needs saved state; without it nothing is restored and the start fails.
    if (!saved) return false;
    restoreState(*saved);
    dialogFlags_ |= kRunning;
    // The series start program is derived again from the restored series start screen.
    seriesStartProgram_ = ProgramOf(rb_, seriesStartScreen_);
    lastRunResult_ = 1;
    if (state_ == ReviewPrompt) {
        view_.setBackEnabled(true);
        showReviewPrompt();
    } else if (state_ == ClosingPanel) {
        view_.setBackEnabled(true);
        view_.showClosingPanel();
    } else {
        if (state_ == Reviewing && pagePosition_ > 0) {
            // The page position moved past the page on screen; shown again, it
            // is an ordinary page, so that Next commits it where it stands.
            --pagePosition_;
            state_ = QuestionPage;
        }
        // With restore set, showListedPage keeps the restored state unless the page is a series
        // page.
        if (showListedPage(false, false, true)) presentPage();
        view_.focusControl(0);
    }
    return true;
}

// --- Next ---

void InterviewFlow::NextPage() {
    if (fatal_) return;
    // Per-step flags are cleared first. A failed validation then leaves the page on screen with
    // nothing committed.
    flags_.cameBack = 0;
    addInstanceFlag_ = 0;
    flags_.informationPagePassed = 0;
    if (!validatePage()) return;
    currentProgram_.reset();
    lastRunResult_ = 1;
    // The first switch moves the state on. The second switch looks at the state this Next left,
    // previousState_, to decide what happens to the page on screen.
    switch (state_) {
    case Starting:
        state_ = Searching;
        previousState_ = Searching;
        break;
    // Leaving an information page sets previousState_ to InformationPage, so the second switch
    // shows the question page underneath instead of advancing.
    case InformationPage:
        state_ = QuestionPage;
        previousState_ = InformationPage;
        break;
    case ReviewPrompt:
        if (view_.reviewAnswerIsYes()) {
            flags_.reviewDone = 1;
            state_ = Reviewing;
            // The page now shown is a reviewed page: the next Next commits it
            // and goes on. (Left at the prompt's state, that Next did nothing.)
            previousState_ = Reviewing;
            if (advance(true)) presentPage();
        } else {
            // Answering no at the review prompt goes to preview without moving any page.
            view_.requestPreview();
        }
        return;
    case ClosingPanel:
        view_.requestPreview();
        return;
    default:
        break;
    }
    bool shown = false;
    switch (previousState_) {
    case Searching:
        shown = advance(true);
        break;
    case InformationPage: {
        // The question page under the information text.
        view_.showPage(machinePage(currentPage()));
        view_.setBackEnabled(true);
        updateButtons();
        previousState_ = state_;
        dialogFlags_ &= ~kChoiceChanged;
        return;
    }
    case QuestionPage:
    // A question or reviewed page is committed, its completeness recorded and the history pushed,
    // and only then does the flow advance.
    case Reviewing:
        dialogFlags_ &= ~kListedPageShown;
        commitPage();
        updatePageCompleteness();
        PushHistory(rb_);
        shown = advance(true);
        break;
    case SeriesPage:
        // A series page also enables Back. Its history is pushed before completeness is updated.
        commitPage();
        view_.setBackEnabled(true);
        PushHistory(rb_);
        updatePageCompleteness();
        shown = advance(true);
        break;
    default:
        break;
    }
    // presentPage runs only when the advance put up a page. previousState_ follows state_ either
    // way.
    if (shown && !fatal_) presentPage();
    previousState_ = state_;
    dialogFlags_ &= ~kChoiceChanged;
}

bool InterviewFlow::validatePage() {
    // These states have no answer controls to check.
    if (state_ == Starting || state_ == ReviewPrompt || state_ == ClosingPanel) return true;
    const std::vector<InterviewControl> controls = view_.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const InterviewControl& c = controls[i];
        if (!c.field) continue;
        if (c.field->fieldKind() == FieldKind::Date) {
            // An empty date clears the stored answer at the page instance, except on a series
            // page. So validation itself can change answers.
            if (c.text.empty()) {
                if (state_ != SeriesPage) answers_.ClearAnswer(*c.field, pageInstance_, true);
                continue;
            }
            // An unreadable date notifies, focuses and empties that control, and stops Next or
            // Back.
            if (ReadDateEntry(c.text, dateSettings(), clock_).isNull()) {
                view_.notifier().notify(kDateFormatError, kDateFormatError, NotifyButtons::Ok,
                                        NotifyIcon::Error);
                view_.focusControl(i);
                view_.clearControl(i);
                return false;
            }
        } else if (isNumberKind(c.field->fieldKind()) && !view_.numberControlIsValid(i)) {
            view_.focusControl(i);
            return false;
        }
    }
    return true;
}

std::optional<AnswerValue> InterviewFlow::controlValue(const InterviewControl& c,
                                                       bool& alwaysChanged) const {
    alwaysChanged = false;
    const FieldKind k = c.field->fieldKind();
    if (k == FieldKind::Date) {
        if (c.text.empty()) return std::nullopt;
        const Date d = ReadDateEntry(c.text, dateSettings(), clock_);
        if (d.isNull()) return std::nullopt;
        return AnswerValue::date(d.julianDay());
    }
    if (isNumberKind(k)) {
        // An empty number is stored as 0 and always counts as a change.
        if (emptyNumberText(c.text)) {
            alwaysChanged = true;
            return AnswerValue::number(0);
        }
        return AnswerValue::number(numberOfText(c.text));
    }
    // Check boxes and choices store 1 when checked and 0 otherwise.
    if (isControlKind(k)) return AnswerValue::word(c.checked ? 1 : 0);
    return AnswerValue::text(c.text);
}

bool InterviewFlow::differs(const CcsiField& f, const AnswerValue& v) {
    // With nothing stored, only empty text counts as equal.
    const std::optional<AnswerValue> stored = answers_.GetAnswer(f.token(), pageInstance_);
    if (!stored)
        return !(v.type() == static_cast<std::uint16_t>(ValueType::Text) && v.asText().empty());
    // A type mismatch always counts as a change. Otherwise the values are compared by the new
    // value's type, so stored number 5 against new number 5.0 is equal, but stored text "5"
    // against number 5 differs.
    switch (static_cast<ValueType>(v.type())) {
    case ValueType::Text:
        return stored->type() != v.type() || stored->asText() != v.asText();
    case ValueType::Long:
        return stored->type() != v.type() || stored->asDate() != v.asDate();
    case ValueType::Double:
        return stored->type() != v.type() || stored->asNumber() != v.asNumber();
    default:
        return stored->type() != v.type() || stored->asWord() != v.asWord();
    }
}

void InterviewFlow::commitPage() {
    if (useBusyIndicator_) view_.setBusy(true, 2000);
    const std::vector<InterviewControl> controls = view_.controls();
    // A page with controls allows replay unless a single-control commit blocked it earlier. Any
    // stored change below clears it again.
    if (!controls.empty() && !flags_.replayBlocked) flags_.replayAllowed = 1;
    // In a new series, the page's entry decides whether the series goes on. seriesEndMode is set
    // when the page is empty. From the second position on, an entry restarts the series at this
    // instance.
    if (flags_.newSeries) {
        const bool h = pageHasEntry();
        flags_.lastSeriesPageHadEntry = h;
        flags_.seriesEndMode = !h;
        if (flags_.seriesPositionCounter < 2) {
            flags_.seriesPassHadEntry = h;
        } else if (h) {
            flags_.seriesPassHadEntry = 1;
            flags_.seriesEndMode = 0;
            flags_.seriesFlag = 1;
            flags_.seriesJustBegun = 0;
        }
    }
    bool changedPage = false;
    for (const InterviewControl& c : controls) {
        if (!c.field) continue;
        bool alwaysChanged = false;
        std::optional<AnswerValue> v = controlValue(c, alwaysChanged);
        if (!v) continue;
        bool changed = alwaysChanged || differs(*c.field, *v);
        // An empty masked control in a new series at instance 0 is always treated as changed.
        if (!changed && isMaskedKind(c.field->fieldKind()) && c.text.empty() && flags_.newSeries &&
            pageInstance_ == 0)
            changed = true;
        if (!changed) {
            // Unchanged choices are still propagated, so their effects are run on every commit.
            if (isChoiceKind(c.field->fieldKind()) && !propagate(*c.field)) return fatalError();
            continue;
        }
        // Initial rules run before each stored change. Any failure is fatal and ends the commit,
        // keeping the answers already stored.
        if (!runInitialRules()) return fatalError();
        answers_.SetAnswer(*v, *c.field, pageInstance_, true);
        if (!propagate(*c.field)) return fatalError();
        markModified();
        flags_.replayAllowed = 0;
        changedPage = true;
        if (isChoiceKind(c.field->fieldKind())) dialogFlags_ |= kChoiceChanged;
    }
    const CIVQData* p = currentPage();
    // A series page that is not the last listed page allows replay even after a change.
    if (pagePosition_ < pages_.size() && p && p->seriesPage) flags_.replayAllowed = 1;
    // A change from position 2 on drops the bookmarks taken past this page's screen.
    if (changedPage && pagePosition_ >= 2 && p) bookmarks_.TruncateAfterScreen(p->screen);
    if (useBusyIndicator_) view_.setBusy(false, 0);
}

void InterviewFlow::LeaveForPreview() {
    if (fatal_) return;
    // The page on screen is a real page in review as well: its answers are kept.
    if ((state_ == QuestionPage || state_ == SeriesPage || state_ == Reviewing) && validatePage()) {
        commitPage();
        updatePageCompleteness();
    }
}

void InterviewFlow::CommitControl(std::size_t index) {
    // Single-control commits do nothing while searching, starting or at the review prompt.
    if (fatal_ || previousState_ == Searching || state_ == Starting || state_ == ReviewPrompt)
        return;
    const std::vector<InterviewControl> controls = view_.controls();
    bool radios = false;
    for (const auto& c : controls)
        radios = radios || (c.field && c.field->fieldKind() == FieldKind::Choice);
    // Pages with choices are committed as a whole, never one control at a time.
    if ((dialogFlags_ & kChoicePage) || radios) {
        commitPage();
        return;
    }
    if (index >= controls.size() || !controls[index].field) return;
    flags_.replayAllowed = 1;
    const InterviewControl& c = controls[index];
    const CcsiField& f = *c.field;
    // Unless the page takes one answer per check box, one box's change stores every box that
    // differs. It also sets replayBlocked, so a later commitPage does not allow replay.
    if (f.fieldKind() == FieldKind::CheckBox && !(dialogFlags_ & kOneAnswerCheckBoxes)) {
        // Every check box of the page that differs is stored at once.
        for (const auto& box : controls) {
            if (!box.field || box.field->fieldKind() != FieldKind::CheckBox) continue;
            const AnswerValue v = AnswerValue::word(box.checked ? 1 : 0);
            if (!differs(*box.field, v)) continue;
            if (!runInitialRules()) return fatalError();
            answers_.SetAnswer(v, *box.field, pageInstance_, true);
            if (useBusyIndicator_) view_.setBusy(true, 500);
            if (!propagate(*box.field)) return fatalError();
            markModified();
            flags_.replayAllowed = 0;
            flags_.replayBlocked = 1;
        }
        if (useBusyIndicator_) view_.setBusy(false, 0);
        if (!runInitialRules()) fatalError();
        return;
    }
    if (f.fieldKind() == FieldKind::Choice) return; // choices are committed with their page
    const FieldKind kind = f.fieldKind();
    // Dates and text are empty with no text and numbers with emptyNumberText. Check boxes and
    // choices never reach this point, and any other kind never counts as empty.
    const bool empty = kind == FieldKind::Date || isTextKind(kind)
                           ? c.text.empty()
                           : isNumberKind(kind) && emptyNumberText(c.text);
    if (empty) {
        // Clearing an answer removes that field's answer at this instance
        // only; the field's later instances stay where they are.
        if (state_ != SeriesPage && answers_.GetAnswer(f.token(), pageInstance_)) {
            answers_.ClearAnswer(f, pageInstance_, true);
            // Whatever the rules make of the answer follows it, as after a change.
            if (!propagate(f)) return fatalError();
            markModified();
        }
        if (!runInitialRules()) fatalError();
        return;
    }
    bool alwaysChanged = false; // an empty number counts as a change on Next only
    std::optional<AnswerValue> v = controlValue(c, alwaysChanged);
    if (v && differs(f, *v)) {
        if (!runInitialRules()) return fatalError();
        answers_.SetAnswer(*v, f, pageInstance_, true);
        if (useBusyIndicator_) view_.setBusy(true, 500);
        if (!propagate(f)) return fatalError();
        markModified();
        flags_.replayAllowed = 0;
        flags_.replayBlocked = 1;
        // The bookmarks taken past the shown page's screen are dropped after a stored change.
        // Unlike commitPage, this also happens at position 1.
        if (const CIVQData* p = shownPage()) bookmarks_.TruncateAfterScreen(p->screen);
        if (useBusyIndicator_) view_.setBusy(false, 0);
    }
    // Initial rules run last on every path that reaches the end.
    if (!runInitialRules()) fatalError();
}

void InterviewFlow::updatePageCompleteness() {
    // Completeness is only judged with review on at instance 0; every other page counts as
    // complete.
    int complete = 1;
    if (flags_.reviewEnabled && pageInstance_ == 0) {
        const std::vector<InterviewControl> controls = view_.controls();
        auto filled = [](const InterviewControl& c) {
            if (isNumberKind(c.field->fieldKind())) return !emptyNumberText(c.text);
            return !c.text.empty();
        };
        if (dialogFlags_ & kChoicePage) {
            // Choices with attached entry controls: only the selected choice's count.
            const CcsiField* selected = nullptr;
            bool any = false, someFilled = false;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const InterviewControl& c = controls[i];
                if (!c.field) continue;
                if (c.field->fieldKind() == FieldKind::Choice) {
                    selected = c.checked ? c.field : nullptr;
                    continue;
                }
                if (!c.checkedForCompleteness) continue;
                const bool mine = selected && c.field->ParentField() == selected;
                if (!mine) {
                    emptyControls_.erase(static_cast<std::uint32_t>(i));
                    continue;
                }
                any = true;
                if (filled(c)) {
                    MarkAnswered(rb_, c.field->nodeIndex);
                    emptyControls_.erase(static_cast<std::uint32_t>(i));
                    someFilled = true;
                } else {
                    emptyControls_.insert(static_cast<std::uint32_t>(i));
                }
            }
            // The page is complete when no entry control counted or at least one counted control
            // was filled.
            complete = !any || someFilled;
        } else {
            bool all = true, groupish = false;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const InterviewControl& c = controls[i];
                if (!c.field) continue;
                const FieldKind kind = c.field->fieldKind();
                // Choices, and check boxes unless the page takes one answer per box, make the page
                // complete outright.
                if (isControlKind(kind) &&
                    !(kind == FieldKind::CheckBox && (dialogFlags_ & kOneAnswerCheckBoxes))) {
                    groupish = true;
                    continue;
                }
                const bool isFilled =
                    !c.checkedForCompleteness || kind == FieldKind::CheckBox || filled(c);
                if (isFilled)
                    emptyControls_.erase(static_cast<std::uint32_t>(i));
                else
                    emptyControls_.insert(static_cast<std::uint32_t>(i));
                all = all && isFilled;
            }
            complete = groupish || all;
        }
    }
    // In review the page's record sits one position back.
    const std::size_t at = state_ == Reviewing ? pagePosition_ - 1 : pagePosition_;
    if (CIVQData* p = pageAt(at)) p->complete = static_cast<std::uint32_t>(complete);
    // Finishing needs this page complete and no empty control left anywhere. A complete page with
    // empty controls recorded elsewhere changes neither value.
    if (complete && emptyControls_.empty()) {
        flags_.reviewDone = 1;
        interviewFinished_ = 1;
    } else if (!complete) {
        flags_.reviewDone = 0;
        interviewFinished_ = 0;
    }
    // At position 1 the interview counts as finished only when review is off.
    if (pagePosition_ == 1) interviewFinished_ = 1 - flags_.reviewEnabled;
}

bool InterviewFlow::pageHasEntry() {
    for (const InterviewControl& c : view_.controls()) {
        if (!c.field) continue;
        const FieldKind k = c.field->fieldKind();
        if (isNumberKind(k)) {
            // Number text of "", "$", "%", "0", "$0" or "0%" counts as no entry. Any other text,
            // such as "0.00", counts as an entry.
            static const char* const none[] = {"", "$", "%", "0", "$0", "0%"};
            if (std::find(std::begin(none), std::end(none), c.text) == std::end(none)) return true;
        } else if (isControlKind(k)) {
            // A check box or choice is an entry unless the page is a choice page.
            if (!(dialogFlags_ & kChoicePage)) return true;
        } else if (!c.text.empty()) {
            return true;
        }
    }
    return false;
}

// --- Back ---

void InterviewFlow::BackPage() {
    if (fatal_) return;
    // Back clears the search for the first incomplete page and always re-enables Next.
    flags_.cameBack = 1;
    addInstanceFlag_ = 0;
    view_.setNextEnabled(true);
    flags_.firstIncompletePage = -1;
    if (!validatePage()) return;
    bool shown = false;
    if (state_ == ClosingPanel) {
        if (!pages_.empty() && pages_.back()->seriesPage) dialogFlags_ |= kBackFromClosingPanel;
        // From the closing panel or review prompt, the position is set one past the last page.
        // With 6 pages it becomes 7, and backCore steps it to 6.
        pagePosition_ = pages_.size() + 1;
        shown = backCore();
        previousState_ = state_;
    } else if (state_ == ReviewPrompt) {
        state_ = QuestionPage;
        pagePosition_ = pages_.size() + 1;
        shown = backCore();
        previousState_ = state_;
    } else {
        // Back commits the page it leaves unless that is an information page or a page marked
        // no-commit or listed. The page-kind flags are then cleared before the move.
        if (state_ == Reviewing && pagePosition_ > 0) --pagePosition_;
        if ((dialogFlags_ & kListedPageShown) && pagePosition_ == 2) previousState_ = QuestionPage;
        if (state_ != InformationPage && !(dialogFlags_ & (kNoCommit | kListedPageShown)))
            commitPage();
        dialogFlags_ &=
            ~(kChoicePage | kOneAnswerCheckBoxes | kNoCommit | 0x00001000u | 0x00800000u);
        shown = backCore();
    }
    if (shown && !fatal_) presentPage();
}

bool InterviewFlow::backCore() {
    // At the first page only an information page can still be shown; otherwise Back is disabled
    // and nothing is shown.
    if (pagePosition_ <= 1) {
        if (flags_.informationPagePassed || state_ == InformationPage)
            return showListedPage(true, false, false);
        view_.setBackEnabled(false);
        return false;
    }
    if (flags_.informationPagePassed) return showListedPage(true, false, false);
    // Going back right after a series began either closes the series at this page or undoes the
    // instance just begun.
    if (flags_.seriesJustBegun) {
        flags_.seriesJustBegun = 0;
        flags_.seriesEndMode = 0;
        if (pageHasEntry()) {
            // With 5 pages at position 5, the record becomes OnlyOccurrence; at an earlier
            // position it becomes LastOccurrence.
            if (CIVQData* p = pageAt(std::min(pagePosition_, pages_.size())))
                p->status = pagePosition_ < pages_.size() ? PageStatus::LastOccurrence
                                                          : PageStatus::OnlyOccurrence;
        } else {
            const CcsiField* first = machine_.fieldList.empty()
                                         ? nullptr
                                         : t_.FindFieldByNumber(machine_.fieldList.front());
            // With no entry, the group is reopened, its last repeat instance is deleted when more
            // than one exists, and the last page record is dropped from position 3 on.
            reopenGroup(first);
            const CcsiField* group = first ? DocumentAnswers::FindRepeatGroup(*first) : nullptr;
            if (group) {
                const std::uint16_t count = answers_.CountAnswers(group->token());
                if (count > 1) answers_.DeleteRepeatInstance(*group, count - 1);
            }
            if (pagePosition_ > 2 && !pages_.empty()) {
                // kKeepInstanceMap spares the instance map once and is then cleared.
                if (dialogFlags_ & kKeepInstanceMap)
                    dialogFlags_ &= ~kKeepInstanceMap;
                else
                    removeMapEntriesAt(pages_.size() - 1);
                pages_.pop_back();
            }
            if (pageInstance_ != 0) fixLastStatusAfterSeries(true);
        }
    }
    --pagePosition_;
    return showListedPage(true, true, false);
}

bool InterviewFlow::showListedPage(bool rerun, bool fromBack, bool restore) {
    // Instance map entries from the current position on are removed before the page is shown
    // again.
    removeMapEntriesFrom(pagePosition_);
    if (rerun) FindScreen(ScreenSearch::Back, machine_);
    // The position is clamped to the page count, so one past the end lands on the last page.
    pagePosition_ = std::min(pagePosition_, pages_.size());
    CIVQData* p = pageAt(pagePosition_);
    if (!p) return false;
    pageInstance_ = p->instance;
    // Leaving an information page by Back loads the page's record and returns to it as a question
    // or series page.
    if (state_ == InformationPage && !informationPageFlag_) {
        if (pagePosition_ == 1 && fromBack) p = pageAt(1);
        loadPageIntoMachine(*p);
        view_.setBackEnabled(pagePosition_ > 1);
        state_ = p->seriesPage ? SeriesPage : QuestionPage;
        previousState_ = QuestionPage;
        return true;
    }
    informationPageFlag_ = 0;
    // When an information page was passed, its text is shown again. The result is false so the
    // caller does not present the question page.
    if (flags_.informationPagePassed) {
        if (restore) view_.setBackEnabled(true);
        loadPageIntoMachine(*p);
        flags_.informationPagePassed = 0;
        const CIVQTemplate* tmpl =
            t_.info().questionTemplates.FindQuestionTemplate(p->templateName);
        const std::size_t marker = tmpl ? tmpl->questionText.find("[DIALOG]") : std::string::npos;
        view_.showInformation(marker == std::string::npos ? ""
                                                          : tmpl->questionText.substr(marker + 8));
        if (pagePosition_ == 0) view_.setBackEnabled(false);
        state_ = InformationPage;
        return false;
    }
    loadPageIntoMachine(*p);
    if (p->seriesPage) {
        if (p->firstField) reopenGroup(p->firstField);
    } else {
        // A page outside a series clears every series flag.
        flags_.seriesPositionCounter = 0;
        flags_.newSeries = flags_.seriesEndMode = flags_.seriesFlag = flags_.seriesJustBegun =
            flags_.seriesBeganAtFirstInstance = 0;
    }
    // kListedPageShown stops presentPage from putting up the information page again, and the next
    // Next clears it.
    dialogFlags_ |= kListedPageShown;
    view_.setBackEnabled(pagePosition_ > 1);
    // With restore set, a non-series page keeps the restored state and previousState_.
    if (p->seriesPage)
        state_ = SeriesPage;
    else if (!restore)
        state_ = QuestionPage;
    if (!restore) previousState_ = state_;
    if (state_ != SeriesPage) flags_.newSeries = 0;
    return true;
}

} // namespace lawcrate
