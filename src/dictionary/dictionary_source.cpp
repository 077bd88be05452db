/*
 * Turns the dictionary source text into entries and a list of errors in one pass. Parser reads
 * line by line and builds a current entry. It tracks whether it is inside an entry or skipping a
 * bad one. It keeps maps of the numbers and normalised look-up words already taken, so a duplicate
 * is reported with the line that first took it. An entry is kept only when it closes with a
 * definition; writeDictionary then stores the kept entries through a writable LegalDictionary.
 */
#include "dictionary/dictionary_source.h"

#include <algorithm>
#include <map>
#include <optional>

#include "dictionary/legal_dictionary.h"
#include "platform/encoding.h"

namespace lawcrate {

namespace {

// Only spaces, tabs and carriage returns are trimmed, so lines ending in "\r\n" read the same as
// lines ending in "\n".
std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    return s;
}

// Windows-1252 for a UTF-8 line, or nothing when a character has no
// Windows-1252 form (or the UTF-8 is malformed): the converter would
// silently put '?' in its place.
std::optional<std::string> toCp1252(std::string_view utf8) {
    std::string cp = utf8ToCp1252(utf8);
    if (cp1252ToUtf8(cp) != utf8) return std::nullopt;
    return cp;
}

class Parser {
  public:
    DictionarySource run(std::string_view text) {
        int lineNumber = 0;
        // The bound includes text.size(), so a last line without a newline is still parsed; a
        // trailing newline yields one more, empty line, which parseLine ignores.
        for (std::size_t pos = 0; pos <= text.size();) {
            std::size_t end = std::min(text.find('\n', pos), text.size());
            parseLine(++lineNumber, text.substr(pos, end - pos));
            pos = end + 1;
        }
        // The last entry has no following heading to close it.
        finishEntry();
        // A "no definition" error is raised at the entry's heading line only when the entry
        // closes, after errors from its later lines, so errors are sorted; the stable sort keeps
        // the order of errors on one line.
        std::stable_sort(out_.errors.begin(), out_.errors.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        return std::move(out_);
    }

  private:
    void error(int line, std::string message) { out_.errors.push_back({line, std::move(message)}); }

    void parseLine(int lineNumber, std::string_view raw) {
        std::string_view utf8 = trim(raw);
        if (utf8.empty() || utf8.front() == '#') return;
        std::optional<std::string> cp = toCp1252(utf8);
        if (!cp) {
            error(lineNumber, "a character outside Windows-1252");
            return;
        }
        std::string_view line = *cp;
        // A heading closes the previous entry even when the new heading turns out to be wrong.
        if (line.front() == '@') {
            finishEntry();
            startEntry(lineNumber, line.substr(1));
        } else if (skipping_) {
            // The entry's heading was wrong and has been reported; its body says nothing new.
        } else if (!inEntry_) {
            error(lineNumber, "text outside an entry (an entry starts with \"@ NUMBER TERM\")");
        } else if (line.starts_with("words:")) {
            if (!current_.definition.empty())
                error(lineNumber, "\"words:\" must come before the definition");
            else
                addWords(lineNumber, line.substr(6));
        } else {
            if (!current_.definition.empty()) current_.definition += ' ';
            current_.definition += line;
        }
    }

    void startEntry(int lineNumber, std::string_view rest) {
        // Set first so that every early return below leaves the following body lines ignored until
        // the next heading.
        skipping_ = true;
        rest = trim(rest);
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == 0) {
            error(lineNumber, "expected an entry number after \"@\"");
            return;
        }
        std::string_view title = trim(rest.substr(digits));
        // When trimming removed nothing after the digits, the term touches the number: "@
        // 12Executor" is refused, while "@ 12" falls through to the missing-term error.
        if (digits < rest.size() && title.size() == rest.size() - digits) {
            error(lineNumber, "expected a space after the entry number");
            return;
        }
        // More than five digits is mapped above the limit instead of being parsed, which keeps
        // stoul from overflowing: "@ 1234567 X" reports 1234567 as above 65535.
        unsigned long number = digits > 5 ? 65536 : std::stoul(std::string(rest.substr(0, digits)));
        if (number > 65535) {
            error(lineNumber,
                  "entry number " + std::string(rest.substr(0, digits)) + " is above 65535");
            return;
        }
        if (number == 0) {
            error(lineNumber, "entry 0 is reserved: a word that is not found leads to it");
            return;
        }
        if (title.empty()) {
            error(lineNumber, "entry " + std::to_string(number) + " has no term");
            return;
        }
        if (auto seen = numbers_.find(number); seen != numbers_.end()) {
            error(lineNumber, "entry " + std::to_string(number) + " is already defined on line " +
                                  std::to_string(seen->second));
            return;
        }
        // The number is recorded only after every check has passed.
        numbers_[number] = lineNumber;
        skipping_ = false;
        inEntry_ = true;
        current_ = {};
        current_.number = static_cast<std::uint16_t>(number);
        current_.title = title;
        current_.line = lineNumber;
        // The term itself is the first look-up word of the entry.
        addWord(lineNumber, title);
    }

    void addWords(int lineNumber, std::string_view list) {
        for (;;) {
            std::size_t comma = list.find(',');
            std::string_view word = trim(list.substr(0, comma));
            // Empty pieces, as in "a,,b" or after a trailing comma, are reported and skipped.
            if (word.empty())
                error(lineNumber, "an empty look-up word");
            else
                addWord(lineNumber, word);
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }

    void addWord(int lineNumber, std::string_view word) {
        std::optional<std::string> name = wordStreamName(word);
        if (!name) {
            error(lineNumber, "\"" + cp1252ToUtf8(word) +
                                  "\" cannot be a look-up word: it must have at most 31 "
                                  "characters and none of / \\ : !");
            return;
        }
        // Keys are normalised names, so "Executor" and "executor " are the same word; a word
        // repeated within one entry is silently dropped, and only a word already taken by another
        // entry is an error.
        auto [seen, added] = words_.try_emplace(*name, current_.number, lineNumber);
        if (added) {
            current_.words.emplace_back(word);
        } else if (seen->second.first != current_.number) {
            error(lineNumber, "look-up word \"" + *name + "\" already leads to entry " +
                                  std::to_string(seen->second.first) + " (line " +
                                  std::to_string(seen->second.second) + ")");
        }
    }

    void finishEntry() {
        if (!inEntry_) return;
        inEntry_ = false;
        // An entry without a definition is reported at its heading and not kept, though its number
        // and words stay taken.
        if (current_.definition.empty()) {
            error(current_.line, "entry " + std::to_string(current_.number) + " has no definition");
            return;
        }
        out_.entries.push_back(std::move(current_));
    }

    DictionarySource out_;
    DictionarySourceEntry current_;
    bool inEntry_ = false;
    bool skipping_ = false;
    std::map<unsigned long, int> numbers_;                       // number -> line
    std::map<std::string, std::pair<std::uint16_t, int>> words_; // name -> (number, line)
};

} // namespace

DictionarySource parseDictionarySource(std::string_view text) {
    return Parser().run(text);
}

void writeDictionary(const DictionarySource& source, LegalDictionary& dictionary) {
    for (const DictionarySourceEntry& entry : source.entries) {
        // Words are passed as written; AddWord normalises them itself.
        dictionary.AddEntry(entry.number, entry.title, entry.definition);
        for (const std::string& word : entry.words)
            dictionary.AddWord(word, entry.number);
    }
}

} // namespace lawcrate
