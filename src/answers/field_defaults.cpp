/*
 * Computes fields' default answers and stores them: for every field of a new document at instance
 * 0, or for the fields under a repeat group at a new instance. Control fields take their default
 * word, and other fields convert their default text according to their kind. The newDocument flag
 * matters only for a number field with no default text, which then starts at 0; a percentage never
 * does.
 */
#include "answers/field_defaults.h"

#include <cstdlib>

#include "answers/document_answers.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

std::optional<AnswerValue> DefaultAnswer(const CcsiField& f, const Clock& clock, bool newDocument) {
    if (auto* c = dynamic_cast<const CcsiControlField*>(&f))
        return AnswerValue::word(c->defaultWord);
    auto* e = dynamic_cast<const CcsiEntryField*>(&f);
    // A field that is neither a control nor an entry field, or that has no default text, sees
    // empty text. It then gets no default, apart from the new-document number case.
    const std::string text = e && e->GetDefaultText() ? e->GetDefaultText()->text : "";
    switch (static_cast<FieldKind>(f.kind)) {
    case FieldKind::Number:
    case FieldKind::Percentage:
        if (text.empty())
            return newDocument && f.kind == static_cast<std::uint16_t>(FieldKind::Number)
                       ? std::optional(AnswerValue::number(0))
                       : std::nullopt;
        return AnswerValue::number(std::strtod(text.c_str(), nullptr));
    case FieldKind::Date: {
        if (text.empty()) return std::nullopt;
        const Date d =
            text == "TODAY" ? Today(clock) : ParseDate(text, Today(clock), dateSettings(), clock);
        if (d.isNull()) return std::nullopt;
        return AnswerValue::date(d.julianDay());
    }
    default:
        if (text.empty()) return std::nullopt;
        return AnswerValue::text(text);
    }
}

void StoreNewDocumentAnswers(const Template& t, DocumentAnswers& answers, const Clock& clock) {
    const CcsiFields& root = t.info().fields;
    for (CTleaf* n = root.FirstChild(); n; n = NextInTree(&root, n)) {
        auto* f = static_cast<const CcsiField*>(n);
        if (std::optional<AnswerValue> v = DefaultAnswer(*f, clock, true))
            answers.StoreAnswer(*v, f->token(), 0);
    }
}

void StoreInstanceDefaults(const CcsiField& group, std::uint16_t instance, DocumentAnswers& answers,
                           const Clock& clock) {
    for (CTleaf* n = group.FirstChild(); n; n = NextInTree(&group, n)) {
        auto* f = static_cast<const CcsiField*>(n);
        // newDocument is false here, so a number field without default text is left unanswered at
        // the new instance.
        if (std::optional<AnswerValue> v = DefaultAnswer(*f, clock, false))
            answers.StoreAnswer(*v, f->token(), instance);
    }
}

} // namespace lawcrate
