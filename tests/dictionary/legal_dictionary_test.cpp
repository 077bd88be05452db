/*
 * Tests LegalDictionary, which keeps one stream per entry, named by its number, in one storage,
 * and one stream per look-up word in another. It also tests wordStreamName and the
 * ShowDictionaryEntry and ShowDictionaryTerm helpers, which report failures to a notifier. The
 * DictionaryTest fixture writes a small dictionary with the real writer, turns the file into bytes
 * and reopens it without create, so look-ups read what a file would hold. Subclasses add content
 * through customise before that reopen. Later tests overwrite single streams, require both
 * storages for Open, and require a dictionary opened for writing before anything is added.
 */
#include "dictionary/legal_dictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "store/archive.h"
#include "support/recording_notifier.h"

namespace lawcrate {
namespace {

using testing::RecordingNotifier;

// The exact text shown when an entry cannot be shown. It is compared byte for byte with what the
// notifier records.
const char* const kEntryMessage = "Error finding dictionary link.\nMake sure the file appdata.dat "
                                  "is in the executable directory.";
// The start of the message for a term that leads nowhere. The tests append the term exactly as the
// caller passed it, untrimmed.
const char* const kTermMessage = "Error finding dictionary link :\n\r\n\r";

// Collects every title and definition that a Show call hands to its callback, in call order.
struct Shown {
    std::vector<std::pair<std::string, std::string>> entries;
    // The lambda captures this, so the Shown must outlive every call that uses the callback. Each
    // use here stays within one test.
    ShowDefinition callback() {
        return [this](const std::string& t, const std::string& d) { entries.emplace_back(t, d); };
    }
};

// Builds an entry stream's bytes as two Archive strings, title then definition. The class registry
// is empty because no objects are written.
Bytes entryBytes(const std::string& title, const std::string& definition) {
    ClassRegistry none;
    Archive ar(none);
    ar.writeString(title);
    ar.writeString(definition);
    return ar.bytes();
}

// A dictionary written by our own writer and read back from its bytes, so
// that the look-ups go through what a file really holds.
class DictionaryTest : public ::testing::Test {
  protected:
    // Entry 12 is reachable by two words, and entry 40000 by one upper-case word. 40000 does not
    // fit a signed 16-bit value, so its look-ups cover the upper half of the range.
    void SetUp() override {
        auto file = CompoundFile::createInMemory();
        LegalDictionary writer;
        ASSERT_TRUE(writer.Open(file->root(), true));
        writer.AddEntry(12, "Executor", "Carries out a will.");
        writer.AddWord("Executor", 12);
        writer.AddWord("executrix", 12);
        writer.AddEntry(40000, "\xC9mancipation", "Freed from a parent's control.");
        writer.AddWord("\xC9MANCIPATION", 40000);
        // customise runs before the bytes are taken, so anything a subclass writes is part of the
        // reopened file.
        customise(*file, writer);
        reopen(file->toBytes());
    }

    virtual void customise(CompoundFile&, LegalDictionary&) {}

    // Close comes first so the dictionary drops the storages of the file being replaced. file_
    // then keeps the new file alive while the dictionary reads from it.
    void reopen(const Bytes& bytes) {
        dictionary.Close();
        file_ = CompoundFile::fromBytes(bytes);
        // Opening without create means both storages must already exist in the bytes.
        ASSERT_TRUE(dictionary.Open(file_->root(), false));
    }

    // Gives tests direct access to a storage of the reopened file, so they can overwrite streams
    // under the open dictionary.
    CompoundStorage& storage(const char* name) { return *file_->root().openStorage(name); }

    LegalDictionary dictionary;
    RecordingNotifier notifier;
    Shown shown;

  private:
    std::unique_ptr<CompoundFile> file_;
};

// Look-ups trim surrounding spaces, tabs, CR and LF and lower the rest, but inner spaces or a
// plural do not match. Blank terms and terms that cannot name a stream give 0, the not-found
// value. The last term has 31 characters, a legal length with no stream.
TEST_F(DictionaryTest, TermsFindTheirTrimmedLowerCaseWord) {
    const struct {
        const char* term;
        std::uint16_t number;
    } cases[] = {
        {"executor", 12},
        {"  Executor  ", 12},
        {"\tEXECUTOR\r\n", 12},
        {"ExecutriX", 12},
        {"\xC9mancipation", 40000}, // Windows-1252 capitals are lowered too
        {" \xE9MANCIPATION ", 40000},
        {"executors", 0},
        {"exec utor", 0},
        {"", 0},
        {"   ", 0},
        {"executor/12", 0}, // cannot be a stream name at all
        {"executor executor executor exec", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(dictionary.FindWord(c.term), c.number);
    }
}

TEST(WordStreamName, LowersWindows1252LettersAndKeepsTheRest) {
    const struct {
        const char* word;
        const char* name; // UTF-8
    } cases[] = {
        {"  Power of Attorney\t", "power of attorney"},
        {"\x8A\x8C\x8E\x9F", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF"}, // Š Œ Ž Ÿ -> š œ ž ÿ
        {"\xC0\xDE\xD7\xDF",
         "\xC3\xA0\xC3\xBE\xC3\x97\xC3\x9F"}, // À Þ stay letters; × and ß do not change
        {"Attorney-in-Fact", "attorney-in-fact"},
        {"1234567890123456789012345678901", "1234567890123456789012345678901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // The result is empty when the word cannot be a stream name, so it is asserted before
        // being dereferenced.
        auto name = wordStreamName(c.word);
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, c.name);
    }
}

TEST_F(DictionaryTest, EntryLinksUseTheLow16BitsOfTheirId) {
    // Only the low 16 bits pick the entry: 0x10000 + 12 and 0xFFFF0000 + 12 both reduce to 12, so
    // all three ids show entry 12.
    for (std::uint32_t id : {12u, 0x10000u + 12, 0xFFFF0000u + 12}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ShowDictionaryEntry(dictionary, notifier, id, shown.callback()));
    }
    EXPECT_TRUE(ShowDictionaryEntry(dictionary, notifier, 40000, shown.callback()));
    // Three shows of entry 12 and one of entry 40000 make four entries, in call order.
    ASSERT_EQ(shown.entries.size(), 4u);
    EXPECT_EQ(shown.entries[2],
              std::make_pair(std::string("Executor"), std::string("Carries out a will.")));
    EXPECT_EQ(shown.entries[3].first, "\xC9mancipation");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(DictionaryTest, TermLinksShowTheirEntry) {
    // The term is trimmed and lowered to "executrix", whose word stream leads to entry 12.
    EXPECT_TRUE(ShowDictionaryTerm(dictionary, notifier, " EXECUTRIX ", shown.callback()));
    ASSERT_EQ(shown.entries.size(), 1u);
    EXPECT_EQ(shown.entries[0].first, "Executor");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(DictionaryTest, MissingEntriesAndWordsTellTheUser) {
    EXPECT_FALSE(ShowDictionaryEntry(dictionary, notifier, 13, shown.callback()));
    // 0x10000 reduces to entry 0, which this dictionary lacks, so it fails like entry 13 does.
    EXPECT_FALSE(ShowDictionaryEntry(dictionary, notifier, 0x10000, shown.callback()));
    EXPECT_FALSE(ShowDictionaryTerm(dictionary, notifier, "  Usufruct ", shown.callback()));
    EXPECT_TRUE(shown.entries.empty());
    // The term message carries the caller's text with its spaces, not the trimmed word.
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{kEntryMessage, kEntryMessage,
                                        std::string(kTermMessage) + "  Usufruct "}));
}

// A word that is not found gives 0, so entry 0 is what it reaches; a word
// stream holding 0 leads there as well.
class DictionaryWithEntryZero : public DictionaryTest {
    // Adds entry 0 and a word leading to it before the fixture reopens the file.
    void customise(CompoundFile&, LegalDictionary& writer) override {
        writer.AddEntry(0, "Zero", "Entry zero.");
        writer.AddWord("nought", 0);
    }
};

TEST_F(DictionaryWithEntryZero, EntryZeroIsLookedUpLikeAnyOther) {
    EXPECT_TRUE(ShowDictionaryEntry(dictionary, notifier, 0, shown.callback()));
    // 0x30000 reduces to entry 0 as well.
    EXPECT_TRUE(ShowDictionaryEntry(dictionary, notifier, 0x30000, shown.callback()));
    EXPECT_TRUE(ShowDictionaryTerm(dictionary, notifier, "Nought", shown.callback()));
    // An unknown word gives 0, which here names a real entry, so the show succeeds.
    EXPECT_TRUE(ShowDictionaryTerm(dictionary, notifier, "no such word", shown.callback()));
    ASSERT_EQ(shown.entries.size(), 4u);
    for (const auto& e : shown.entries)
        EXPECT_EQ(e.first, "Zero");
    EXPECT_TRUE(notifier.messages.empty());
}

// Each case overwrites entry 12's stream and the "executor" word stream, then reads both back
// through the open dictionary.
TEST_F(DictionaryTest, DamagedStreamsFailWithTheUsersMessage) {
    const Bytes good = entryBytes("Executor", "Carries out a will.");
    // One byte past the definition must make the entry unreadable.
    Bytes tooLong = good;
    tooLong.push_back(0);
    const Bytes truncated(good.begin(), good.end() - 1);
    const Bytes titleOnly = entryBytes("Executor", "");
    // titleOnly ends with an empty definition, and dropping its last byte leaves no complete
    // second string.
    const Bytes oneString(titleOnly.begin(), titleOnly.end() - 1);
    const struct {
        const char* what;
        Bytes entry;
        Bytes word;
    } cases[] = {
        {"empty entry", {}, {12, 0}},
        {"entry without its definition", oneString, {12, 0}},
        {"truncated definition", truncated, {12, 0}},
        {"bytes after the definition", tooLong, {12, 0}},
        {"length beyond the stream", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {12, 0}},
        {"empty word", good, {}},
        {"one-byte word", good, {12}},
        {"three-byte word", good, {12, 0, 0}},
        {"word leading to a missing entry", good, {13, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // replace changes the stream's content, which the open dictionary sees on its next read.
        storage(kLegalDictionaryStorage).createStream("12").replace(c.entry);
        storage(kWordIndexStorage).createStream("executor").replace(c.word);
        notifier.messages.clear();

        // Only the intact bytes make entry 12 readable. The word cases keep those bytes, so their
        // entry still shows while their term fails.
        bool entryReadable = c.entry == good;
        EXPECT_EQ(ShowDictionaryEntry(dictionary, notifier, 12, shown.callback()), entryReadable);
        // Every case damages either the entry or the word, so the term never shows. A good word
        // leads to a bad entry, and each bad word, including one pointing at entry 13, reaches no
        // entry.
        EXPECT_FALSE(ShowDictionaryTerm(dictionary, notifier, "Executor", shown.callback()));
        std::vector<std::string> expected;
        if (!entryReadable) expected.push_back(kEntryMessage);
        expected.push_back(std::string(kTermMessage) + "Executor");
        EXPECT_EQ(notifier.messages, expected);

        // A failed read must leave both out-parameters as they were, checked against these
        // starting values.
        std::string title = "kept", definition = "kept";
        if (!entryReadable) {
            EXPECT_FALSE(dictionary.ReadEntry(12, title, definition));
            EXPECT_EQ(title, "kept");
            EXPECT_EQ(definition, "kept");
        }
    }
}

// A dictionary never opened finds nothing: look-ups give 0, and the Show helpers still report to
// the notifier even with an empty callback.
TEST(LegalDictionary, NothingIsFoundWhenNotOpen) {
    LegalDictionary dictionary;
    RecordingNotifier notifier;
    std::string title, definition;
    EXPECT_FALSE(dictionary.ReadEntry(1, title, definition));
    EXPECT_EQ(dictionary.FindWord("executor"), 0);
    EXPECT_FALSE(ShowDictionaryEntry(dictionary, notifier, 1, {}));
    EXPECT_FALSE(ShowDictionaryTerm(dictionary, notifier, "executor", {}));
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{kEntryMessage, std::string(kTermMessage) + "executor"}));
}

// Opening without create fails unless both named storages exist as storages. A stream under the
// Word Index name does not count, and a failed Open leaves the dictionary closed.
TEST(LegalDictionary, OpenNeedsBothStorages) {
    const struct {
        const char* what;
        bool entries, words, wordsAsStream;
    } cases[] = {
        {"neither", false, false, false},
        {"only Legal Dictionary", true, false, false},
        {"only Word Index", false, true, false},
        {"Word Index is a stream", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = CompoundFile::createInMemory();
        if (c.entries) file->root().createStorage(kLegalDictionaryStorage);
        if (c.words) file->root().createStorage(kWordIndexStorage);
        if (c.wordsAsStream) file->root().createStream(kWordIndexStorage);
        LegalDictionary dictionary;
        EXPECT_FALSE(dictionary.Open(file->root(), false));
        EXPECT_FALSE(dictionary.IsOpen());
        EXPECT_EQ(dictionary.FindWord("anything"), 0);
    }
}

TEST(LegalDictionary, OpenWithCreateMakesBothStorages) {
    auto file = CompoundFile::createInMemory();
    LegalDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(file->root(), true));
    EXPECT_NE(file->root().openStorage("Legal Dictionary"), nullptr);
    EXPECT_NE(file->root().openStorage("Word Index"), nullptr);
}

// Adding needs a dictionary opened with create. Reopening the same root without create makes
// writes throw again.
TEST(LegalDictionary, WritersNeedADictionaryOpenedForWriting) {
    auto file = CompoundFile::createInMemory();
    LegalDictionary dictionary;
    EXPECT_THROW(dictionary.AddEntry(1, "a", "b"), std::logic_error);
    ASSERT_TRUE(dictionary.Open(file->root(), true));
    ASSERT_TRUE(dictionary.Open(file->root(), false));
    EXPECT_THROW(dictionary.AddEntry(1, "a", "b"), std::logic_error);
    EXPECT_THROW(dictionary.AddWord("a", 1), std::logic_error);
}

TEST(LegalDictionary, WriterRefusesWordsThatCannotBeStreamNames) {
    auto file = CompoundFile::createInMemory();
    LegalDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(file->root(), true));
    // Rejected here are words that are empty or blank after trimming, words holding one of the
    // four forbidden characters, a 32-character word, and words with bytes the writer refuses.
    for (const char* word : {"", "  \t ", "and/or", "a\\b", "re: lease", "wow!",
                             "12345678901234567890123456789012", "tab\x01word", "\x81"}) {
        SCOPED_TRACE(word);
        EXPECT_THROW(dictionary.AddWord(word, 1), std::invalid_argument);
        EXPECT_EQ(dictionary.FindWord(word), 0);
    }
    // A rejected word must leave no stream behind in the word storage.
    EXPECT_TRUE(file->root().openStorage(kWordIndexStorage)->children().empty());
    // The longest usable word, with spaces around it that do not count.
    dictionary.AddWord(" 1234567890123456789012345678901 ", 7);
    EXPECT_EQ(dictionary.FindWord("1234567890123456789012345678901"), 7);
}

} // namespace
} // namespace lawcrate
