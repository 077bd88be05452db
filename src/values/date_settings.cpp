/*
 * Turns the three "Regional" settings into one DateSettings. readShortOrder splits the short
 * picture into exactly three pieces and keeps only the order implied by the first piece.
 * compileLongPicture walks the long picture once, building a lead text plus a list of components,
 * each carrying the literal text that follows it. When either picture is unusable, a fixed
 * fallback picture is compiled in its place. dateSettings does this once per process from the
 * settings file and hands out the same object afterwards.
 */
#include "values/date_settings.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/user_folders.h"

namespace lawcrate {
namespace {

// Room the settings had in the program's first versions; longer pictures were cut.
constexpr std::size_t maxPicture = 49;

constexpr std::string_view fallbackShortPicture = "M/d/yy";
constexpr std::string_view fallbackLongPicture = "MMMM dd, yyyy";

// Counts how many characters from at equal s[at], e.g. "MMMM dd" at 0 gives 4; at the end of s it
// gives 0 without reading s[at].
std::size_t runLength(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] == s[at])
        ++end;
    return end - at;
}

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool isComponentLetter(char c) {
    return c == 'd' || c == 'M' || c == 'y';
}

// The order of a short picture, or false when it is not usable.
bool readShortOrder(std::string_view picture, char separator, ShortDateOrder& order) {
    // Characters past maxPicture are ignored, as if the stored setting had been cut there.
    picture = picture.substr(0, maxPicture);
    // When the separator occurs, only it splits ("M/d/yy" with '/' gives "M", "d", "yy");
    // otherwise any character that is not d, M or y splits, so "yyyy.MM.dd" still gives three
    // pieces.
    const bool hasSeparator = picture.find(separator) != std::string_view::npos;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last piece is emitted too.
    for (std::size_t i = 0; i <= picture.size(); ++i) {
        const bool split = i == picture.size() || (hasSeparator ? picture[i] == separator
                                                                : !isComponentLetter(picture[i]));
        if (!split) continue;
        // Empty pieces are dropped after trimming, so "M//d/yy" and "M / d / yy" both give three
        // pieces.
        const std::string_view piece = trimSpaces(picture.substr(start, i - start));
        if (!piece.empty()) pieces.push_back(piece);
        start = i + 1;
    }
    if (pieces.size() != 3) return false;
    bool seen[3] = {false, false, false}; // day, year, month: the order values
    for (std::string_view piece : pieces) {
        // A piece must be one run of a single letter: "Md" or "M1" make the picture unusable.
        if (!isComponentLetter(piece[0]) || runLength(piece, 0) != piece.size()) return false;
        const int which = piece[0] == 'd' ? 0 : piece[0] == 'y' ? 1 : 2;
        // A letter named twice ("d/d/yy") is refused, so the three pieces name day, month and year
        // once each.
        if (seen[which]) return false;
        seen[which] = true;
    }
    // Only the first piece decides the order; the positions of the other two are not kept.
    const char first = pieces[0][0];
    order = first == 'd'   ? ShortDateOrder::DayFirst
            : first == 'y' ? ShortDateOrder::YearFirst
                           : ShortDateOrder::MonthFirst;
    return true;
}

// Compiles a long picture into settings; false when it is not usable.
bool compileLongPicture(std::string_view picture, DateSettings& out) {
    picture = picture.substr(0, maxPicture);
    std::string lead;
    std::vector<LongDatePart> parts;
    // Set only by a weekday run that comes before any component, and cleared by the next
    // component, so the text between them is lost.
    bool dropLiteral = false; // after a leading weekday

    auto literal = [&](std::string_view text) {
        // Text before the first component goes to lead; after that it is appended to the last
        // component's literalAfter.
        if (!dropLiteral) (parts.empty() ? lead : parts.back().literalAfter) += text;
    };
    auto component = [&](DateComponent c, int style) {
        parts.push_back({c, style, {}});
        dropLiteral = false;
    };

    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // An unclosed quote makes the rest of the picture literal; end is then the picture
            // size, so i becomes size + 1 and the loop ends.
            const std::size_t close = picture.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? picture.size() : close;
            literal(picture.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (!isComponentLetter(c)) {
            literal(picture.substr(i, 1));
            ++i;
            continue;
        }
        const std::size_t run = runLength(picture, i);
        if (c == 'M') {
            // Runs longer than four M are capped at 4, so "MMMMM" is the full name.
            component(DateComponent::Month, static_cast<int>(std::min<std::size_t>(run, 4)));
        } else if (c == 'd' && run <= 2) {
            component(DateComponent::Day, static_cast<int>(run));
        } else if (c == 'd') {
            // The long date never shows the weekday; a leading one takes its
            // separator ("dddd, ") along.
            if (parts.empty()) dropLiteral = true;
        } else if (run == 2 || run == 4) {
            component(DateComponent::Year, static_cast<int>(run));
        } else {
            // A y run of other lengths ("y", "yyy") is kept as literal text, not read as a year.
            literal(picture.substr(i, run));
        }
        i += run;
    }

    auto has = [&](DateComponent c) {
        return std::any_of(parts.begin(), parts.end(),
                           [c](const LongDatePart& p) { return p.component == c; });
    };
    // Without all three components settings is left untouched, so the caller can compile a
    // fallback over it.
    if (!has(DateComponent::Month) || !has(DateComponent::Day) || !has(DateComponent::Year))
        return false;

    // When lead is all spaces, find_first_not_of returns npos; min turns that into the size, so
    // everything is erased.
    lead.erase(0, std::min(lead.find_first_not_of(' '), lead.size()));
    // For "MMMM dd, yyyy" the lead is empty and the parts carry " ", ", " and "", so literalWords
    // is " , ".
    out.literalWords = lead;
    for (const LongDatePart& p : parts)
        out.literalWords += p.literalAfter;
    // find_if cannot return end here, since the month was checked just above; the first month run
    // gives the style.
    out.monthStyle =
        static_cast<MonthStyle>(std::find_if(parts.begin(), parts.end(), [](const LongDatePart& p) {
                                    return p.component == DateComponent::Month;
                                })->style);
    // lead is moved only after it has been copied into literalWords above; swapping the two steps
    // would leave literalWords without it.
    out.longDateLead = std::move(lead);
    out.longDateParts = std::move(parts);
    return true;
}

} // namespace

DateSettings compileDateSettings(std::string_view separator, std::string_view shortPicture,
                                 std::string_view longPicture) {
    DateSettings settings;
    // Only the first character of the separator setting is used.
    settings.separator = separator.empty() ? '/' : separator[0];
    if (!readShortOrder(shortPicture, settings.separator, settings.shortDateOrder)) {
        // The separator is reset together with the order, so that it matches the fallback
        // "M/d/yy"; the fallback always reads successfully.
        settings.separator = '/';
        readShortOrder(fallbackShortPicture, '/', settings.shortDateOrder);
    }
    if (!compileLongPicture(longPicture, settings))
        compileLongPicture(fallbackLongPicture, settings);
    return settings;
}

DateSettings LoadDateSettings(const IniFile& settings) {
    return compileDateSettings(settings.value("Regional", "DateSeparator"),
                               settings.value("Regional", "ShortDate"),
                               settings.value("Regional", "LongDate"));
}

const DateSettings& dateSettings() {
    // A function-local static is built on the first call only, so later changes to the file are
    // not seen.
    static const DateSettings settings = LoadDateSettings(IniFile::load(settingsFilePath()));
    return settings;
}

} // namespace lawcrate
