#include "app/scripted_interview_view.h"

#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

ScriptedInterviewView::ScriptedInterviewView(const Template& t, DocumentAnswers& answers,
                                             Notifier& notifier)
    : model_(t, answers, notifier), notifier_(notifier) {
    model_.setView(this);
}

bool ScriptedInterviewView::typeInto(std::size_t index, const std::string& utf8) {
    const EnteredValue v = model_.enter(index, utf8ToCp1252(utf8));
    if (v.accepted()) return true;
    refused_ = true;
    // Nobody sees the page: the message says which answer it refuses.
    std::string field;
    if (index < model_.pageControls().size()) {
        const PageControl& c = model_.pageControls()[index];
        field = tokenText(c.field->token());
        if (const std::string name = ControlName(c); name != field) field += " (" + name + ")";
        field += ": ";
    }
    // A caption that only repeats the message would say it twice.
    const std::string caption = v.refusalCaption == v.refusal ? "" : v.refusalCaption;
    notifier_.notify(field + v.refusal, caption, NotifyButtons::Ok, NotifyIcon::Error);
    return false;
}

void ScriptedInterviewView::informationShown(const std::string&) {
    ++informationPages_;
}

void ScriptedInterviewView::pageShown(const PageModel& model) {
    const InterviewPage& page = model.page();
    ShownPage shown{page.templateName.substr(0, 4), page.templateName, page.instance, {}};
    for (const CcsiField* f : page.fields)
        shown.fields.push_back(tokenText(f->token()));
    shown_.push_back(std::move(shown));
    // The user types what the script says for this instance.
    const std::vector<PageControl>& controls = model.pageControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto it = script_.find(tokenText(controls[i].field->token()));
        if (it == script_.end() || page.instance >= it->second.size()) continue;
        const std::string& typed = it->second[page.instance];
        // An empty entry leaves a box or an option as the page shows it.
        if (isControlKind(controls[i].kind) && typed.empty()) continue;
        if (!typeInto(i, typed)) return;
    }
}

bool ScriptedInterviewView::type(const std::string& token, const std::string& text) {
    const std::vector<PageControl>& controls = model_.pageControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (tokenText(controls[i].field->token()) == token) return typeInto(i, text);
    return false;
}

} // namespace lawcrate
