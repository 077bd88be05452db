// Feeds damaged question texts and screen layouts to the blank worksheet:
// its wrapping, its answer places, the formatting tags taken out line by
// line and the pages. The first byte is the line width (signed), the second
// the rows of a page (signed), the third the number of the screen's fields
// (up to 15), then two bytes for each field number (numbers past the
// template's fields included); the rest is the question text, a zero byte,
// and the layout.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/worksheet_pages.h"
#include "document/worksheet_tags.h"
#include "document/worksheet_text.h"
#include "interview/screen_reading.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace {

struct Note {
    std::unique_ptr<lawcrate::CompoundFile> file;
    std::unique_ptr<lawcrate::Template> t;
};

const lawcrate::Template& note() {
    static Note n = [] {
        Note made;
        const auto& bytes = lawcrate::testing::bundledTemplateBytes("PMNOTE");
        made.file = lawcrate::CompoundFile::fromBytes(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        made.t = lawcrate::LoadTemplate(made.file->root());
        return made;
    }();
    return *n.t;
}

std::string nonBlank(const std::string& s) {
    std::string out;
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

void check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int width = static_cast<std::int8_t>(data[0]);
    const int rows = static_cast<std::int8_t>(data[1]);
    const std::size_t count = data[2] % 16;
    if (size < 3 + 2 * count) return 0;
    const lawcrate::Template& t = note();
    lawcrate::StaticScreen screen;
    for (std::size_t i = 0; i < count; ++i)
        screen.fields.push_back(
            static_cast<std::uint16_t>((data[3 + 2 * i] | (data[4 + 2 * i] << 8)) % 1024));
    const std::string rest(reinterpret_cast<const char*>(data) + 3 + 2 * count,
                           size - 3 - 2 * count);
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    screen.questionText = rest.substr(0, split);
    screen.screenLayout = split < rest.size() ? rest.substr(split + 1) : std::string();

    // Wrapping keeps every character but the blanks it breaks at.
    for (const bool indent : {false, true}) {
        const std::vector<std::string> wrapped =
            lawcrate::WrapWorksheetText(screen.questionText, width, indent);
        std::string joined;
        for (const std::string& line : wrapped)
            joined += line;
        check(!wrapped.empty() && nonBlank(joined) == nonBlank(screen.questionText));
    }

    lawcrate::Worksheet worksheet;
    worksheet.title = "Fuzz";
    worksheet.lines = lawcrate::WorksheetQuestionLines(t, screen, width);
    const std::vector<std::string> layout = lawcrate::WorksheetLayoutLines(t, screen, width);
    // No more answer places than field places.
    std::size_t places = 0;
    for (const std::string& line : layout)
        places += static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
            return c == lawcrate::kAnswerCircle || c == lawcrate::kAnswerBox;
        }));
    check(places <= static_cast<std::size_t>(
                        std::count(screen.screenLayout.begin(), screen.screenLayout.end(), '@')));
    worksheet.lines.insert(worksheet.lines.end(), layout.begin(), layout.end());
    worksheet.lines.emplace_back(lawcrate::kWorksheetSeparator);

    // Taking tags out never makes text: what is carried is moved, not copied.
    lawcrate::WorksheetTagStripper tags;
    std::size_t in = 0, out = 0;
    for (const std::string& line : worksheet.lines) {
        in += line.size();
        out += tags.strip(line).size();
    }
    check(out <= in);

    // Every line is on one page, in order; a page holds what fits.
    const std::vector<lawcrate::WorksheetPage> pages =
        lawcrate::PaginateWorksheet(worksheet.lines, rows);
    std::size_t next = 0;
    for (const lawcrate::WorksheetPage& p : pages) {
        check(p.first == next || (p.first == next + 1 && next > 0 &&
                                  worksheet.lines[next] == lawcrate::kWorksheetSeparator));
        check(p.end > p.first && p.end - p.first <= lawcrate::WorksheetLinesPerPage(rows));
        next = p.end;
    }
    check(next == worksheet.lines.size() ||
          (next + 1 == worksheet.lines.size() &&
           worksheet.lines[next] == lawcrate::kWorksheetSeparator));
    const std::string text = lawcrate::WorksheetPlainText(worksheet, {width, rows, width});
    check(text.find('\t') == std::string::npos);
    return 0;
}
