#pragma once
// The blank interview worksheet: every question the template's interview can
// ask, whatever the answers, as lines of monospaced text with places for the
// answers, for a user to fill in on paper. The lines are Windows-1252.

#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

class Template;
struct StaticScreen;

// Inside a line, answer places: a circle (one of several choices) and a box
// (a check box among other fields).
inline constexpr char kAnswerCircle = '\t';
inline constexpr char kAnswerBox = '\n';
// A line of one blank ends a block; pages break only there.
inline constexpr std::string_view kWorksheetSeparator = " ";

inline constexpr std::string_view kWorksheetHeadingSuffix = "  -  Interview Questions";
inline constexpr std::string_view kWorksheetWarning =
    "** THIS WORKSHEET CANNOT BE USED AS A LEGALLY BINDING DOCUMENT. ** ";
inline constexpr std::string_view kFieldPlaceMismatch =
    "****Number of field identifiers do not match number of fields.****";

struct Worksheet {
    std::string title; // the template's document title
    std::vector<std::string> lines;
};

// The heading and one block per screen, wrapped to lineWidth characters.
Worksheet BuildWorksheet(const Template& t, int lineWidth);

// A screen's question with its note ("(Select only one)" and the like).
std::vector<std::string> WorksheetQuestionLines(const Template& t, const StaticScreen& screen,
                                                int lineWidth);

// A screen's layout, one line per row, with circles, boxes and underscores
// where the answers go.
std::vector<std::string> WorksheetLayoutLines(const Template& t, const StaticScreen& screen,
                                              int lineWidth);

// Text broken at blanks into lines of at most width characters (a width
// below 1 counts as 1). A word longer than the width is not split: the text
// from it on stays one long line, as on the printed worksheet. With
// continuationIndent every line after the first starts with six blanks,
// which are never taken as a place to break.
std::vector<std::string> WrapWorksheetText(std::string_view text, int width,
                                           bool continuationIndent);

} // namespace lawcrate
