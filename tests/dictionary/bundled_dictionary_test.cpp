// The dictionary the build wrote from data/legal-dictionary/entries.txt.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "dictionary/dictionary_source.h"
#include "dictionary/legal_dictionary.h"
#include "support/bundled_templates.h"
#include "support/olefile.h"

namespace lawcrate {
namespace {

// Lookups ignore case and surrounding spaces, and a variant word (executrix) resolves to another
// entry's title.
TEST(BundledDictionary, ResolvesTermsFromDocuments) {
    auto file = CompoundFile::open(LAWCRATE_DICTIONARY_FILE, CompoundFile::Mode::ReadShared);
    LegalDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(file->root(), false));
    const struct {
        const char* term;
        const char* title;
    } cases[] = {
        {"Executor", "Executor"},
        {"  executrix ", "Executor"},
        {"Durable Power of Attorney", "Durable Power of Attorney"},
        {"attorney in fact", "Attorney-in-Fact"},
        {"SECURITY DEPOSIT", "Security Deposit"},
        {"promissory note", "Promissory Note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        std::string title, definition;
        // FindWord's number is fed straight to ReadEntry, so a wrong number fails here or reads
        // the wrong title.
        ASSERT_TRUE(dictionary.ReadEntry(dictionary.FindWord(c.term), title, definition));
        EXPECT_EQ(title, c.title);
        EXPECT_FALSE(definition.empty());
    }
    std::string title, definition;
    // Entry 0 must not read as an entry, so a lookup that lands on 0 yields no title or
    // definition.
    EXPECT_FALSE(dictionary.ReadEntry(0, title, definition)) << "unknown words would find it";
}

TEST(BundledDictionary, EveryWordOfTheSourceLeadsToItsEntry) {
    const DictionarySource& source = testing::bundledDictionary();
    // The streamed message is built only when the assertion fails, so front() runs only when
    // errors is non-empty.
    ASSERT_TRUE(source.errors.empty())
        << source.errors.front().line << ": " << source.errors.front().message;
    auto file = CompoundFile::open(LAWCRATE_DICTIONARY_FILE, CompoundFile::Mode::ReadShared);
    LegalDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(file->root(), false));
    // Every source entry must read back with the same title and definition, and every one of its
    // words must lead to its number.
    for (const DictionarySourceEntry& entry : source.entries) {
        std::string title, definition;
        ASSERT_TRUE(dictionary.ReadEntry(entry.number, title, definition)) << entry.number;
        EXPECT_EQ(title, entry.title);
        EXPECT_EQ(definition, entry.definition);
        for (const std::string& word : entry.words)
            EXPECT_EQ(dictionary.FindWord(word), entry.number) << word;
    }
}

TEST(BundledDictionary, OlefileSeesBothStorages) {
    // olefile serves as a second, outside reader of the compound file; the test is skipped when
    // the system Python lacks it.
    if (!testing::OlefileAvailable()) GTEST_SKIP() << "/usr/bin/python3 has no olefile";
    // The script prints the sorted top-level storages joined by "|", the number of streams under
    // "Legal Dictionary", and the hex bytes of the "executor" stream in "Word Index".
    const std::string command =
        "/usr/bin/python3 -c 'import sys, olefile\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "top = sorted(e[0] for e in ole.listdir(streams=False, storages=True) if len(e) == 1)\n"
        "print(\"|\".join(top))\n"
        "print(len([e for e in ole.listdir() if e[0] == \"Legal Dictionary\"]))\n"
        "print(ole.openstream([\"Word Index\", "
        "\"executor\"]).read().hex())' " LAWCRATE_DICTIONARY_FILE;
    int status = -1;
    const std::string output = testing::RunAndCapture(command, &status);
    ASSERT_EQ(status, 0) << output;
    const std::size_t entries = testing::bundledDictionary().entries.size();
    // The second line must equal the number of source entries, which means one stream per entry;
    // the bytes of the executor stream are fixed exactly.
    EXPECT_EQ(output, "Legal Dictionary|Word Index\n" + std::to_string(entries) + "\n0200\n");
}

} // namespace
} // namespace lawcrate
