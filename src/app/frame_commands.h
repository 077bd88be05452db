#pragma once
// The main window's commands: their captions, the menus they sit in for each
// application mode, and when each is enabled. The window builds its menus and
// toolbars from this and asks it after every change; it decides nothing.

#include <string>
#include <vector>

#include "document/document_streams.h"

namespace lawcrate {

enum class Command {
    New,
    Open,
    Save,
    SaveAs,
    ReturnToMainScreen,
    Print,
    Export,
    Exit,
    Undo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Find,
    FindNext,
    SpellCheck,
    GoToBookmark,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    Center,
    AlignRight,
    ReturnToInterview,
    FullScreenPreview,
    ExportToEditor,
    RestoreDocument,
    ZoomIn,
    ZoomOut,
    DocumentAdvisor,
    Preferences,
    Toolbars,
    PrintPreview,
    SaveAsPdf,
    Send,
    PrintAllQuestions,
    SummaryInfo,
    DocumentInformation,
};

// What besides the mode decides whether a command can run now.
struct FrameContext {
    ApplicationMode mode = ApplicationMode::MainScreen;
    bool hasSelection = false; // a non-empty selection in the editor
    bool canUndo = false;      // the editor has something to undo
    bool clipboardHasText = false;
};

bool IsCommandEnabled(Command command, const FrameContext& context);

// The menu caption ("&" before the access key, "\t" before the shortcut).
std::string CommandCaption(Command command);

// The menu bar of a mode: its menus, each a list of commands and separators.
struct MenuEntry {
    bool separator = false;
    Command command = Command::New;
};
struct Menu {
    std::string title;
    std::vector<MenuEntry> entries;
};
// Send is there only when the mail program is.
std::vector<Menu> MenusFor(ApplicationMode mode, bool mailAvailable = false);

// Every command, in declaration order.
std::vector<Command> AllCommands();

} // namespace lawcrate
