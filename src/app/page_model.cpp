/*
 * Holds the interview page that views display and applies typed input to it. showPage builds one
 * PageControl per field, filled from the stored answer. When the page's question template is
 * found, it also resolves the question text, parses and arranges the screen layout, and assigns
 * labels and hints. Views hear of each change through view_, and nothing is sent when none is set.
 * enter() is how typed input changes a control, with refusals returned in the EnteredValue. The
 * flow drives the page through the InterviewView overrides, each of which starts by resetting the
 * panel state in clearPanels.
 */
#include "app/page_model.h"

#include <cstdio>

#include "answers/document_answers.h"
#include "app/interview_page_view.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

namespace {

// A check box and an option carry their label after the box.
bool labelFollows(FieldKind k) {
    return k == FieldKind::CheckBox || k == FieldKind::Choice;
}

} // namespace

// Trailing colons and spaces are stripped: "Name: " gives "Name", while "::" becomes empty and
// falls back to the token text.
std::string ControlName(const PageControl& c) {
    std::string name = c.label;
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    return name.empty() ? tokenText(c.field->token()) : name;
}

PageModel::PageModel(const Template& t, DocumentAnswers& answers, Notifier& notifier)
    : t_(t), answers_(answers), notifier_(notifier) {}

// Check boxes and options take their mark from a non-zero word, and no answer leaves them
// unchecked. A Long answer counts as a date only when it is positive. Doubles use up to ten
// significant digits, so 1234.5 shows as "1234.5".
void PageModel::fillFromAnswer(PageControl& c) const {
    const std::optional<AnswerValue> a = answers_.GetAnswer(c.field->token(), c.instance);
    if (isControlKind(c.kind)) {
        c.checked = a && a->asWord() != 0;
        return;
    }
    if (!a) return;
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Text:
        c.text = a->asText();
        break;
    case ValueType::Long:
        if (a->asDate() > 0) c.text = FormatLongDate(Date(a->asDate()));
        break;
    case ValueType::Double: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", a->asNumber());
        c.text = buf;
        break;
    }
    default:
        break;
    }
}

// moneyFields_ is not cleared here, so a field once placed as money keeps its dollar sign on later
// pages.
void PageModel::clearPanels(Panel panel) {
    panel_ = panel;
    controls_.clear();
    hints_.clear();
    question_ = {};
    arrangement_ = {};
    information_.clear();
}

void PageModel::showPage(const InterviewPage& page) {
    clearPanels(Panel::Question);
    page_ = page;
    // Says, per control, whether its label comes after the box; LayoutLabels uses this to match
    // labels to fields.
    std::vector<bool> follows;
    for (const CcsiField* f : page.fields) {
        PageControl c;
        c.field = f;
        c.kind = static_cast<FieldKind>(f->kind);
        c.instance = page.instance;
        fillFromAnswer(c);
        follows.push_back(labelFollows(c.kind));
        controls_.push_back(std::move(c));
    }
    if (const CIVQTemplate* tmpl =
            t_.info().questionTemplates.FindQuestionTemplate(page.templateName)) {
        std::string q = tmpl->questionText;
        // Everything from the [DIALOG] marker onward is cut from the question.
        if (const std::size_t marker = q.find("[DIALOG]"); marker != std::string::npos)
            q.erase(marker);
        question_ = ResolveQuestionText(q, t_, answers_);
        // The layout is read once: its answer references are resolved as it is.
        const ScreenLayout layout = ParseScreenLayout(tmpl->screenLayout, t_, answers_);
        arrangement_ = ArrangePage(layout, page.fields);
        for (std::size_t i = 0; i < arrangement_.money.size(); ++i)
            if (arrangement_.money[i]) moneyFields_.insert(page.fields[i]);
        std::vector<std::string> labels = LayoutLabels(layout, follows);
        // Bounded by both sizes, so extra labels are ignored and controls without one keep an
        // empty label.
        for (std::size_t i = 0; i < controls_.size() && i < labels.size(); ++i)
            controls_[i].label = labels[i];
        for (const std::string& h : tmpl->hints)
            hints_.push_back(ResolveQuestionText(h, t_, answers_).text);
        for (std::size_t i = 0; i < controls_.size(); ++i)
            controls_[i].hint = hint(i);
    }
    // The view is told only after controls, labels and hints are complete.
    if (view_) view_->pageShown(*this);
}

// Only Number controls qualify; a Percentage field never shows a dollar sign.
bool PageModel::showsDollarSign(std::size_t index) const {
    return index < controls_.size() && controls_[index].kind == FieldKind::Number &&
           moneyFields_.count(controls_[index].field) != 0;
}

namespace {
// A control's own hint, or the page's first when it has none.
const std::string& hintOf(const std::vector<std::string>& hints, std::size_t index) {
    // Static, so the reference returned for a page without hints stays valid.
    static const std::string none;
    if (index < hints.size() && !hints[index].empty()) return hints[index];
    return hints.empty() ? none : hints[0];
}
} // namespace

bool PageModel::hintOffersHelp(std::size_t index) const {
    return hintOf(hints_, index).find("[HELP]") != std::string::npos;
}

std::string PageModel::hint(std::size_t index) const {
    std::string h = hintOf(hints_, index);
    // 6 is the length of "[HELP]". Only the first occurrence is removed.
    if (const std::size_t help = h.find("[HELP]"); help != std::string::npos) h.erase(help, 6);
    return h;
}

EnteredValue PageModel::enter(std::size_t index, std::string_view typed) {
    EnteredValue v;
    if (index >= controls_.size()) {
        v.refusal = "There is no such field on this page.";
        return v;
    }
    PageControl& c = controls_[index];
    if (std::optional<std::string> refusal = LengthRefusal(*c.field, typed)) {
        v.refusal = *refusal;
        v.refusalCaption = "Error";
        return v;
    }
    if (isControlKind(c.kind)) {
        // Empty input turns a check box over and always chooses an option. Any other input must
        // read as yes or no.
        const std::optional<bool> yes =
            typed.empty() ? std::optional<bool>(c.kind == FieldKind::Choice || !c.checked)
                          : ReadYesNo(typed);
        if (!yes) {
            v.refusal = kAnswerYesOrNo;
            return v;
        }
        // One option of a page is chosen at a time.
        if (c.kind == FieldKind::Choice && *yes)
            for (PageControl& other : controls_)
                if (other.kind == FieldKind::Choice) other.checked = false;
        c.checked = v.checked = *yes;
        return v;
    }
    if (c.kind == FieldKind::Date) {
        v = EnterDate(typed);
    } else if (c.kind == FieldKind::Number || c.kind == FieldKind::Percentage) {
        v.text = std::string(typed);
        if (std::optional<std::string> refusal = NumberRefusal(*c.field, typed)) {
            v.refusal = *refusal;
            v.refusalCaption = "Error";
        }
    } else if (c.kind == FieldKind::PickList) {
        v = EnterPickListText(t_, *c.field, typed);
    } else {
        v.text = std::string(typed);
    }
    // Refused input leaves the control's previous text in place.
    if (v.accepted()) c.text = v.text;
    return v;
}

void PageModel::showInformation(const std::string& text) {
    clearPanels(Panel::Information);
    information_ = ResolveQuestionText(text, t_, answers_).text;
    if (view_) view_->informationShown(information_);
}

void PageModel::showReviewPrompt() {
    clearPanels(Panel::ReviewPrompt);
    if (view_) view_->reviewPromptShown();
}

void PageModel::showClosingPanel() {
    clearPanels(Panel::ClosingPanel);
    if (view_) view_->closingPanelShown();
}

void PageModel::setBackEnabled(bool enabled) {
    back_ = enabled;
    if (view_) view_->buttonsChanged(*this);
}

void PageModel::setDeleteInstance(bool shown, bool enabled) {
    deleteShown_ = shown;
    deleteEnabled_ = enabled;
    if (view_) view_->buttonsChanged(*this);
}

std::vector<InterviewControl> PageModel::controls() {
    std::vector<InterviewControl> out;
    out.reserve(controls_.size());
    for (const PageControl& c : controls_) {
        InterviewControl ic;
        ic.field = c.field;
        ic.text = c.text;
        ic.checked = c.checked;
        out.push_back(std::move(ic));
    }
    return out;
}

void PageModel::focusControl(std::size_t index) {
    if (view_) view_->focusControl(index);
}

void PageModel::clearControl(std::size_t index) {
    if (index < controls_.size()) controls_[index].text.clear();
}

// An index out of range counts as valid. A refusal is shown to the user through notifier_ and also
// returned as false.
bool PageModel::numberControlIsValid(std::size_t index) {
    if (index >= controls_.size()) return true;
    const std::optional<std::string> refusal =
        NumberRefusal(*controls_[index].field, controls_[index].text);
    if (refusal) notifier_.notify(*refusal, "Error", NotifyButtons::Ok, NotifyIcon::Error);
    return !refusal;
}

void PageModel::setBusy(bool busy, int afterMilliseconds) {
    if (view_) view_->setBusy(busy, afterMilliseconds);
}

} // namespace lawcrate
