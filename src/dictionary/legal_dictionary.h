#pragma once
// The legal dictionary: "AppData.dat", a compound file with a storage
// "Legal Dictionary" (one stream per entry, named by its decimal number,
// holding the term and its definition as two archive strings) and a storage
// "Word Index" (one stream per look-up word, named by the trimmed, lower-case
// word, holding the entry number as one WORD).
//
// Document text refers to an entry by number; question texts and formatted
// panes refer to it by the term's own words.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/compound_file.h"
#include "platform/notifier.h"

namespace lawcrate {

inline constexpr const char* kLegalDictionaryStorage = "Legal Dictionary";
inline constexpr const char* kWordIndexStorage = "Word Index";
inline constexpr const char* kLegalDictionaryFile = "AppData.dat";

inline constexpr const char* kDictionaryInitError = "Error initializing dictionary.";
inline constexpr const char* kDictionaryEntryError =
    "Error finding dictionary link.\nMake sure the file appdata.dat is in the executable "
    "directory.";
inline constexpr const char* kDictionaryTermError = "Error finding dictionary link :\n\r\n\r";

// The Word Index stream name (UTF-8) of a Windows-1252 look-up word: white
// space trimmed at both ends, letters lower-cased. Empty when the word cannot
// be a stream name (nothing left, longer than 31 characters, a control
// character, a byte Windows-1252 leaves undefined, or one of / \ : !).
std::optional<std::string> wordStreamName(std::string_view word);

class LegalDictionary {
  public:
    // Keeps root (which must outlive the dictionary or a Close()) and opens
    // "Legal Dictionary", then "Word Index". With create, either is created
    // when absent and the writers below may be used. False, and nothing
    // open, when either storage is missing.
    bool Open(CompoundStorage& root, bool create);
    void Close();
    bool IsOpen() const { return entries_ != nullptr; }

    // The term and definition of an entry (Windows-1252). False when the
    // dictionary is not open, the entry is missing or its stream is damaged;
    // title and definition are then left as they were. Never throws.
    bool ReadEntry(std::uint32_t number, std::string& title, std::string& definition) const;

    // The entry number of a Windows-1252 look-up word, or 0 when there is none.
    // Never throws.
    std::uint16_t FindWord(std::string_view word) const;

    // Writers for building the file; they need a dictionary opened with
    // create. AddEntry and AddWord replace what was stored under the same
    // number or word. AddWord throws std::invalid_argument for a word that
    // cannot be a stream name; both throw std::logic_error when the
    // dictionary was not opened for writing.
    void AddEntry(std::uint16_t number, const std::string& title, const std::string& definition);
    void AddWord(std::string_view word, std::uint16_t number);

  private:
    void requireWritable() const;

    CompoundStorage* root_ = nullptr;
    CompoundStorage* entries_ = nullptr;
    CompoundStorage* words_ = nullptr;
    bool writable_ = false;
};

// What the desktop program does with an entry found: the definition pop-up.
using ShowDefinition = std::function<void(const std::string& title, const std::string& definition)>;

// A dictionary link in document text: the low 16 bits of id are the entry
// number. On success hands the entry to show and returns true; otherwise
// tells the user the file may be missing.
bool ShowDictionaryEntry(const LegalDictionary& dictionary, Notifier& notifier, std::uint32_t id,
                         const ShowDefinition& show);

// A dictionary link in a question text or a formatted pane: the term's own
// words. On failure tells the user which term was not found.
bool ShowDictionaryTerm(const LegalDictionary& dictionary, Notifier& notifier,
                        std::string_view term, const ShowDefinition& show);

} // namespace lawcrate
