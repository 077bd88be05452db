#include "document/worksheet_text.h"

#include <algorithm>
#include <cstdint>

#include "document/field_display.h"
#include "interview/screen_reading.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr std::string_view kInformationMarker = "[DIALOG]";

constexpr std::string_view kAllQuestionsHere =
    "The following pages contain a worksheet with all of the possible questions for this "
    "document.";
constexpr std::string_view kGatherAtLeisure =
    "The worksheet allows you to gather the information you will need to create a document at "
    "your leisure.";
constexpr std::string_view kSomeMayBeSkipped =
    "When you enter your information into the program, you may find that the Interview will "
    "not ask some of the questions that appear on this worksheet.";
constexpr std::string_view kSkippedQuestions =
    "The Interview will automatically skip the questions that do not apply to you based on the "
    "information you have entered earlier in the document.";
constexpr std::string_view kFollowInstructions =
    "Follow the instructions at the end of the Interview to ensure that you have properly "
    "completed the document.";

constexpr std::string_view kSelectOne = "  (Select only one)";
constexpr std::string_view kMarkAll = "  (Mark all that apply)";
constexpr std::string_view kUnlimited = "  (Unlimited entries allowed)";

constexpr std::string_view kLayoutIndent = "    ";
constexpr std::string_view kContinuationIndent = "      ";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string withoutLeadingBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

// Tab and line feed mark answer places, and a line of one blank or a
// vertical tab is pagination's: a template's own control characters print as
// blanks.
std::string controlsAsBlanks(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

std::string withoutAll(std::string text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, what.size(), what) == 0) {
            i += what.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

void append(std::vector<std::string>& to, std::vector<std::string> lines) {
    for (std::string& line : lines)
        to.push_back(std::move(line));
}

// The fields a screen hands to its page that exist in the template; the
// interview leaves the others out of its page too.
std::vector<const CcsiField*> screenFields(const Template& t, const StaticScreen& screen) {
    std::vector<const CcsiField*> fields;
    for (const std::uint16_t number : screen.fields)
        if (const CcsiField* f = t.FindFieldByNumber(number)) fields.push_back(f);
    return fields;
}

int entryWidth(const CcsiField& field) {
    const auto* entry = dynamic_cast<const CcsiEntryField*>(&field);
    return entry ? entry->width : 0;
}

// One layout row with its field places written as answer places; place
// counts the places of the whole layout.
std::string layoutRowText(std::string_view row, const std::vector<const CcsiField*>& fields,
                          int& place) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] != '@') {
            out += row[i];
            continue;
        }
        ++place;
        // A screen of one field has it at every place; a screen without
        // fields has nothing to answer there.
        const CcsiField* field = nullptr;
        if (static_cast<std::size_t>(place) < fields.size())
            field = fields[static_cast<std::size_t>(place)];
        else if (fields.size() == 1)
            field = fields.front();
        if (!field) continue;
        switch (field->fieldKind()) {
        case FieldKind::CheckBox:
            // A check box alone on its screen is offered as a choice between
            // the rows that carry a place.
            if (fields.size() == 1) {
                std::string label(row);
                label.erase(std::remove(label.begin(), label.end(), '@'), label.end());
                return std::string(1, kAnswerCircle) + " " + withoutLeadingBlanks(label);
            }
            out += kAnswerBox;
            break;
        case FieldKind::Choice:
            out += kAnswerCircle;
            break;
        default:
            out += BlankLine(entryWidth(*field));
            break;
        }
    }
    return out;
}

// The layout's rows. Rows end at backslashes; the layouts write a row's end
// as a backslash and "n", whose "n" belongs to the mark.
std::vector<std::string_view> layoutRows(std::string_view layout) {
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = layout.find('\\', start);
        if (end == std::string_view::npos) {
            rows.push_back(layout.substr(start));
            return rows;
        }
        rows.push_back(layout.substr(start, end - start));
        start = end + 1;
        if (start < layout.size() && layout[start] == 'n') ++start;
    }
}

} // namespace

std::vector<std::string> WrapWorksheetText(std::string_view text, int width,
                                           bool continuationIndent) {
    const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
    const std::size_t lastText = text.find_last_not_of(' ');
    std::vector<std::string> lines;
    // A line is its lead (nothing at first, then the continuation prefix)
    // and the start of the text not yet written. No break is taken inside
    // the lead, so every line takes some of the text and the loop ends; the
    // text is never copied but into the lines, so a long one costs no more
    // than its length.
    std::string_view lead;
    std::string_view rest = text;
    const auto take = [&](std::size_t length) {
        std::string line(lead);
        line += rest.substr(0, length);
        lines.push_back(std::move(line));
    };
    for (;;) {
        const std::size_t kept = lead.size();
        if (kept + rest.size() <= w) {
            take(rest.size());
            break;
        }
        if (w > kept && rest[w - kept] == ' ') {
            take(w - kept);
            rest.remove_prefix(w - kept + 1);
        } else {
            std::size_t s = w - 1;
            while (s > kept && rest[s - kept] != ' ')
                --s;
            if (s <= kept) {
                take(rest.size());
                break;
            }
            take(s - kept);
            rest.remove_prefix(s - kept);
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        }
        // Only blanks left: no line for them.
        const auto written = static_cast<std::size_t>(rest.data() - text.data());
        if (lastText == std::string_view::npos || written > lastText) break;
        lead = continuationIndent ? kContinuationIndent : "";
    }
    return lines;
}

std::vector<std::string> WorksheetQuestionLines(const Template& t, const StaticScreen& screen,
                                                int lineWidth) {
    std::string question = screen.questionText;
    // An information page shows what follows its marker, as the interview does.
    if (const std::size_t marker = question.find(kInformationMarker); marker != std::string::npos)
        question.erase(0, marker + kInformationMarker.size());
    std::string text = controlsAsBlanks(withoutAll(withoutAll(question, "[H]"), "[O]"));
    const std::vector<const CcsiField*> fields = screenFields(t, screen);
    if (!fields.empty()) {
        const CcsiField& first = *fields.front();
        if (first.fieldKind() == FieldKind::Choice)
            text += kSelectOne;
        else if (first.fieldKind() == FieldKind::CheckBox)
            text += fields.size() == 1 ? kSelectOne : kMarkAll;
        if (first.repeating != 0) text += kUnlimited;
    }
    return WrapWorksheetText(text, lineWidth, false);
}

std::vector<std::string> WorksheetLayoutLines(const Template& t, const StaticScreen& screen,
                                              int lineWidth) {
    const std::vector<const CcsiField*> fields = screenFields(t, screen);
    const auto places = std::count(screen.screenLayout.begin(), screen.screenLayout.end(), '@');
    const bool mismatch = fields.size() >= 2 && static_cast<std::size_t>(places) != fields.size();
    std::vector<std::string> lines;
    int place = -1;
    for (const std::string_view row : layoutRows(screen.screenLayout)) {
        const std::string_view content = trimmed(row);
        std::string text;
        if (!content.empty())
            text = mismatch ? std::string(kFieldPlaceMismatch)
                            : layoutRowText(controlsAsBlanks(content), fields, place);
        text.insert(0, kLayoutIndent);
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return c == '~' || c == '&' || c == '^'; }),
                   text.end());
        append(lines, WrapWorksheetText(text, lineWidth, true));
    }
    return lines;
}

Worksheet BuildWorksheet(const Template& t, int lineWidth) {
    Worksheet w;
    w.title = controlsAsBlanks(t.info().title);
    std::vector<std::string>& lines = w.lines;
    const std::string separator(kWorksheetSeparator);
    lines.push_back(w.title + std::string(kWorksheetHeadingSuffix));
    lines.push_back(separator);
    append(lines,
           WrapWorksheetText(std::string(kAllQuestionsHere) + "  " + std::string(kGatherAtLeisure),
                             lineWidth, false));
    lines.push_back(separator);
    lines.emplace_back(kWorksheetWarning);
    lines.push_back(separator);
    append(lines, WrapWorksheetText(std::string(kSomeMayBeSkipped) + "  " +
                                        std::string(kSkippedQuestions) + "  " +
                                        std::string(kFollowInstructions),
                                    lineWidth, false));
    lines.push_back(separator);
    lines.push_back(separator);

    const std::uint32_t count = t.info().ruleBase.screenCount();
    for (std::uint32_t next = 0; next < count; ++next) {
        // The reading may pass over the screens that begin or repeat a
        // series; it never goes back.
        auto i = static_cast<std::uint16_t>(next);
        StaticScreen screen;
        const bool page = ReadScreenStatically(t, i, screen);
        next = std::max<std::uint32_t>(next, i);
        if (!page) continue;
        append(lines, WorksheetQuestionLines(t, screen, lineWidth));
        append(lines, WorksheetLayoutLines(t, screen, lineWidth));
        lines.push_back(separator);
    }
    return w;
}

} // namespace lawcrate
