// What Enter does in the interview window, and how the choice is kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/interview_keys.h"
#include "app/preferences.h"
#include "platform/ini_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// After the mode, the six flags of the context are: on a control rather than a button, on the last
// control, the page ending with options, in the multi-line box, Ctrl held, and on the delete
// button.
TEST(InterviewKeys, EnterFollowsTheModeAndWhereTheFocusIs) {
    using M = EnterKeyMode;
    using A = EnterAction;
    struct Case {
        const char* what;
        EnterKeyContext context;
        EnterAction action;
    };
    // AskFirst comes only when the mode is not asked and Enter is on a control that is not the
    // last one, on a page that does not end with options. Otherwise an unasked Enter acts as usual
    // and presses Next.
    const std::vector<Case> cases = {
        {"first Enter on a control asks",
         {M::NotAsked, true, false, false, false, false, false},
         A::AskFirst},
        {"not asked on the last control",
         {M::NotAsked, true, true, false, false, false, false},
         A::PressNext},
        {"not asked when the page ends with options",
         {M::NotAsked, true, false, true, false, false, false},
         A::PressNext},
        {"not asked on a button",
         {M::NotAsked, false, false, false, false, false, false},
         A::PressNext},
        {"as Tab it moves on", {M::AsTab, true, false, false, false, false, false}, A::MoveOn},
        {"as Tab on the last control it presses Next",
         {M::AsTab, true, true, false, false, false, false},
         A::PressNext},
        {"as usual it presses Next",
         {M::AsUsual, true, false, false, false, false, false},
         A::PressNext},
        {"Ctrl+Enter in the multi-line box is a new line",
         {M::AsTab, true, false, false, true, true, false},
         A::NewLine},
        {"plain Enter in the multi-line box moves on as Tab",
         {M::AsTab, true, false, false, true, false, false},
         A::MoveOn},
        {"on the delete button it deletes",
         {M::AsUsual, false, false, false, false, false, true},
         A::PressDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EnterKeyAction(c.context), c.action);
    }
}

TEST(InterviewKeys, TheAnswerToTheQuestionIsKeptForLaterRuns) {
    // The process id keeps parallel runs from sharing a file. Removing the file first means the
    // test starts with no stored choice.
    const fs::path path =
        fs::path(::testing::TempDir()) / ("enter-keys-" + std::to_string(::getpid()) + ".ini");
    fs::remove(path);
    Preferences prefs(path.string());
    EXPECT_EQ(ReadEnterKeyMode(prefs), EnterKeyMode::NotAsked);
    // RecordEnterKeyChoice returns the mode it stored: true for AsTab, false for AsUsual. Reading
    // through a fresh Preferences on the same path shows the choice reached the file.
    EXPECT_EQ(RecordEnterKeyChoice(prefs, true), EnterKeyMode::AsTab);
    EXPECT_EQ(ReadEnterKeyMode(Preferences(path.string())), EnterKeyMode::AsTab);
    EXPECT_EQ(RecordEnterKeyChoice(prefs, false), EnterKeyMode::AsUsual);
    EXPECT_EQ(ReadEnterKeyMode(Preferences(path.string())), EnterKeyMode::AsUsual);
    // Besides the mode, the file records under kPreferencesSection that the question was asked, as
    // "1".
    EXPECT_EQ(IniFile::load(path.string())
                  .find(kPreferencesSection, "I've already been asked this question")
                  .value_or(""),
              "1");

    // The series reminder shows until it is hidden, and hiding it is kept in the file for later
    // runs.
    EXPECT_TRUE(prefs.showSeriesReminder());
    prefs.hideSeriesReminder();
    EXPECT_FALSE(Preferences(path.string()).showSeriesReminder());
    fs::remove(path);
}

} // namespace
} // namespace lawcrate
