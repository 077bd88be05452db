/*
 * Lays a worksheet's text lines out as printed pages. PaginateWorksheet chooses the page ranges
 * and prefers to break at separator lines, which are then not printed. Each line is split into
 * text pieces at its answer circles and boxes, and each page gets a centred footer with the title
 * and page number. One WorksheetTagStripper serves every line of every page in order, so whatever
 * state it keeps carries from line to line. WorksheetPlainText renders the same layout as text,
 * with form feeds between pages.
 */
#include "document/worksheet_pages.h"

#include <string>

namespace lawcrate {

namespace {

constexpr std::string_view kPageLabel = "  -  Page ";
constexpr std::size_t kCentredHeadingLines = 9;

bool isSeparator(const std::string& line) {
    return line == kWorksheetSeparator;
}

bool isAnswerPlace(char c) {
    return c == kAnswerCircle || c == kAnswerBox;
}

// The blanks are half the spare width, rounded down, and there are none when one column or less is
// spare; for example, a length of 10 in a width of 15 gives 2.
std::string centringBlanks(std::size_t length, int width) {
    const long long room = static_cast<long long>(width) - static_cast<long long>(length);
    return room > 1 ? std::string(static_cast<std::size_t>(room / 2), ' ') : std::string();
}

} // namespace

std::size_t WorksheetLinesPerPage(int rows) {
    // Six rows of each page are held back, and seven rows or fewer still give one line per page;
    // for example, 60 rows hold 54 lines.
    return rows > 7 ? static_cast<std::size_t>(rows - 6) : 1;
}

std::vector<WorksheetPage> PaginateWorksheet(const std::vector<std::string>& lines, int rows) {
    const std::size_t perPage = WorksheetLinesPerPage(rows);
    std::vector<WorksheetPage> pages;
    std::size_t start = 0;
    // k is the last line the page can hold, while lines follow it; every
    // step starts the next page after the one before, so the loop ends.
    for (std::size_t k = perPage - 1; k + 1 < lines.size(); k = start + perPage - 1) {
        // A separator in the page's last place ends the page and belongs to neither page.
        // Requiring k > start keeps a one-line page from coming out empty.
        if (isSeparator(lines[k]) && k > start) {
            pages.push_back({start, k});
            start = k + 1;
        } else if (isSeparator(lines[k + 1])) {
            pages.push_back({start, k + 1});
            start = k + 2;
        } else {
            std::size_t j = k;
            while (j > start && !isSeparator(lines[j]))
                --j;
            if (j > start) {
                pages.push_back({start, j});
                start = j + 1;
            } else {
                // No separator on the page: a block longer than a page.
                pages.push_back({start, k + 1});
                // The page is filled completely, and the block continues at the top of the next
                // page.
                start = k + 1;
            }
        }
    }
    // The remaining lines form the last page; when every line fits on one page, this is the only
    // page.
    if (start < lines.size()) pages.push_back({start, lines.size()});
    return pages;
}

bool IsCentredWorksheetLine(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size()) return false;
    return index == 0 ||
           (index < kCentredHeadingLines && !lines[index].empty() && lines[index][0] == '*');
}

std::vector<WorksheetPiece> WorksheetLinePieces(std::string_view line, bool centred, int lineWidth,
                                                WorksheetTagStripper& tags) {
    // The centring blanks are worked out from the raw line's length, before any piece is passed
    // through tags.
    std::string text = centred ? centringBlanks(line.size(), lineWidth) : std::string();
    text += line;
    std::vector<WorksheetPiece> pieces;
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!isAnswerPlace(text[at])) continue;
        // Each answer place closes a text piece, which may be empty, and then adds a piece for the
        // mark; the mark's character goes into no text piece.
        pieces.push_back({WorksheetPiece::Kind::Text, tags.strip(text.substr(from, at - from))});
        pieces.push_back(
            {text[at] == kAnswerCircle ? WorksheetPiece::Kind::Circle : WorksheetPiece::Kind::Box,
             {}});
        from = at + 1;
    }
    std::string rest = text.substr(from);
    // After the last answer place, the leading blanks of the trailing text become exactly one
    // blank; a line with no answer places keeps its text as it is.
    if (from > 0) {
        const std::size_t first = rest.find_first_not_of(' ');
        rest = " " + (first == std::string::npos ? std::string() : rest.substr(first));
    }
    // A line always ends with a text piece, so no line's piece list is ever empty.
    pieces.push_back({WorksheetPiece::Kind::Text, tags.strip(rest)});
    return pieces;
}

std::string WorksheetFooter(std::string_view title, int pageNumber, int footerWidth) {
    std::string footer(title);
    footer += kPageLabel;
    footer += std::to_string(pageNumber);
    // The whole footer, title included, is centred within footerWidth.
    return centringBlanks(footer.size(), footerWidth) + footer;
}

std::vector<WorksheetPrintedPage> LayOutWorksheetPages(const Worksheet& worksheet,
                                                       const WorksheetPageSize& size) {
    std::vector<WorksheetPrintedPage> printed;
    WorksheetTagStripper tags;
    for (const WorksheetPage& page : PaginateWorksheet(worksheet.lines, size.rows)) {
        WorksheetPrintedPage p;
        // Pages are numbered from 1, in the order they are laid out.
        p.number = static_cast<int>(printed.size()) + 1;
        for (std::size_t i = page.first; i < page.end && i < worksheet.lines.size(); ++i)
            p.lines.push_back(WorksheetLinePieces(worksheet.lines[i],
                                                  IsCentredWorksheetLine(worksheet.lines, i),
                                                  size.lineWidth, tags));
        p.footer = WorksheetFooter(worksheet.title, p.number, size.footerWidth);
        printed.push_back(std::move(p));
    }
    return printed;
}

std::string WorksheetPlainText(const Worksheet& worksheet, const WorksheetPageSize& size) {
    std::string out;
    for (const WorksheetPrintedPage& page : LayOutWorksheetPages(worksheet, size)) {
        // A form feed goes before every page except the first.
        if (page.number > 1) out += '\f';
        for (const std::vector<WorksheetPiece>& line : page.lines) {
            std::string text;
            for (const WorksheetPiece& piece : line) {
                switch (piece.kind) {
                case WorksheetPiece::Kind::Text:
                    text += piece.text;
                    break;
                case WorksheetPiece::Kind::Circle:
                    text += "( )";
                    break;
                case WorksheetPiece::Kind::Box:
                    text += "[ ]";
                    break;
                }
            }
            // Separators and indents leave trailing blanks a text file does
            // not need.
            text.erase(text.find_last_not_of(' ') + 1);
            out += text + "\n";
        }
        // A blank line separates the page's last line from its footer.
        out += "\n" + page.footer + "\n";
    }
    return out;
}

} // namespace lawcrate
