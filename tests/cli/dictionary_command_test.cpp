/*
 * Checks the dictionary command against a data file built by the test itself, holding one entry,
 * number 12, that can be reached by its number and by one word. A table of command lines then pins
 * each one's exit code and exact output and error text.
 */
#include "cli/dictionary_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "dictionary/legal_dictionary.h"

namespace lawcrate {
namespace {

TEST(DictionaryCommand, LooksUpByNumberOrWord) {
    const std::string path = ::testing::TempDir() + "dictionary_command_test.dat";
    {
        // The inner block closes the file after commit, before the command opens it by path.
        auto file = CompoundFile::create(path);
        LegalDictionary dictionary;
        ASSERT_TRUE(dictionary.Open(file->root(), true));
        // The title and text hold the single byte \xE9, and shown expects it back as the pair
        // \xC3\xA9. So the command converts what it prints and, as the first case shows, what it
        // is given.
        dictionary.AddEntry(12, "Caf\xE9 Law", "Rules for caf\xE9s.");
        dictionary.AddWord("caf\xE9 law", 12);
        file->commit();
    }
    const std::string shown = "Caf\xC3\xA9 Law\nRules for caf\xC3\xA9s.\n";
    // Upper case with padding spaces is still found, and leading zeros are read as 12. 65548 is
    // 65536 + 12 and 4294967308 is 2^32 + 12, so cutting either to 16 bits would reach entry 12;
    // both must be refused.
    const struct {
        std::vector<std::string> args;
        int result;
        std::string out, err;
    } cases[] = {
        {{path, "  CAF\xC3\x89 LAW "}, 0, shown, ""}, // UTF-8 from the terminal
        {{path, "12"}, 0, shown, ""},
        {{path, "0000000000012"}, 0, shown, ""},
        // Numbers beyond 16 bits name no entry, though their low bits would.
        {{path, "65548"}, 1, "", "no entry 65548: entries are numbered 0 to 65535\n"},
        {{path, "4294967308"}, 1, "", "no entry 4294967308: entries are numbered 0 to 65535\n"},
        {{path, "99999999999999999999999"},
         1,
         "",
         "no entry 99999999999999999999999: entries are numbered 0 to 65535\n"},
        {{path, "13"},
         1,
         "",
         "Error finding dictionary link.\nMake sure the file appdata.dat is in the executable "
         "directory.\n"},
        {{path, "tea law"}, 1, "", "Error finding dictionary link :\n\r\n\rtea law\n"},
        {{path}, 2, "", "usage: lawcrate-cli dictionary FILE.dat WORD|NUMBER\n"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the last argument, which is the word or number looked up.
        SCOPED_TRACE(c.args.back());
        std::ostringstream out, err;
        EXPECT_EQ(runDictionary(c.args, out, err), c.result);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace lawcrate
