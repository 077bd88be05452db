/*
 * Plays the interview window for a script. showPage fills each control from the stored answer for
 * the page's instance, records the page, and then overwrites the controls that the typed answers
 * name for that instance. type() changes a control on the page currently shown. The information,
 * review and closing screens empty the control list, so typing there finds nothing. The controls
 * handed back by controls() are copies of this state.
 */
#include "interview/scripted_interview_view.h"

#include <cstdio>

#include "values/cdate.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

ScriptedInterviewView::ScriptedInterviewView(const Template& t, DocumentAnswers& answers,
                                             Notifier& notifier)
    : t_(t), answers_store_(answers), notifier_(notifier) {}

std::string ScriptedInterviewView::shownText(const CcsiField& f, std::uint16_t instance) {
    const std::optional<AnswerValue> a = answers_store_.GetAnswer(f.token(), instance);
    // With no stored answer, the control starts empty.
    if (!a) return "";
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Text:
        return a->asText();
    case ValueType::Long: {
        const DateParts d = SplitDate(CDate(a->asDate()));
        // A year of 0 shows an empty control; other dates print month/day/year without zero
        // padding.
        if (d.year == 0) return "";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d/%d/%d", d.month, d.day, d.year);
        return buf;
    }
    case ValueType::Double: {
        char buf[64];
        // Ten significant digits: for example, 1.0/3 shows "0.3333333333", and 1234.5 shows
        // "1234.5".
        std::snprintf(buf, sizeof buf, "%.10g", a->asNumber());
        return buf;
    }
    default:
        return "";
    }
}

namespace {
bool typedYes(const std::string& s) {
    // Only these six spellings count as on; anything else, including "no", "0" or "on", counts as
    // off.
    return s == "1" || s == "yes" || s == "Yes" || s == "true" || s == "x" || s == "X";
}
} // namespace

void ScriptedInterviewView::showPage(const InterviewPage& page) {
    // substr gives the whole name when it is shorter than four characters.
    ShownPage shown{page.templateName.substr(0, 4), page.templateName, page.instance, {}};
    controls_.clear();
    closing_ = reviewPrompt_ = false;
    for (const CcsiField* f : page.fields) {
        shown.fields.push_back(tokenText(f->token()));
        InterviewControl c;
        c.field = f;
        if (f->kind == 9 || f->kind == 10 || f->kind == 13 || f->kind == 14) {
            const std::optional<AnswerValue> a =
                answers_store_.GetAnswer(f->token(), page.instance);
            // These kinds show a check state: on when the stored word is non-zero, off when there
            // is no answer.
            c.checked = a && a->asWord() != 0;
        } else {
            c.text = shownText(*f, page.instance);
        }
        controls_.push_back(c);
    }
    shown_.push_back(std::move(shown));
    // The user types what the script says for this instance.
    for (InterviewControl& c : controls_) {
        auto it = answers_.find(tokenText(c.field->token()));
        // Tokens missing from the script, or instances past the end of a token's list, keep what
        // the stored answer showed.
        if (it == answers_.end() || page.instance >= it->second.size()) continue;
        const std::string& typed = it->second[page.instance];
        if (c.field->kind == 9 || c.field->kind == 10 || c.field->kind == 13) {
            // An empty text leaves a check control as shown.
            if (typed.empty()) continue;
            const bool on = typedYes(typed);
            if (c.field->kind == 10 && on) // one option of a choice is selected
                for (InterviewControl& other : controls_)
                    if (other.field->kind == 10) other.checked = false;
            c.checked = on;
        } else {
            // Script text is UTF-8, while the controls hold Windows-1252.
            c.text = utf8ToCp1252(typed);
        }
    }
}

bool ScriptedInterviewView::type(const std::string& token, const std::string& text) {
    for (InterviewControl& c : controls_) {
        // Only the first control with this token on the page is changed; false when the page has
        // none.
        if (tokenText(c.field->token()) != token) continue;
        if (c.field->kind == 9 || c.field->kind == 10 || c.field->kind == 13) {
            if (c.field->kind == 10 && typedYes(text))
                for (InterviewControl& other : controls_)
                    if (other.field->kind == 10) other.checked = false;
            c.checked = typedYes(text);
        } else {
            c.text = utf8ToCp1252(text);
        }
        return true;
    }
    return false;
}

void ScriptedInterviewView::showInformation(const std::string& text) {
    information_ = text;
    // Emptying the controls makes later type() calls return false until another page is shown.
    controls_.clear();
}

void ScriptedInterviewView::showReviewPrompt() {
    reviewPrompt_ = true;
    controls_.clear();
}

void ScriptedInterviewView::showClosingPanel() {
    closing_ = true;
    controls_.clear();
}

void ScriptedInterviewView::clearControl(std::size_t index) {
    // An index past the controls is ignored.
    if (index < controls_.size()) controls_[index].text.clear();
}

bool ScriptedInterviewView::numberControlIsValid(std::size_t index) {
    // An index past the controls counts as valid, and so does empty text.
    if (index >= controls_.size()) return true;
    const std::string& text = controls_[index].text;
    // The characters are checked one at a time, not their order: "$1,200.50" passes, while "12a"
    // fails on the 'a'.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '$' ||
              c == '%' || c == '-' || c == ' '))
            return false;
    return true;
}

} // namespace lawcrate
