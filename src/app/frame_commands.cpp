/*
 * Decides, for the main window, which commands are enabled, what caption each one shows, and which
 * menus each application mode's menu bar holds. IsCommandEnabled reads only the mode and the
 * editor flags in FrameContext. MenusFor builds the menu bar from the mode and whether mail is
 * available, and CommandCaption supplies the text for each entry. Every mode except the main
 * screen counts as having a document, and that alone gates the file, zoom and help commands.
 * AllCommands walks the enum by its integer values, so it depends on them running from zero to
 * DocumentInformation with no gaps.
 */
#include "app/frame_commands.h"

namespace lawcrate {

namespace {

using Mode = ApplicationMode;

// Only the main screen has no open document; every other mode shows one.
bool hasDocument(Mode mode) {
    return mode != Mode::MainScreen;
}

MenuEntry command(Command c) {
    return MenuEntry{false, c};
}

// A separator carries Command::New only because the field needs some value, so callers must test
// separator before reading command.
MenuEntry separator() {
    return MenuEntry{true, Command::New};
}

} // namespace

// Commands fall into groups: always on, on with any document, or on only in certain modes. Undo,
// Cut, Copy and Paste also need the editor's undo, selection or clipboard flag.
bool IsCommandEnabled(Command c, const FrameContext& context) {
    const Mode mode = context.mode;
    const bool editor = mode == Mode::Editor;
    // Every enumerator has a case and there is no default, so a compiler can warn when a new
    // command is left out here.
    switch (c) {
    case Command::New:
    case Command::Open:
    case Command::Exit:
    case Command::DocumentAdvisor:
    case Command::Preferences:
    case Command::Toolbars:
        return true;
    case Command::Save:
    case Command::SaveAs:
    case Command::ReturnToMainScreen:
    case Command::Print:
    case Command::Export:
    case Command::DocumentInformation:
    case Command::PrintPreview:
    case Command::SaveAsPdf:
    case Command::Send:
    case Command::PrintAllQuestions:
    case Command::SummaryInfo:
        // Send is enabled whenever there is a document, even though MenusFor shows it only when
        // mail is available.
        return hasDocument(mode);
    case Command::Undo:
        // The editor flags count only in the editor; in the preview these commands stay off even
        // if a flag is set.
        return editor && context.canUndo;
    case Command::Cut:
    case Command::Copy:
        return editor && context.hasSelection;
    case Command::Paste:
        return editor && context.clipboardHasText;
    case Command::Bold:
    case Command::Italic:
    case Command::Underline:
    case Command::AlignLeft:
    case Command::Center:
    case Command::AlignRight:
    case Command::RestoreDocument:
        return editor;
    case Command::ReturnToInterview:
        // Enabled from the preview or the editor, but not from the interview or the main screen.
        return mode == Mode::Preview || editor;
    case Command::Find:
    case Command::FindNext:
    case Command::SelectAll:
        return editor;
    case Command::SpellCheck:
        return editor || mode == Mode::Preview;
    case Command::GoToBookmark:
        return mode == Mode::Preview || mode == Mode::Interview;
    case Command::FullScreenPreview:
        return mode == Mode::Interview;
    case Command::ExportToEditor:
        return mode == Mode::Preview;
    case Command::ZoomIn:
    case Command::ZoomOut:
        return hasDocument(mode);
    }
    // Reached only for a value outside the enumerators; CommandCaption likewise returns an empty
    // caption for one.
    return false;
}

std::string CommandCaption(Command c) {
    switch (c) {
    case Command::New:
        return "&New...\tCtrl+N";
    case Command::Open:
        return "&Open...\tCtrl+O";
    case Command::Save:
        return "&Save\tCtrl+S";
    case Command::SaveAs:
        return "Save &As...";
    case Command::ReturnToMainScreen:
        return "Return to &Main Screen";
    case Command::Print:
        return "&Print...\tCtrl+P";
    case Command::Export:
        return "&Export...";
    case Command::Exit:
        return "E&xit";
    case Command::Undo:
        return "&Undo\tCtrl+Z";
    case Command::Cut:
        return "Cu&t\tCtrl+X";
    case Command::Copy:
        return "&Copy\tCtrl+C";
    case Command::Paste:
        return "&Paste\tCtrl+V";
    case Command::SelectAll:
        return "Select &All";
    case Command::Find:
        return "&Find...\tCtrl+F";
    case Command::FindNext:
        return "Find &Next\tF3";
    case Command::SpellCheck:
        return "Spell C&heck\tF7";
    case Command::GoToBookmark:
        return "&Go To A Bookmark";
    case Command::Bold:
        return "&Bold\tCtrl+B";
    case Command::Italic:
        return "&Italic\tCtrl+I";
    case Command::Underline:
        return "&Underline\tCtrl+U";
    case Command::AlignLeft:
        return "Align &Left";
    case Command::Center:
        return "&Center";
    case Command::AlignRight:
        return "Align &Right";
    case Command::ReturnToInterview:
        return "Return to &Interview";
    case Command::FullScreenPreview:
        return "Full Screen Pre&view";
    case Command::ExportToEditor:
        return "Export to the &Editor";
    case Command::RestoreDocument:
        return "Re&store Document";
    case Command::ZoomIn:
        return "Zoom &In\tCtrl++";
    case Command::ZoomOut:
        return "Zoom &Out\tCtrl+-";
    case Command::DocumentAdvisor:
        return "&Document Advisor";
    case Command::Preferences:
        return "&Preferences...";
    case Command::Toolbars:
        return "&Toolbar...";
    case Command::PrintPreview:
        return "Print Pre&view";
    case Command::SaveAsPdf:
        return "Save as P&DF...";
    case Command::Send:
        return "Sen&d...";
    case Command::PrintAllQuestions:
        return "Print All &Questions";
    case Command::SummaryInfo:
        return "Summary &Info...";
    case Command::DocumentInformation:
        return "&Document Information\tCtrl+F1";
    }
    return "";
}

// File and Tools are always present, Edit and Format only in the editor, View only when it has
// entries, and Help only with a document. The main screen, for example, gets File (New, Open,
// separator, Exit) and Tools (Document Advisor, separator, Toolbars, Preferences).
std::vector<Menu> MenusFor(ApplicationMode mode, bool mailAvailable) {
    using C = Command;
    Menu file{"&File", {command(C::New), command(C::Open)}};
    // With a document, File gains Save through Export, then Send in its own separated group when
    // mail is available, then the question and summary commands, then Return to Main Screen.
    if (hasDocument(mode)) {
        file.entries.insert(file.entries.end(),
                            {command(C::Save), command(C::SaveAs), separator(), command(C::Print),
                             command(C::PrintPreview), command(C::SaveAsPdf), command(C::Export)});
        if (mailAvailable) file.entries.insert(file.entries.end(), {separator(), command(C::Send)});
        file.entries.insert(file.entries.end(),
                            {separator(), command(C::PrintAllQuestions), command(C::SummaryInfo),
                             separator(), command(C::ReturnToMainScreen)});
    }
    // Exit always comes last, after a separator.
    file.entries.insert(file.entries.end(), {separator(), command(C::Exit)});

    std::vector<Menu> menus{file};
    if (mode == Mode::Editor) {
        menus.push_back({"&Edit",
                         {command(C::Undo), separator(), command(C::Cut), command(C::Copy),
                          command(C::Paste), separator(), command(C::SelectAll), separator(),
                          command(C::Find), command(C::FindNext)}});
        menus.push_back({"F&ormat",
                         {command(C::Bold), command(C::Italic), command(C::Underline), separator(),
                          command(C::AlignLeft), command(C::Center), command(C::AlignRight)}});
    }
    // View entries are added in a fixed order; the preview, for example, gets Return to Interview,
    // Export to the Editor, Go To A Bookmark, a separator, Zoom In and Zoom Out.
    Menu view{"&View", {}};
    if (mode == Mode::Interview) view.entries.push_back(command(C::FullScreenPreview));
    if (mode == Mode::Preview || mode == Mode::Editor)
        view.entries.push_back(command(C::ReturnToInterview));
    if (mode == Mode::Preview) view.entries.push_back(command(C::ExportToEditor));
    if (mode == Mode::Preview || mode == Mode::Interview)
        view.entries.push_back(command(C::GoToBookmark));
    if (mode == Mode::Editor) view.entries.push_back(command(C::RestoreDocument));
    if (hasDocument(mode)) {
        // The separator goes in only when something comes before the zoom pair, so the menu never
        // opens with a separator.
        if (!view.entries.empty()) view.entries.push_back(separator());
        view.entries.insert(view.entries.end(), {command(C::ZoomIn), command(C::ZoomOut)});
    }
    // The main screen adds no View entries, so its menu bar has no View menu.
    if (!view.entries.empty()) menus.push_back(view);
    Menu tools{
        "&Tools",
        {command(C::DocumentAdvisor), separator(), command(C::Toolbars), command(C::Preferences)}};
    if (mode == Mode::Editor || mode == Mode::Preview)
        tools.entries.insert(tools.entries.begin(), {command(C::SpellCheck), separator()});
    menus.push_back(tools);
    if (hasDocument(mode)) menus.push_back({"&Help", {command(C::DocumentInformation)}});
    return menus;
}

std::vector<Command> AllCommands() {
    std::vector<Command> all;
    for (int c = 0; c <= static_cast<int>(Command::DocumentInformation); ++c)
        all.push_back(static_cast<Command>(c));
    return all;
}

} // namespace lawcrate
