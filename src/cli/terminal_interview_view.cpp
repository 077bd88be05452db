#include "cli/terminal_interview_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "values/cdate.h"
#include "values/date_settings.h"
#include "interview/question_text.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

bool isYesNo(const CcsiField& f) {
    return f.kind == 9 || f.kind == 13;
}

std::string kindHint(const CcsiField& f) {
    switch (f.kind) {
    case 1:
        return " (a date)";
    case 2:
        return " (a number)";
    case 3:
        return " (a percentage)";
    case 5:
        return " (a telephone number)";
    case 7:
        return " (a social security number)";
    case 9:
        return " (yes/no)";
    default:
        return "";
    }
}

} // namespace

TerminalInterviewView::TerminalInterviewView(const Template& t, DocumentAnswers& answers,
                                             std::ostream& out, Notifier& notifier)
    : t_(t), answers_(answers), out_(out), notifier_(notifier) {}

void TerminalInterviewView::showPage(const InterviewPage& page) {
    page_ = page;
    closing_ = reviewPrompt_ = false;
    controls_.clear();
    std::vector<bool> labelFollows;
    for (const CcsiField* f : page.fields) {
        InterviewControl c;
        c.field = f;
        const std::optional<AnswerValue> a = answers_.GetAnswer(f->token(), page.instance);
        if (f->kind == 9 || f->kind == 10 || f->kind == 13) {
            c.checked = a && a->asWord() != 0;
        } else if (a && a->type() == static_cast<std::uint16_t>(ValueType::Text)) {
            c.text = a->asText();
        } else if (a && a->type() == static_cast<std::uint16_t>(ValueType::Long) &&
                   a->asDate() > 0) {
            c.text = FormatLongDate(CDate(a->asDate()), dateSettings());
        } else if (a && a->type() == static_cast<std::uint16_t>(ValueType::Double)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g", a->asNumber());
            c.text = buf;
        }
        controls_.push_back(c);
        labelFollows.push_back(f->kind == 9 || f->kind == 10);
    }
    const CIVQTemplate* tmpl = t_.info().questionTemplates.FindQuestionTemplate(page.templateName);
    question_.clear();
    terms_.clear();
    hints_.clear();
    labels_.assign(controls_.size(), "");
    if (tmpl) {
        std::string q = tmpl->questionText;
        const std::size_t marker = q.find("[DIALOG]");
        if (marker != std::string::npos) q = q.substr(0, marker);
        const ShownText shown = ResolveQuestionText(q, t_, answers_);
        // Linked terms are marked so that "define" can look them up.
        std::size_t at = 0;
        for (const DictionaryLink& link : shown.links) {
            question_ += shown.text.substr(at, link.start - at) + "[" + link.term + "]";
            at = link.start + link.length;
            terms_.push_back(link.term);
        }
        question_ += shown.text.substr(at);
        labels_ = LayoutLabels(tmpl->screenLayout, labelFollows, t_, answers_);
        labels_.resize(controls_.size());
        for (const std::string& h : tmpl->hints)
            hints_.push_back(ResolveQuestionText(h, t_, answers_).text);
    }
    printPage();
}

std::string TerminalInterviewView::valueShown(const InterviewControl& c) const {
    if (c.field->kind == 10) return c.checked ? "(*)" : "( )";
    if (isYesNo(*c.field)) return c.checked ? "[x]" : "[ ]";
    return c.text.empty() ? "" : cp1252ToUtf8(c.text);
}

void TerminalInterviewView::printPage() const {
    out_ << "\n== " << cp1252ToUtf8(page_.templateName);
    if (page_.seriesPage) out_ << " (instance " << page_.instance + 1 << ")";
    out_ << " ==\n";
    if (!question_.empty()) out_ << cp1252ToUtf8(question_) << "\n";
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        printField(i);
        const CcsiField& f = *controls_[i].field;
        if (f.kind == 6) {
            auto* e = dynamic_cast<const CcsiEntryField*>(&f);
            const CStringList* list =
                e ? t_.info().pickLists.FindPickList(e->decimalsOrList) : nullptr;
            if (list && list->entries.size() <= 60) {
                out_ << "     choose:";
                for (std::size_t k = 0; k < list->entries.size(); ++k)
                    out_ << (k ? ", " : " ") << k + 1 << " " << cp1252ToUtf8(list->entries[k]);
                out_ << "\n";
            }
        }
    }
    if (!terms_.empty()) out_ << "  (\"define TERM\" explains a term in brackets)\n";
    out_ << "> " << std::flush;
}

void TerminalInterviewView::printField(std::size_t i) const {
    const CcsiField& f = *controls_[i].field;
    std::string label = labels_[i].empty() ? tokenText(f.token()) : labels_[i];
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    out_ << "  " << i + 1 << ". ";
    if (f.kind == 9 || f.kind == 10)
        out_ << valueShown(controls_[i]) << " " << cp1252ToUtf8(label);
    else
        out_ << cp1252ToUtf8(label) << kindHint(f) << ": " << valueShown(controls_[i]);
    out_ << "\n";
}

void TerminalInterviewView::printHint(std::size_t n) const {
    if (n == 0 || n > controls_.size()) return;
    std::string hint = n - 1 < hints_.size() ? hints_[n - 1] : "";
    if (hint.empty() && !hints_.empty()) hint = hints_[0];
    const std::size_t help = hint.find("[HELP]");
    if (help != std::string::npos) hint.erase(help, 6);
    out_ << (hint.empty() ? "No hint for this question." : cp1252ToUtf8(hint)) << "\n";
}

bool TerminalInterviewView::enter(std::size_t n, const std::string& typedUtf8) {
    if (n == 0 || n > controls_.size()) {
        out_ << "There is no field " << n << " on this page.\n";
        return false;
    }
    InterviewControl& c = controls_[n - 1];
    const CcsiField& f = *c.field;
    const std::string typed = utf8ToCp1252(typedUtf8);
    if (f.kind == 10) {
        for (InterviewControl& other : controls_)
            if (other.field->kind == 10) other.checked = false;
        c.checked = true;
        return true;
    }
    if (isYesNo(f)) {
        const std::string v = asciiLower(typed);
        if (v.empty() || v == "x" || v == "y" || v == "yes" || v == "1" || v == "true")
            c.checked = v.empty() ? !c.checked : true;
        else if (v == "n" || v == "no" || v == "0" || v == "false")
            c.checked = false;
        else {
            out_ << "Answer yes or no.\n";
            return false;
        }
        return true;
    }
    if (f.kind == 6) {
        auto* e = dynamic_cast<const CcsiEntryField*>(&f);
        const CStringList* list = e ? t_.info().pickLists.FindPickList(e->decimalsOrList) : nullptr;
        if (list && !typed.empty()) {
            const bool digits = std::all_of(typed.begin(), typed.end(), [](char ch) {
                return std::isdigit(static_cast<unsigned char>(ch));
            });
            if (digits) {
                const std::size_t k = std::stoul(typed.substr(0, 9));
                if (k >= 1 && k <= list->entries.size()) {
                    c.text = list->entries[k - 1];
                    return true;
                }
            }
            std::vector<std::string> matches;
            for (const std::string& entry : list->entries)
                if (asciiLower(entry).rfind(asciiLower(typed), 0) == 0) matches.push_back(entry);
            if (matches.size() == 1 ||
                (!matches.empty() && asciiLower(matches[0]) == asciiLower(typed))) {
                c.text = matches[0];
                return true;
            }
            if (f.flags & CcsiField::ListOnly) {
                out_ << (matches.empty()
                             ? "That is not one of the choices.\n"
                             : "Several choices start like that; type more of it or its number.\n");
                return false;
            }
        }
    }
    c.text = typed;
    return true;
}

void TerminalInterviewView::showInformation(const std::string& text) {
    controls_.clear();
    out_ << "\n"
         << cp1252ToUtf8(ResolveQuestionText(text, t_, answers_).text) << "\n(next to go on)\n> "
         << std::flush;
}

void TerminalInterviewView::showReviewPrompt() {
    reviewPrompt_ = true;
    controls_.clear();
    out_ << "\nThe program has determined that one or more of your answers are incomplete.  Would "
            "you "
            "like to see those questions again? (yes/no)\n> "
         << std::flush;
}

void TerminalInterviewView::showClosingPanel() {
    closing_ = true;
    controls_.clear();
    out_ << "\nCongratulations!\nYou have answered the last Interview question.\n";
}

void TerminalInterviewView::clearControl(std::size_t index) {
    if (index < controls_.size()) controls_[index].text.clear();
}

bool TerminalInterviewView::numberControlIsValid(std::size_t index) {
    if (index >= controls_.size()) return true;
    std::string digits;
    for (char ch : controls_[index].text)
        if (ch != ',' && ch != '$' && ch != '%' && ch != ' ') digits += ch;
    if (digits.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    const double max = controls_[index].field->kind == 3 ? 100 : 99999999;
    if (*end != 0 || v < 0 || v > max) {
        out_ << "Enter a number from 0 to " << (max == 100 ? "100" : "99,999,999") << ".\n";
        return false;
    }
    return true;
}

} // namespace lawcrate
