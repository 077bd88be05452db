/*
 * Checks which frame commands each application mode enables and what its menus offer. enabledIn
 * runs IsCommandEnabled over AllCommands for one FrameContext, built as {mode, selection, undo,
 * clipboard}, and collects the commands that pass. Each test compares that set with the one
 * expected. Cut, Copy, Paste and Undo also depend on the three flags. Every command a mode enables
 * must sit in the menus MenusFor builds, with a caption, and Send is offered only when MenusFor is
 * told a mail program exists.
 */
#include <gtest/gtest.h>
#include <set>

#include "app/frame_commands.h"

namespace lawcrate {
namespace {

using C = Command;
using Mode = ApplicationMode;

// A set makes the comparison ignore the order in which AllCommands lists the commands.
std::set<Command> enabledIn(const FrameContext& context) {
    std::set<Command> out;
    for (Command c : AllCommands())
        if (IsCommandEnabled(c, context)) out.insert(c);
    return out;
}

TEST(FrameCommands, EachModeEnablesItsOwnCommands) {
    // The commands that stay enabled even on the main screen, with no document open.
    const std::set<Command> always{C::New,         C::Open,    C::Exit, C::DocumentAdvisor,
                                   C::Preferences, C::Toolbars};
    const std::set<Command> anyDocument{C::Save,
                                        C::SaveAs,
                                        C::ReturnToMainScreen,
                                        C::Print,
                                        C::Export,
                                        C::ZoomIn,
                                        C::ZoomOut,
                                        C::DocumentInformation,
                                        C::PrintPreview,
                                        C::SaveAsPdf,
                                        C::Send,
                                        C::PrintAllQuestions,
                                        C::SummaryInfo};
    // The base set is taken by value, so each case gets its own union without changing "always".
    auto with = [](std::set<Command> a, std::initializer_list<std::set<Command>> more) {
        for (const auto& m : more)
            a.insert(m.begin(), m.end());
        return a;
    };
    const struct {
        Mode mode;
        std::set<Command> enabled;
    } cases[] = {
        {Mode::MainScreen, always},
        {Mode::Interview, with(always, {anyDocument, {C::FullScreenPreview, C::GoToBookmark}})},
        {Mode::Preview,
         with(always, {anyDocument,
                       {C::ReturnToInterview, C::ExportToEditor, C::SpellCheck, C::GoToBookmark}})},
        {Mode::Editor, with(always, {anyDocument,
                                     {C::ReturnToInterview, C::RestoreDocument, C::Bold, C::Italic,
                                      C::Underline, C::AlignLeft, C::Center, C::AlignRight, C::Find,
                                      C::FindNext, C::SelectAll, C::SpellCheck}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // With all three flags false, Cut, Copy, Paste and Undo must stay out of every mode's set,
        // so each expected set lists exactly the enabled commands.
        EXPECT_EQ(enabledIn({c.mode, false, false, false}), c.enabled);
    }
}

TEST(FrameCommands, EditingCommandsNeedTheEditorAndSomethingToWorkOn) {
    const struct {
        Mode mode;
        bool selection, undo, clipboard;
        std::set<Command> editing; // of Cut, Copy, Paste, Undo
    } cases[] = {
        {Mode::Editor, true, true, true, {C::Cut, C::Copy, C::Paste, C::Undo}},
        {Mode::Editor, false, false, true, {C::Paste}},
        {Mode::Editor, true, false, false, {C::Cut, C::Copy}},
        {Mode::Preview, true, true, true, {}},
        {Mode::Interview, true, true, true, {}},
        {Mode::MainScreen, true, true, true, {}},
    };
    for (const auto& c : cases) {
        std::set<Command> editing;
        // As the rows show, these are enabled only in the editor: Cut and Copy need a selection,
        // Paste needs the clipboard, and Undo needs something to undo.
        for (Command e : {C::Cut, C::Copy, C::Paste, C::Undo})
            if (IsCommandEnabled(e, {c.mode, c.selection, c.undo, c.clipboard})) editing.insert(e);
        EXPECT_EQ(editing, c.editing) << static_cast<int>(c.mode) << c.selection << c.undo;
    }
}

TEST(FrameCommands, EveryMenuCommandHasACaptionAndEveryModeCanReachItsCommands) {
    for (Mode mode : {Mode::MainScreen, Mode::Interview, Mode::Editor, Mode::Preview}) {
        std::set<Command> inMenus;
        // The second argument says a mail program exists; with it false, Send is left out.
        for (const Menu& menu : MenusFor(mode, true))
            for (const MenuEntry& e : menu.entries)
                if (!e.separator) {
                    // A separator carries no command, so only real entries are checked for a
                    // caption.
                    EXPECT_FALSE(CommandCaption(e.command).empty());
                    inMenus.insert(e.command);
                }
        // What a mode enables with everything to work on is in its menus.
        for (Command c : enabledIn({mode, true, true, true}))
            EXPECT_TRUE(inMenus.count(c)) << static_cast<int>(mode) << " " << CommandCaption(c);
    }
}

TEST(FrameCommands, SendIsOfferedOnlyWithAMailProgram) {
    // Looks through the preview menus for a Send entry, since the preview mode enables Send.
    auto offered = [](bool mail) {
        for (const Menu& menu : MenusFor(Mode::Preview, mail))
            for (const MenuEntry& e : menu.entries)
                if (!e.separator && e.command == C::Send) return true;
        return false;
    };
    EXPECT_TRUE(offered(true));
    EXPECT_FALSE(offered(false));
}

} // namespace
} // namespace lawcrate
