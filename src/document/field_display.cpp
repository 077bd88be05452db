/*
 * Turns a field's answer into the Windows-1252 text it shows in a composed document.
 * FieldDisplayText chooses the form by the field's kind: FormatAmount for numbers and percentages,
 * the long date form for dates, and BlankLine underscores for missing answers. Check boxes and
 * choices show nothing. JustifyToWidth pads that text separately to the field's width.
 */
#include "document/field_display.h"

#include <cmath>
#include <cstdio>

#include "template/fields.h"
#include "values/date.h"
#include "values/date_settings.h"

namespace lawcrate {

std::string FormatAmount(double value, int decimals) {
    char buf[400];
    // The sign is dropped here and added back at the end. For 1234567.891 with 2 decimals, the
    // integer part "1234567" gets commas where (7 - i) % 3 == 0, at i = 1 and 4, giving
    // "1,234,567.89".
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string digits(buf);
    const std::size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point);
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ',';
        grouped += integer[i];
    }
    return (value < 0 ? "-" : "") + grouped + fraction;
}

std::string BlankLine(int width) {
    // A width of zero or less gives an empty string.
    return std::string(width > 24 ? 25 : std::max(width, 0), '_');
}

std::string JustifyToWidth(const std::string& text, int width, int justification) {
    const int n = static_cast<int>(text.size());
    // Text already at or over the width is returned unpadded. When centring, an odd leftover space
    // goes to the right: 3 characters in width 10 get 3 blanks in front and 4 behind.
    if (n >= width) return text;
    if (justification == 1) {
        const int front = (width - n) / 2;
        return std::string(front, ' ') + text + std::string(width - n - front, ' ');
    }
    if (justification == 2) return std::string(width - n, ' ') + text;
    return text;
}

std::string FieldDisplayText(const CcsiField& field, const std::optional<AnswerValue>& answer,
                             bool collapse, const CompositionSettings& settings) {
    auto* entry = dynamic_cast<const CcsiEntryField*>(&field);
    const int width = entry ? entry->width : 0;
    // Fields that are not entry fields have width 0 and no decimals, and decimals are capped at
    // 20.
    const int decimals = entry ? std::min<int>(entry->decimalsOrList, 20) : 0;
    const FieldKind kind = field.fieldKind();
    // A missing or Empty answer shows zero for numbers unless zeroAsUnderline is set. Check boxes
    // and choices show nothing, and other fields show a blank line unless the style collapses.
    if (!answer || answer->type() == static_cast<std::uint16_t>(ValueType::Empty)) {
        if (kind == FieldKind::Number && !settings.zeroAsUnderline)
            return FormatAmount(0, decimals);
        if (kind == FieldKind::CheckBox || kind == FieldKind::Choice) return "";
        return collapse ? "" : BlankLine(width);
    }
    switch (kind) {
    case FieldKind::Date: {
        const std::int32_t day =
            answer->type() == static_cast<std::uint16_t>(ValueType::Long) ? answer->asDate() : 0;
        if (day <= 0) return BlankLine(width);
        std::string text = FormatLongDate(Date(day), dateSettings());
        if (text.size() > 80) text.resize(80);
        return text;
    }
    case FieldKind::Number:
    case FieldKind::Percentage: {
        double v = 0;
        // Double and Word answers give the value; other types count as 0.
        if (answer->type() == static_cast<std::uint16_t>(ValueType::Double))
            v = answer->asNumber();
        else if (answer->type() == static_cast<std::uint16_t>(ValueType::Word))
            v = answer->asWord();
        // A value within 1e-8 of zero counts as zero.
        if (settings.zeroAsUnderline && std::fabs(v) <= 1e-8) return BlankLine(width);
        return FormatAmount(v, decimals);
    }
    case FieldKind::CheckBox:
    case FieldKind::Choice:
        return "";
    default:
        // Text-like fields show only Text answers, and empty text is treated like a missing
        // answer.
        if (answer->type() != static_cast<std::uint16_t>(ValueType::Text)) return "";
        if (answer->asText().empty()) return collapse ? "" : BlankLine(width);
        return answer->asText();
    }
}

} // namespace lawcrate
