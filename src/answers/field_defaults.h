#pragma once
// The answers fields start with: every field's default when a document is
// created, and the defaults of a repeat group's fields when the group gains
// an instance.

#include <cstdint>
#include <optional>

#include "answers/answer_value.h"
#include "platform/clock.h"

namespace lawcrate {

class CcsiField;
class DocumentAnswers;
class Template;

// A field's default answer: the default word of check boxes, choices and
// groups; the default text of the others, as a number for numbers and
// percentages, today for a date whose default is "TODAY". For a new
// document an empty default gives a number field 0.
std::optional<AnswerValue> DefaultAnswer(const CcsiField& f, const Clock& clock, bool newDocument);

void StoreNewDocumentAnswers(const Template& t, DocumentAnswers& answers, const Clock& clock);
void StoreInstanceDefaults(const CcsiField& group, std::uint16_t instance, DocumentAnswers& answers,
                           const Clock& clock);

} // namespace lawcrate
