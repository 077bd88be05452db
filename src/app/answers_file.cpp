#include "app/answers_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "answers/document_answers.h"
#include "app/document_session.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

// The answers of the document as JSON: field token to value, or to a list of
// values for the fields of a repeat group.
nlohmann::ordered_json AnswersJson(const Template& t, DocumentAnswers& answers) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    auto valueJson = [](const std::optional<AnswerValue>& a) -> nlohmann::ordered_json {
        if (!a) return nullptr;
        switch (static_cast<ValueType>(a->type())) {
        case ValueType::Text:
            return cp1252ToUtf8(a->asText());
        case ValueType::Double:
            return a->asNumber();
        case ValueType::Word:
            return a->asWord();
        case ValueType::Long: {
            const DateParts d = SplitDate(Date(a->asDate()));
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
            return std::string(buf);
        }
        default:
            return nullptr;
        }
    };
    for (CTleaf* n = t.info().fields.FirstChild(); n; n = NextInTree(&t.info().fields, n)) {
        auto* f = static_cast<const CcsiField*>(n);
        const std::uint16_t count = answers.CountAnswers(f->token());
        const std::string key = cp1252ToUtf8(tokenText(f->token()));
        // The fields the compiler adds for itself have tokens in lower case.
        if (count == 0 || !(std::isupper(static_cast<unsigned char>(key[0])))) continue;
        if (f->repeating || f->kind == static_cast<std::uint16_t>(FieldKind::RepeatGroup)) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (std::uint16_t i = 0; i < count; ++i)
                list.push_back(valueJson(answers.GetAnswer(f->token(), i)));
            out[key] = list;
        } else {
            out[key] = valueJson(answers.GetAnswer(f->token(), 0));
        }
    }
    return out;
}

bool ReadAnswersFile(const std::string& path, TypedAnswers& typed, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot be read\n";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        err << path << ": not a JSON object of answers\n";
        return false;
    }
    auto asText = [](const nlohmann::json& v) -> std::string {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
        if (v.is_number_integer()) return std::to_string(v.get<long long>());
        if (v.is_number()) {
            std::ostringstream s;
            s << v.get<double>();
            return s.str();
        }
        return "";
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::vector<std::string> values;
        if (it.value().is_array())
            for (const auto& v : it.value())
                values.push_back(asText(v));
        else
            values.push_back(asText(it.value()));
        typed[it.key()] = values;
    }
    return true;
}

ScriptedEnd RunScriptedInterview(DocumentSession& session, ScriptedInterviewView& view) {
    InterviewFlow& flow = session.startInterview(view.model(), false);
    for (int guard = 0; guard < 10000 && !flow.failed() && !view.inputRefused() &&
                        !view.showsClosingPanel() && !view.previewRequested();
         ++guard) {
        const std::size_t before = view.shownPages().size();
        flow.NextPage();
        // A page that will not take its answers (a date that cannot be read) stops the run.
        if (view.shownPages().size() == before && !view.showsClosingPanel() &&
            !view.showsReviewPrompt())
            break;
    }
    if (flow.failed() || view.inputRefused()) return ScriptedEnd::Failed;
    session.setFinishedInterview(flow.SaveState());
    if (view.showsClosingPanel()) return ScriptedEnd::ClosingPanel;
    return view.previewRequested() ? ScriptedEnd::ReviewPrompt : ScriptedEnd::Failed;
}

} // namespace lawcrate
