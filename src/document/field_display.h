#pragma once
// How an answer reads in the composed document: numbers with thousands
// separators, dates in the long form, blank lines for missing answers, all
// justified to the field's width.

#include <optional>
#include <string>

#include "answers/answer_value.h"
#include "document/composition_settings.h"

namespace lawcrate {

class CcsiField;

// The absolute value with decimals, "," between groups of three integer
// digits, "-" in front of a negative value.
std::string FormatAmount(double value, int decimals);

// Width underscores, or 25 when the width is above 24.
std::string BlankLine(int width);

// Padded with blanks to width: 1 centred, 2 right, anything else left.
std::string JustifyToWidth(const std::string& text, int width, int justification);

// The text a field-value fragment shows for the answer (Windows-1252),
// before justification. collapse: the fragment's style collapses when empty.
std::string FieldDisplayText(const CcsiField& field, const std::optional<AnswerValue>& answer,
                             bool collapse, const CompositionSettings& settings);

} // namespace lawcrate
