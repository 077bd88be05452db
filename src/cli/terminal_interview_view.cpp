/*
 * Runs an interview in a terminal. TerminalInterviewView builds the page model over the template
 * and answers, registers itself as the model's view, and prints a page each time the model reports
 * one shown. Text from the model is CP1252 and is converted to UTF-8 for output, while typed input
 * is converted back before it reaches the model. Fields are numbered from 1 on screen and passed
 * to the model as 0-based indexes. Each prompt ends with "> " and a flush, so it is visible before
 * input is read.
 */
#include "cli/terminal_interview_view.h"

#include "interview/interview_flow.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

std::string kindHint(FieldKind kind) {
    switch (kind) {
    case FieldKind::Date:
        return " (a date)";
    case FieldKind::Number:
        return " (a number)";
    case FieldKind::Percentage:
        return " (a percentage)";
    case FieldKind::Telephone:
        return " (a telephone number)";
    case FieldKind::SocialSecurity:
        return " (a social security number)";
    case FieldKind::CheckBox:
        return " (yes/no)";
    default:
        return "";
    }
}

// Check boxes and choices print their marker before the label, while every other kind prints the
// label first and then the value.
bool labelBeforeValue(FieldKind kind) {
    return kind != FieldKind::CheckBox && kind != FieldKind::Choice;
}

// A choice shows (*) or ( ), a check box or choice group shows [x] or [ ], and any other kind
// shows its text.
std::string valueShown(const PageControl& c) {
    if (c.kind == FieldKind::Choice) return c.checked ? "(*)" : "( )";
    if (c.kind == FieldKind::CheckBox || c.kind == FieldKind::ChoiceGroup)
        return c.checked ? "[x]" : "[ ]";
    return cp1252ToUtf8(c.text);
}

} // namespace

TerminalInterviewView::TerminalInterviewView(const Template& t, DocumentAnswers& answers,
                                             std::ostream& out, Notifier& notifier)
    : t_(t), model_(t, answers, notifier), out_(out) {
    // model_ is a member of this view, so the pointer registered here stays valid for the model's
    // whole life.
    model_.setView(this);
}

void TerminalInterviewView::pageShown(const PageModel&) {
    printPage();
}

std::vector<std::string> TerminalInterviewView::linkedTerms() const {
    std::vector<std::string> terms;
    for (const DictionaryLink& link : model_.question().links)
        terms.push_back(link.term);
    return terms;
}

void TerminalInterviewView::printPage() const {
    const InterviewPage& page = model_.page();
    out_ << "\n== " << cp1252ToUtf8(page.templateName);
    if (page.seriesPage) out_ << " (instance " << page.instance + 1 << ")";
    out_ << " ==\n";
    // Linked terms are marked so that "define" can look them up.
    const ShownText& shown = model_.question();
    std::string question;
    std::size_t at = 0;
    // Each link's span is replaced by its term in brackets. For example, with the text "The Lessee
    // shall pay" and a link at start 4, length 6, term "Lessee", the result is "The [Lessee] shall
    // pay".
    for (const DictionaryLink& link : shown.links) {
        question += shown.text.substr(at, link.start - at) + "[" + link.term + "]";
        at = link.start + link.length;
    }
    // std::min keeps the tail's start inside the text when the last link ends at or past its end.
    question += shown.text.substr(std::min(at, shown.text.size()));
    if (!question.empty()) out_ << cp1252ToUtf8(question) << "\n";
    const std::vector<PageControl>& controls = model_.pageControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        printField(i);
        // A choose line is added only for pick lists found in the template with at most 60
        // entries, numbered from 1. Longer lists print no choices.
        if (controls[i].kind != FieldKind::PickList) continue;
        auto* e = dynamic_cast<const CcsiEntryField*>(controls[i].field);
        const CStringList* list = e ? t_.info().pickLists.FindPickList(e->decimalsOrList) : nullptr;
        if (list && list->entries.size() <= 60) {
            out_ << "     choose:";
            for (std::size_t k = 0; k < list->entries.size(); ++k)
                out_ << (k ? ", " : " ") << k + 1 << " " << cp1252ToUtf8(list->entries[k]);
            out_ << "\n";
        }
    }
    if (!shown.links.empty()) out_ << "  (\"define TERM\" explains a term in brackets)\n";
    out_ << "> " << std::flush;
}

void TerminalInterviewView::printField(std::size_t i) const {
    const PageControl& c = model_.pageControls()[i];
    const std::string label = ControlName(c);
    out_ << "  " << i + 1 << ". ";
    if (labelBeforeValue(c.kind))
        out_ << cp1252ToUtf8(label) << kindHint(c.kind) << ": " << valueShown(c);
    else
        out_ << valueShown(c) << " " << cp1252ToUtf8(label);
    out_ << "\n";
}

void TerminalInterviewView::printHint(std::size_t n) const {
    // A field number of 0 or past the last control prints nothing.
    if (n == 0 || n > model_.pageControls().size()) return;
    const std::string hint = model_.hint(n - 1);
    out_ << (hint.empty() ? "No hint for this question." : cp1252ToUtf8(hint)) << "\n";
}

// Returns false when the number names no field on the page or the model refuses the value. In both
// cases the reason is printed first.
bool TerminalInterviewView::enter(std::size_t n, const std::string& typedUtf8) {
    if (n == 0 || n > model_.pageControls().size()) {
        out_ << "There is no field " << n << " on this page.\n";
        return false;
    }
    const EnteredValue v = model_.enter(n - 1, utf8ToCp1252(typedUtf8));
    if (!v.accepted())
        out_ << n << ". " << cp1252ToUtf8(ControlName(model_.pageControls()[n - 1])) << ": "
             << cp1252ToUtf8(v.refusal) << "\n";
    return v.accepted();
}

void TerminalInterviewView::informationShown(const std::string& text) {
    // The text is followed by a prompt to type "next" to go on.
    out_ << "\n" << cp1252ToUtf8(text) << "\n(next to go on)\n> " << std::flush;
}

void TerminalInterviewView::reviewPromptShown() {
    out_ << "\n" << kReviewPromptText << " (yes/no)\n> " << std::flush;
}

void TerminalInterviewView::closingPanelShown() {
    out_ << "\n" << kClosingTitle << "\nYou have answered the last Interview question.\n";
}

} // namespace lawcrate
