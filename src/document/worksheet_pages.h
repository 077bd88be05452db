#pragma once
// The worksheet on pages: which lines each page holds, how each line is
// printed (centred or not, answer circles and boxes, formatting tags taken
// out), the footer, and the whole as plain text. Whatever draws the pages
// only places what this gives.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/worksheet_tags.h"
#include "document/worksheet_text.h"

namespace lawcrate {

// A page counted in characters of the monospaced font. Rows 1 and 2 stay
// empty, the lines take rows 3 to rows - 4, the footer row rows - 1.
struct WorksheetPageSize {
    int lineWidth = 72;   // characters a line may hold
    int rows = 66;        // rows of the page
    int footerWidth = 72; // characters a footer may hold, in its smaller font
};

// The plain text's page: a typewriter's 80 columns and 66 rows, less the
// eight columns of margin the printed page keeps.
inline constexpr WorksheetPageSize kPlainTextPage{72, 66, 72};

// The lines a page holds: rows - 6, and at least one.
std::size_t WorksheetLinesPerPage(int rows);

// Lines [first, end) of the worksheet. A separator at which a page breaks
// is printed on neither page.
struct WorksheetPage {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The pages, breaking at a separator at or near the end of each page. A
// block longer than a page breaks where the page is full. Every line is on
// a page, in order.
std::vector<WorksheetPage> PaginateWorksheet(const std::vector<std::string>& lines, int rows);

struct WorksheetPiece {
    enum class Kind { Text, Circle, Box };
    Kind kind = Kind::Text;
    std::string text; // Windows-1252, for Kind::Text
};

// The heading's first line and the lines among the first nine that start
// with "*" (its warning) are centred.
bool IsCentredWorksheetLine(const std::vector<std::string>& lines, std::size_t index);

// A line as it is printed, one character cell a piece's character, circle
// or box. A line with answer places has one blank between its last place
// and its last text.
std::vector<WorksheetPiece> WorksheetLinePieces(std::string_view line, bool centred, int lineWidth,
                                                WorksheetTagStripper& tags);

// The title, "  -  Page " and the number, centred in footerWidth characters.
std::string WorksheetFooter(std::string_view title, int pageNumber, int footerWidth);

struct WorksheetPrintedPage {
    int number = 0;
    std::vector<std::vector<WorksheetPiece>> lines; // from row 3 on
    std::string footer;                             // with its centring blanks
};

// The worksheet's pages as they are printed, numbered from 1.
std::vector<WorksheetPrintedPage> LayOutWorksheetPages(const Worksheet& worksheet,
                                                       const WorksheetPageSize& size);

// The pages as plain text (Windows-1252): each page's lines, an empty line
// and its footer; a form feed between pages. A circle prints as "( )", a
// box as "[ ]".
std::string WorksheetPlainText(const Worksheet& worksheet, const WorksheetPageSize& size);

} // namespace lawcrate
