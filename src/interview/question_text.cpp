/*
 * Turns template texts into what a page shows. ResolveQuestionText makes two passes: first each
 * answer reference is replaced through ResolveAnswerReference, which takes text answers at
 * instance 0, then "[L]term[/L]" markup is stripped from that result and each term's offset
 * recorded, so link positions fit the final text. LayoutLabels pairs each field place of a parsed
 * layout with the label item beside it.
 */
#include "interview/question_text.h"

#include "answers/document_answers.h"
#include "interview/screen_layout.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// The answer at instance 0 as text, or empty.
std::string answerText(const Template& t, DocumentAnswers& answers, const std::string& token) {
    // A missing field, a missing answer or a non-text answer all give empty text, which makes the
    // caller fall back to the default.
    const CcsiField* f = t.FindFieldByToken(tokenFromText(token));
    if (!f) return "";
    const std::optional<AnswerValue> a = answers.GetAnswer(f->token(), 0);
    if (!a || a->type() != static_cast<std::uint16_t>(ValueType::Text)) return "";
    return a->asText();
}

} // namespace

std::string ResolveAnswerReference(const std::string& s, std::size_t& i, bool defaultAfterColon,
                                   const Template& t, DocumentAnswers& answers) {
    // An unclosed reference runs to the end of the text. inner holds what lies between the
    // brackets: tag at 0, modifier at 1, a four-character token at 2 to 5, then the default part;
    // "[AFNAME:Default]" with the answer "Jane Smith" gives "Jane".
    const std::size_t close = s.find(']', i);
    const std::size_t end = close == std::string::npos ? s.size() : close;
    const std::string inner = s.substr(i + 1, end - i - 1);
    i = close == std::string::npos ? s.size() : close + 1;
    const char modifier = inner.size() > 1 ? inner[1] : 0;
    const std::string token = inner.size() >= 6 ? inner.substr(2, 4) : "";
    std::string answer = answerText(t, answers, token);
    if (!answer.empty()) {
        if (modifier == 'F') answer = answer.substr(0, answer.find(' '));
        return answer;
    }
    if (defaultAfterColon) {
        const std::size_t colon = inner.find(':');
        return colon == std::string::npos ? "" : inner.substr(colon + 1);
    }
    // In the layout form the default starts at 7, after the single separator at 6: "AXNAME|none"
    // with no answer gives "none".
    return inner.size() > 7 ? inner.substr(7) : "";
}

ShownText ResolveQuestionText(const std::string& text, const Template& t,
                              DocumentAnswers& answers) {
    std::string withAnswers;
    for (std::size_t i = 0; i < text.size();) {
        // A "[" before "L" or "/" is left for the link pass; a "[" at the very end is copied as it
        // is.
        if (text[i] == '[' && i + 1 < text.size() && text[i + 1] != 'L' && text[i + 1] != '/') {
            withAnswers += ResolveAnswerReference(text, i, true, t, answers);
        } else {
            withAnswers += text[i++];
        }
    }
    ShownText shown;
    for (std::size_t i = 0; i < withAnswers.size();) {
        if (withAnswers.compare(i, 3, "[L]") == 0) {
            const std::size_t end = withAnswers.find('[', i + 3);
            const std::size_t termEnd = end == std::string::npos ? withAnswers.size() : end;
            DictionaryLink link;
            link.term = withAnswers.substr(i + 3, termEnd - i - 3);
            link.start = shown.text.size();
            link.length = link.term.size();
            shown.text += link.term;
            shown.links.push_back(link);
            // Skips the term and the four characters of "[/L]": "See [L]lease[/L]." gives "See
            // lease." with a link at 4, length 5.
            i = end == std::string::npos ? withAnswers.size()
                                         : std::min(withAnswers.size(), end + 4);
        } else {
            shown.text += withAnswers[i++];
        }
    }
    return shown;
}

std::vector<std::string> LayoutLabels(const ScreenLayout& layout,
                                      const std::vector<bool>& labelFollows) {
    const std::vector<LayoutItem>& items = layout.items;
    auto labelAt = [&](std::size_t k) -> std::string {
        if (k >= items.size() || items[k].kind != LayoutItem::Kind::Label) return "";
        return items[k].text[0] == '~' ? "" : items[k].text;
    };
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != LayoutItem::Kind::Field) continue;
        const std::size_t field = labels.size();
        const bool after = field < labelFollows.size() && labelFollows[field];
        // The label index counts field places only; a field item first in the list without a
        // following label gets an empty label.
        labels.push_back(after ? labelAt(i + 1) : i > 0 ? labelAt(i - 1) : "");
    }
    return labels;
}

} // namespace lawcrate
