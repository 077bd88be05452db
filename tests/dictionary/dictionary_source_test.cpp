/*
 * Checks the dictionary source reader. parseDictionarySource turns text made of "@ NUMBER TERM"
 * headers, optional "words:" lists, definition lines and "#" comments into numbered entries, or
 * into errors tagged with the line that caused them. The first test traces a well-formed source
 * through every field. The second feeds one fault per case and expects exactly one error at a
 * known line. The third hands a parsed source to writeDictionary and reads it back through
 * LegalDictionary, so each word must reach its entry.
 */
#include "dictionary/dictionary_source.h"

#include <gtest/gtest.h>

#include "dictionary/legal_dictionary.h"

namespace lawcrate {
namespace {

// Joins every error as "line: message", one per line. It is only streamed into assertion failures,
// so an unexpected error list shows in full in the test output.
std::string allMessages(const DictionarySource& source) {
    std::string all;
    for (const auto& e : source.errors)
        all += std::to_string(e.line) + ": " + e.message + "\n";
    return all;
}

TEST(DictionarySource, ReadsEntriesWordsAndDefinitions) {
    // The source tolerates several things at once: CRLF and LF endings, a heading comment before
    // any entry, and a comment and blank line inside the first entry. It also has extra spaces
    // after "@" and around the second title, and a last line with no newline.
    const DictionarySource source = parseDictionarySource("# heading\r\n"
                                                          "\r\n"
                                                          "@ 12 Executor\r\n"
                                                          "words: executrix ,  executor\r\n"
                                                          "Carries out\r\n"
                                                          "   a will.  \r\n"
                                                          "# a note inside\r\n"
                                                          "\r\n"
                                                          "@65535   Caf\xC3\xA9 Law \n"
                                                          "Law about caf\xC3\xA9s.");
    ASSERT_TRUE(source.errors.empty()) << allMessages(source);
    ASSERT_EQ(source.entries.size(), 2u);
    const DictionarySourceEntry& a = source.entries[0];
    EXPECT_EQ(a.number, 12);
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.title, "Executor");
    // The two definition lines are trimmed and joined by one space. The "#" line after them is not
    // part of the definition.
    EXPECT_EQ(a.definition, "Carries out a will.");
    // The term comes first; repeating it under "words:" adds nothing.
    EXPECT_EQ(a.words, (std::vector<std::string>{"Executor", "executrix"}));
    const DictionarySourceEntry& b = source.entries[1];
    // 65535 is the largest number accepted; the fault cases below reject 65536.
    EXPECT_EQ(b.number, 65535);
    // The two-byte UTF-8 sequence in the source is stored as a single byte in both the title and
    // the definition.
    EXPECT_EQ(b.title, "Caf\xE9 Law"); // Windows-1252
    EXPECT_EQ(b.definition, "Law about caf\xE9s.");
}

TEST(DictionarySource, ReportsEachFaultAtItsLine) {
    const std::string good = "@ 1 Lease\nA contract to rent property.\n";
    // Each case adds one fault to an otherwise valid source and names the line its error must
    // carry. Duplicate words are compared after lowering, so "LEASE" clashes with "Lease". A
    // missing definition is reported at its entry's header, even at the end of the text. A term
    // must itself pass the look-up-word rules. An overlong number is echoed as written rather than
    // wrapped.
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"duplicate number", good + "@ 1 Rent\nMoney.\n", 3,
         "entry 1 is already defined on line 1"},
        {"duplicate word by term", good + "@ 2 LEASE\nAgain.\n", 3,
         "look-up word \"lease\" already leads to entry 1 (line 1)"},
        {"duplicate word by list", good + "@ 2 Rent\nwords: rents, lease\nMoney.\n", 4,
         "look-up word \"lease\" already leads to entry 1 (line 1)"},
        {"missing definition", "@ 1 Lease\nwords: leases\n\n@ 2 Rent\nMoney.\n", 1,
         "entry 1 has no definition"},
        {"missing definition at the end", good + "@ 2 Rent\n# only a comment\n", 3,
         "entry 2 has no definition"},
        {"character outside Windows-1252", good + "@ 2 Rent\nMoney.\nPaid \xE2\x86\x92 monthly.\n",
         5, "a character outside Windows-1252"},
        {"malformed UTF-8", good + "@ 2 Rent\nMoney.\nPaid \xFF.\n", 5,
         "a character outside Windows-1252"},
        {"slash in a word", good + "@ 2 Rent\nwords: and/or\nMoney.\n", 4,
         "\"and/or\" cannot be a look-up word: it must have at most 31 characters and none of "
         "/ \\ : !"},
        {"term too long for a word", good + "@ 2 Right of First Refusal on Leased Land\nX.\n", 3,
         "\"Right of First Refusal on Leased Land\" cannot be a look-up word: it must have at "
         "most 31 characters and none of / \\ : !"},
        {"empty word", good + "@ 2 Rent\nwords: rents,,rental\nMoney.\n", 4,
         "an empty look-up word"},
        {"words after the definition", good + "@ 2 Rent\nMoney.\nwords: rents\n", 5,
         "\"words:\" must come before the definition"},
        {"text before any entry", "A stray line.\n" + good, 1,
         "text outside an entry (an entry starts with \"@ NUMBER TERM\")"},
        {"no number", "@ Lease\nX.\n", 1, "expected an entry number after \"@\""},
        {"number run into the term", "@ 1Lease\nX.\n", 1,
         "expected a space after the entry number"},
        {"number too large", "@ 65536 Lease\nX.\n", 1, "entry number 65536 is above 65535"},
        {"very long number", "@ 99999999999999999999 Lease\nX.\n", 1,
         "entry number 99999999999999999999 is above 65535"},
        {"entry zero", "@ 0 Lease\nX.\n", 1,
         "entry 0 is reserved: a word that is not found leads to it"},
        {"no term", "@ 7\nX.\n", 1, "entry 7 has no term"},
    };
    // An ASSERT failure inside this loop ends the whole test, so later cases are not run after the
    // first wrong error count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DictionarySource source = parseDictionarySource(c.text);
        ASSERT_EQ(source.errors.size(), 1u) << allMessages(source);
        EXPECT_EQ(source.errors[0].line, c.line);
        EXPECT_EQ(source.errors[0].message, c.message);
    }
}

TEST(DictionarySource, WrittenEntriesAreFoundByEveryWord) {
    const DictionarySource source = parseDictionarySource("@ 3 Payee\n"
                                                          "words: lender, Holder\n"
                                                          "Who is to be paid.\n"
                                                          "@ 4 Maker\n"
                                                          "Who promises to pay.\n");
    ASSERT_TRUE(source.errors.empty());
    // An in-memory compound file opened with create set gives the writer both storages without
    // touching disk.
    auto file = CompoundFile::createInMemory();
    LegalDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(file->root(), true));
    writeDictionary(source, dictionary);
    // The term and both "words:" entries must all lead to entry 3, and the look-up ignores case,
    // so "LENDER" matches "lender".
    for (const auto& [word, number] : std::vector<std::pair<const char*, int>>{
             {"payee", 3}, {"LENDER", 3}, {"holder", 3}, {"Maker", 4}}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(dictionary.FindWord(word), number);
    }
    std::string title, definition;
    // ReadEntry fills title and definition through its reference parameters.
    ASSERT_TRUE(dictionary.ReadEntry(4, title, definition));
    EXPECT_EQ(title, "Maker");
    EXPECT_EQ(definition, "Who promises to pay.");
}

} // namespace
} // namespace lawcrate
