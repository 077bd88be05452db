/*
 * Stores and looks up the legal dictionary in a compound file. Look-up words are normalised into
 * stream names. Entries are archive-coded streams in one storage, and word-to-number links are
 * one-WORD streams in another. The readers turn every failure into false or 0 while the writers
 * throw, and the two Show functions tell the user through the notifier when a look-up fails.
 */
#include "dictionary/legal_dictionary.h"

#include <stdexcept>

#include "platform/encoding.h"
#include "store/archive.h"

namespace lawcrate {

namespace {

// The longest name a compound-file directory entry holds, in UTF-16 units;
// every Windows-1252 character is one unit.
constexpr std::size_t kMaxNameLength = 31;

// Space and the control characters from tab through carriage return.
bool isSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Upper-case ASCII and the accented upper-case letters in the 0xC0 range lie 0x20 below their
// lower-case forms; three letters lie 0x10 below and one is mapped on its own. Every other byte
// comes back unchanged.
unsigned char lowerCp1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20; // À..Þ except ×
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return c + 0x10;
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

bool usableInName(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c == '/' || c == '\\' || c == ':' || c == '!') return false;
    // Undefined in Windows-1252: they would not come back from UTF-8 as themselves.
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// Nothing in the dictionary's streams is an object.
const ClassRegistry& noClasses() {
    static const ClassRegistry none;
    return none;
}

} // namespace

std::optional<std::string> wordStreamName(std::string_view word) {
    while (!word.empty() && isSpace(static_cast<unsigned char>(word.back())))
        word.remove_suffix(1);
    while (!word.empty() && isSpace(static_cast<unsigned char>(word.front())))
        word.remove_prefix(1);
    // The length is checked in bytes, which equals characters in Windows-1252: " Executor " trims
    // to 8 bytes and becomes "executor".
    if (word.empty() || word.size() > kMaxNameLength) return std::nullopt;
    std::string lower;
    lower.reserve(word.size());
    for (char ch : word) {
        auto c = static_cast<unsigned char>(ch);
        if (!usableInName(c)) return std::nullopt;
        lower += static_cast<char>(lowerCp1252(c));
    }
    return cp1252ToUtf8(lower);
}

bool LegalDictionary::Open(CompoundStorage& root, bool create) {
    // Closed first so that a failed Open leaves nothing open rather than the earlier storages.
    Close();
    CompoundStorage* entries = root.openStorage(kLegalDictionaryStorage);
    if (!entries && create) entries = &root.createStorage(kLegalDictionaryStorage);
    if (!entries) return false;
    CompoundStorage* words = root.openStorage(kWordIndexStorage);
    if (!words && create) words = &root.createStorage(kWordIndexStorage);
    if (!words) return false;
    // Members are set only once both storages have been found or created.
    root_ = &root;
    entries_ = entries;
    words_ = words;
    writable_ = create;
    return true;
}

void LegalDictionary::Close() {
    root_ = nullptr;
    entries_ = nullptr;
    words_ = nullptr;
    writable_ = false;
}

bool LegalDictionary::ReadEntry(std::uint32_t number, std::string& title,
                                std::string& definition) const {
    if (!entries_) return false;
    try {
        // An entry's stream is named by the decimal text of its number: entry 12 is the stream
        // "12".
        const CompoundStream* stream = entries_->openStream(std::to_string(number));
        if (!stream) return false;
        Archive ar(stream->data(), noClasses());
        std::string t = ar.readString();
        std::string d = ar.readString();
        // Bytes after the definition mean the stream is not what we wrote.
        if (ar.remaining() != 0) return false;
        // The outputs are assigned only after the whole stream has been read, so any failure
        // leaves them untouched.
        title = std::move(t);
        definition = std::move(d);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::uint16_t LegalDictionary::FindWord(std::string_view word) const {
    if (!words_) return 0;
    try {
        std::optional<std::string> name = wordStreamName(word);
        if (!name) return 0;
        const CompoundStream* stream = words_->openStream(*name);
        // A word stream holds exactly one WORD; any other size counts as not found.
        if (!stream || stream->data().size() != 2) return 0;
        Archive ar(stream->data(), noClasses());
        return ar.readWord();
    } catch (const std::exception&) {
        return 0;
    }
}

void LegalDictionary::requireWritable() const {
    if (!writable_) throw std::logic_error("the legal dictionary is not open for writing");
}

void LegalDictionary::AddEntry(std::uint16_t number, const std::string& title,
                               const std::string& definition) {
    requireWritable();
    Archive ar(noClasses());
    ar.writeString(title);
    ar.writeString(definition);
    // Storing under a number that already exists replaces its content.
    entries_->createStream(std::to_string(number)).replace(ar.bytes());
}

void LegalDictionary::AddWord(std::string_view word, std::uint16_t number) {
    requireWritable();
    std::optional<std::string> name = wordStreamName(word);
    if (!name)
        throw std::invalid_argument(
            "\"" + cp1252ToUtf8(word) +
            "\" cannot be a look-up word: it must have 1 to 31 characters, no control "
            "characters and none of / \\ : !");
    Archive ar(noClasses());
    // The stream holds only the entry number, the two bytes FindWord expects.
    ar.writeWord(number);
    words_->createStream(*name).replace(ar.bytes());
}

bool ShowDictionaryEntry(const LegalDictionary& dictionary, Notifier& notifier, std::uint32_t id,
                         const ShowDefinition& show) {
    std::string title, definition;
    // Only the low 16 bits name the entry: id 0x0001000C reads entry 12.
    if (!dictionary.ReadEntry(id & 0xFFFF, title, definition)) {
        notifier.notify(kDictionaryEntryError, "", NotifyButtons::Ok);
        return false;
    }
    if (show) show(title, definition);
    return true;
}

bool ShowDictionaryTerm(const LegalDictionary& dictionary, Notifier& notifier,
                        std::string_view term, const ShowDefinition& show) {
    // An unknown word gives 0 and so reaches entry 0 when there is one; the
    // bundled dictionary leaves 0 unused.
    std::string title, definition;
    if (!dictionary.ReadEntry(dictionary.FindWord(term), title, definition)) {
        // The term is appended to the error text so the user sees which word was not found.
        notifier.notify(kDictionaryTermError + std::string(term), "", NotifyButtons::Ok);
        return false;
    }
    if (show) show(title, definition);
    return true;
}

} // namespace lawcrate
