/*
 * Tests WithIniValues, which takes INI text, a section name and key/value pairs and returns the
 * text with only those values set. Each case fixes the exact output text. The output is then
 * parsed with IniFile, and every value must read back. Newlines in expected values are turned into
 * spaces first, matching how the writer flattens them.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/ini_writer.h"

namespace lawcrate {
namespace {

TEST(IniWriter, ChangesOnlyTheValuesItIsGiven) {
    // Cases cover several behaviours. A rewritten key takes its spelling from the call and drops
    // the file's spaces. A missing key goes after the section's last key, before the blank line.
    // Only the first occurrence is changed. A missing section is appended after a blank line, and
    // CRLF files stay CRLF. A value with newlines cannot open a section, and a value with outer
    // spaces is quoted.
    const struct {
        const char* name;
        const char* before;
        std::vector<std::pair<std::string, std::string>> values;
        const char* after;
    } cases[] = {
        {"an empty file", "", {{"AutoSave", "1"}}, "[Application Preferences]\nAutoSave=1\n"},
        {"a key rewritten in place, its case kept from the call",
         "; mine\n[application preferences]\n autosave = 0 \nEnterAsTab=1\n",
         {{"AutoSave", "1"}},
         "; mine\n[application preferences]\nAutoSave=1\nEnterAsTab=1\n"},
        {"a missing key after the section's last key, before the next section",
         "[Application Preferences]\nEnterAsTab=1\n\n[Toolbars]\nLarge=1\n",
         {{"AutoSave", "1"}},
         "[Application Preferences]\nEnterAsTab=1\nAutoSave=1\n\n[Toolbars]\nLarge=1\n"},
        {"the first of two equal keys is the one that counts",
         "[Application Preferences]\nAutoSave=0\n[Other]\n[Application Preferences]\nAutoSave=5\n",
         {{"AutoSave", "1"}},
         "[Application Preferences]\nAutoSave=1\n[Other]\n[Application Preferences]\nAutoSave=5\n"},
        {"a missing section at the end after a blank line",
         "[Toolbars]\nLarge=1",
         {{"AutoSave", "1"}, {"EnterAsTab", "0"}},
         "[Toolbars]\nLarge=1\n\n[Application Preferences]\nAutoSave=1\nEnterAsTab=0\n"},
        {"a key of another section with the same name stays",
         "[Toolbars]\nAutoSave=7\n",
         {{"AutoSave", "1"}},
         "[Toolbars]\nAutoSave=7\n\n[Application Preferences]\nAutoSave=1\n"},
        {"Windows line ends stay Windows line ends",
         "[Application Preferences]\r\nA=1\r\n",
         {{"B", "2"}},
         "[Application Preferences]\r\nA=1\r\nB=2\r\n"},
        {"a line break in a value cannot start a line of its own",
         "",
         {{"Authors Name", "Ann\n[Evil]\nX=1"}},
         "[Application Preferences]\nAuthors Name=Ann [Evil] X=1\n"},
        {"outer spaces are kept in quotes",
         "",
         {{"Name", " Ann "}},
         "[Application Preferences]\nName=\" Ann \"\n"},
    };
    for (const auto& c : cases) {
        // Labels every failure in this iteration with the case name, including the read-back
        // checks below.
        SCOPED_TRACE(c.name);
        const std::string after = WithIniValues(c.before, "Application Preferences", c.values);
        EXPECT_EQ(after, c.after);
        // What was written reads back.
        const IniFile ini = IniFile::parse(after);
        for (const auto& [key, value] : c.values) {
            std::string expected = value;
            // Mirrors the writer's flattening, so "Ann\n[Evil]\nX=1" is expected to read back as
            // "Ann [Evil] X=1" under the same key.
            for (char& ch : expected)
                if (ch == '\n') ch = ' ';
            EXPECT_EQ(ini.value("Application Preferences", key), expected) << key;
        }
    }
}

} // namespace
} // namespace lawcrate
