#pragma once
// The readable source of the bundled legal dictionary, from which the build
// writes "AppData.dat". UTF-8 text, one entry after another:
//
//   # a comment
//   @ 12 Executor
//   words: executor, executrix
//   A person named in a will to carry out its instructions. Lines of the
//   definition are joined with a space.
//
// "@ NUMBER TERM" starts an entry. The number is what documents and templates
// store, so it never changes once given; 0 is refused because an unknown word
// leads to entry 0. The term is always a look-up word; an optional "words:"
// line before the definition adds more, separated by commas. Every character
// must exist in Windows-1252, the encoding of the dictionary file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

class LegalDictionary;

// Texts are Windows-1252; words are as written, not yet normalised.
struct DictionarySourceEntry {
    std::uint16_t number = 0;
    std::string title;
    std::string definition;
    std::vector<std::string> words;
    int line = 0;
};

struct DictionarySourceError {
    int line = 0;
    std::string message; // UTF-8, for the terminal
};

struct DictionarySource {
    std::vector<DictionarySourceEntry> entries;
    std::vector<DictionarySourceError> errors; // in line order; entries are unusable unless empty
};

DictionarySource parseDictionarySource(std::string_view text);

// Stores every entry and its words through a dictionary opened with create.
void writeDictionary(const DictionarySource& source, LegalDictionary& dictionary);

} // namespace lawcrate
