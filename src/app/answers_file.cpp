#include "app/answers_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "answers/document_answers.h"
#include "app/document_session.h"
#include "app/input_rules.h"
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

namespace {

// A JSON number as a user types it: the shortest decimal that reads back as
// the same double, with no exponent; nothing for infinity and NaN.
std::optional<std::string> numberAsTyped(const nlohmann::json& number) {
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
    const double value = number.get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    // Fixed notation with no precision given is the shortest that reads back
    // exactly: 5000000.1, not 5e+06; 0.0000001, not 1e-07.
    char digits[400];
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    return std::string(digits, end);
}

// The problems of one answers file, said as they are found.
class AnswersFileReport {
  public:
    AnswersFileReport(const std::string& path, bool strict, std::ostream& err)
        : path_(path), strict_(strict), err_(err) {}

    // Something the file holds that fits no field: left out, or refused when strict.
    void misfit(const std::string& message) {
        err_ << path_ << (strict_ ? ": error: " : ": warning: ") << message << "\n";
        failed_ = failed_ || strict_;
    }
    void error(const std::string& message) {
        err_ << path_ << ": error: " << message << "\n";
        failed_ = true;
    }
    bool failed() const { return failed_; }

  private:
    const std::string& path_;
    bool strict_;
    std::ostream& err_;
    bool failed_ = false;
};

// The token as a message shows it: in quotes, a NUL written as \u0000.
std::string shownToken(const std::string& key) {
    std::string shown = "\"";
    for (char c : key)
        shown += c == '\0' ? std::string("\\u0000") : std::string(1, c);
    return shown + "\"";
}

// The field a token of the file names; null (after saying why) for none.
const CcsiField* fieldOfToken(const Template& t, const std::string& key,
                              AnswersFileReport& report) {
    if (key.empty()) {
        report.misfit("an answer has an empty token; it is left out");
        return nullptr;
    }
    if (key.find('\0') != std::string::npos) {
        report.misfit("the token " + shownToken(key) + " holds a NUL character; it is left out");
        return nullptr;
    }
    const CcsiField* f = key.size() == 4 ? t.FindFieldByToken(tokenFromText(key)) : nullptr;
    // The compiler's own fields (tokens in lower case) are never asked.
    if (!f || !std::isupper(static_cast<unsigned char>(key[0]))) {
        report.misfit(key + " is not a field of the template " + cp1252ToUtf8(t.info().title) +
                      "; its answer is left out");
        return nullptr;
    }
    return f;
}

std::string numberRangeOf(const CcsiField& field) {
    if (!isNumberKind(field.fieldKind())) return "";
    std::string range = " " + cp1252ToUtf8(NumberRangeRefusal(field));
    std::replace(range.begin(), range.end(), '\n', ' ');
    return range;
}

// One value of the file as typed into field; nothing typed for null and for
// what cannot be typed (after saying why).
std::string typedValue(const nlohmann::json& v, const CcsiField& field, const std::string& key,
                       AnswersFileReport& report) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number()) {
        if (std::optional<std::string> text = numberAsTyped(v)) return *text;
        report.error(key + ": the number is out of range." + numberRangeOf(field));
        return "";
    }
    if (v.is_object())
        report.misfit(key + ": an object where a text is expected; it is left out");
    else if (v.is_array())
        report.misfit(key + ": a list inside a list; it is left out");
    return "";
}

// The answers of a file: each token with its value, in the file's order. A
// value is kept down to the entries of a list; an object, and a list inside
// a list, are kept empty, as what they are, so that they can be reported
// without holding what they contain.
class AnswersReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    struct Entry {
        std::string key;
        nlohmann::json value;
    };
    std::vector<Entry> entries;
    // A number beyond the largest double, and the token it answers.
    std::optional<std::pair<std::string, std::string>> overflow;
    std::string syntaxError;

    bool null() override { return add(nullptr); }
    bool boolean(bool b) override { return add(b); }
    bool number_integer(number_integer_t n) override { return add(n); }
    bool number_unsigned(number_unsigned_t n) override { return add(n); }
    bool number_float(number_float_t n, const string_t&) override { return add(n); }
    bool string(string_t& s) override { return add(std::move(s)); }
    bool binary(binary_t&) override { return add(nullptr); }
    bool start_object(std::size_t) override { return open(nlohmann::json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(nlohmann::json::array()); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == kNumberOverflow && depth_ >= 1) {
            overflow.emplace(key_, token);
        } else {
            // "[json.exception.parse_error.101] parse error at ...": the part after the tag.
            const std::string what = e.what();
            const std::size_t tag = what.find("] ");
            syntaxError = tag == std::string::npos ? what : what.substr(tag + 2);
        }
        return false;
    }

  private:
    static constexpr int kNumberOverflow = 406;

    bool add(nlohmann::json value) {
        if (depth_ == 0) return false; // not an object
        if (depth_ == 1)
            entries.push_back({key_, std::move(value)});
        else if (depth_ == 2 && entries.back().value.is_array())
            entries.back().value.push_back(std::move(value));
        return true;
    }
    bool open(nlohmann::json container) {
        if (depth_ > 0 && !add(std::move(container))) return false;
        if (depth_ == 0 && !container.is_object()) return false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

} // namespace

bool ReadAnswersFile(const std::string& path, const Template& t, const AnswersFileOptions& options,
                     TypedAnswers& typed, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot be read\n";
        return false;
    }
    return ReadAnswers(in, path, t, options, typed, err);
}

bool ReadAnswers(std::istream& in, const std::string& name, const Template& t,
                 const AnswersFileOptions& options, TypedAnswers& typed, std::ostream& err) {
    AnswersReader reader;
    const bool parsed = nlohmann::json::sax_parse(in, &reader);
    AnswersFileReport report(name, options.strict, err);
    if (reader.overflow) {
        const auto& [key, number] = *reader.overflow;
        const CcsiField* field = fieldOfToken(t, key, report);
        report.error(key + ": the number " + number.substr(0, 40) +
                     (number.size() > 40 ? "..." : "") + " is out of range." +
                     (field ? numberRangeOf(*field) : ""));
        return false;
    }
    if (!parsed) {
        err << name << ": not a JSON object of answers"
            << (reader.syntaxError.empty() ? "" : " (" + reader.syntaxError + ")") << "\n";
        return false;
    }
    for (AnswersReader::Entry& entry : reader.entries) {
        const std::string& key = entry.key;
        const CcsiField* field = fieldOfToken(t, key, report);
        if (!field) continue;
        const nlohmann::json& value = entry.value;
        std::vector<std::string> values;
        if (value.is_array()) {
            const bool repeats =
                field->repeating != 0 || field->fieldKind() == FieldKind::RepeatGroup;
            if (!repeats)
                report.misfit(key + " does not repeat, so it takes one answer, not a list; only "
                                    "the first of the list is typed");
            for (const nlohmann::json& v : value) {
                values.push_back(typedValue(v, *field, key, report));
                if (!repeats) break;
            }
        } else {
            values.push_back(typedValue(value, *field, key, report));
        }
        typed[key] = std::move(values);
    }
    return !report.failed();
}

ScriptedEnd RunScriptedInterview(DocumentSession& session, ScriptedInterviewView& view) {
    InterviewFlow& flow = session.startInterview(view.model(), false);
    for (int guard = 0; guard < 10000 && !flow.failed() && !view.inputRefused() &&
                        !view.showsClosingPanel() && !view.previewRequested();
         ++guard) {
        const auto progress = [&] {
            return view.shownPages().size() + view.informationPagesShown();
        };
        const std::size_t before = progress();
        flow.NextPage();
        // A page that will not take its answers (a date that cannot be read)
        // stops the run; an information page is passed like any other.
        if (progress() == before && !view.showsClosingPanel() && !view.showsReviewPrompt()) break;
    }
    if (flow.failed() || view.inputRefused()) return ScriptedEnd::Failed;
    session.setFinishedInterview(flow.SaveState());
    if (view.showsClosingPanel()) return ScriptedEnd::ClosingPanel;
    return view.previewRequested() ? ScriptedEnd::ReviewPrompt : ScriptedEnd::Failed;
}

} // namespace lawcrate
