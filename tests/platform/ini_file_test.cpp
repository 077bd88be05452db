/*
 * Tests IniFile::parse on one string that packs many edge cases, and IniFile::load on real paths.
 * The parsed result is queried with find, value and hasSection. A case table records each expected
 * lookup, with std::nullopt meaning the key is absent. The load test creates a private temporary
 * folder and expects an empty result for a missing path and for a folder. It then writes a file
 * and reads it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

#include "platform/ini_file.h"

namespace lawcrate {
namespace {

TEST(IniFile, ReadsSectionsAndKeys) {
    // The text opens with a UTF-8 byte order mark and mixes CRLF and LF line ends. "Regional" must
    // still resolve as a section.
    const IniFile ini = IniFile::parse("\xEF\xBB\xBF[Regional]\r\n"
                                       "  ShortDate =  dd.MM.yyyy  \r\n"
                                       "; LongDate=commented out\r\n"
                                       "# so=is this\n"
                                       "LongDate=d. MMMM yyyy ; not a comment here\n"
                                       "DateSeparator=\".\"\n"
                                       "Quoted=\" padded \"\n"
                                       "Empty=\n"
                                       "no equals sign\n"
                                       "=no key\n"
                                       "Twice=first\n"
                                       "Twice=second\n"
                                       "\n"
                                       "  [ Document Options ]  \n"
                                       "Autosave=10\n"
                                       "[Regional]\n"
                                       "Extra=more\n"
                                       "[Unclosed\n"
                                       "Key=value");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // Section and key names match in any case. Only a line that starts with ';' or '#' is a
    // comment, so a later ';' stays in the value. Quotes are stripped with their inner spaces
    // kept. The first of two equal keys wins, a reopened section gains keys, and a header without
    // ']' still opens a section.
    const Case cases[] = {
        {"Regional", "ShortDate", "dd.MM.yyyy"},
        {"REGIONAL", "shortdate", "dd.MM.yyyy"},
        {"Regional", "LongDate", "d. MMMM yyyy ; not a comment here"},
        {"Regional", "DateSeparator", "."},
        {"Regional", "Quoted", " padded "},
        {"Regional", "Empty", ""},
        {"Regional", "Twice", "first"},
        {"Regional", "Extra", "more"},
        {"Regional", "no equals sign", std::nullopt},
        {"Regional", "", std::nullopt},
        {"Regional", "Autosave", std::nullopt},
        {"Document Options", "Autosave", "10"},
        {"Unclosed", "Key", "value"},
        {"Missing", "Key", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.find(c.section, c.key), c.value) << c.section << " / " << c.key;
    EXPECT_EQ(ini.value("Regional", "Missing", "fallback"), "fallback");
    // A stored empty value is returned as "" and not replaced by the fallback, which applies only
    // to an absent key.
    EXPECT_EQ(ini.value("Regional", "Empty", "fallback"), "");
    EXPECT_TRUE(ini.hasSection("document options"));
    EXPECT_FALSE(ini.hasSection("Missing"));
}

TEST(IniFile, KeysBeforeAnySectionAreIgnored) {
    // The key before any header is dropped. "[]" opens a section whose name is empty, and Other is
    // found under it.
    const IniFile ini = IniFile::parse("Key=value\n[]\nOther=x\n");
    EXPECT_EQ(ini.find("", "Key"), std::nullopt);
    EXPECT_EQ(ini.find("", "Other"), "x");
}

TEST(IniFile, AFileThatCannotBeReadIsEmpty) {
    std::string folder = ::testing::TempDir() + "ini-XXXXXX";
    // mkdtemp rewrites the XXXXXX in the buffer itself, hence folder.data(). The assertion stops
    // the test if no folder was made.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/lawcrate.ini";

    EXPECT_FALSE(IniFile::load(path).hasSection("Regional")) << "missing";
    // Loading a directory path must give an empty IniFile just as a missing file does.
    EXPECT_FALSE(IniFile::load(folder).hasSection("Regional")) << "a folder";

    // The temporary stream is closed at the end of this statement, so the load on the next line
    // sees the whole file.
    std::ofstream(path, std::ios::binary) << "[Regional]\nShortDate=d/M/yy\n";
    EXPECT_EQ(IniFile::load(path).find("Regional", "ShortDate"), "d/M/yy");

    // The file is removed first because rmdir only removes an empty directory.
    std::remove(path.c_str());
    ::rmdir(folder.c_str());
}

} // namespace
} // namespace lawcrate
