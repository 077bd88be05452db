/*
 * Hosts a stacked pane that switches between the main screen and the document view, with the
 * interview window laid across the top. Menus, toolbars and actions are built from command tables,
 * and a DocumentSession owns the document. Every menu item, toolbar button, context entry and
 * main-screen button ends in run(Command). run stores a half-typed answer before any command that
 * saves, leaves or outputs, dispatches the command, then lets updateCommands re-enable actions for
 * the current FrameContext. enterMode is where panes, menus, toolbar visibility and the
 * interview's visibility follow the mode; the session calls it back through host_.onEnterMode. One
 * settings file holds preferences, recent files, placement and toolbar layout.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <filesystem>

#include "app/document_session.h"
#include "app/health_document_request.h"
#include "app/page_model.h"
#include "app/send_document.h"
#include "app/toolbar_settings.h"
#include "app/window_placement.h"
#include "document/document_text.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/storage_error.h"
#include "platform/user_folders.h"
#include "template/template_folders.h"
#include "ui/business_selector_wizard.h"
#include "ui/definition_popup.h"
#include "ui/document_output.h"
#include "ui/document_view.h"
#include "ui/interview_window.h"
#include "ui/main_screen.h"
#include "ui/new_document_dialog.h"
#include "ui/preferences_dialog.h"
#include "ui/single_instance.h"
#include "ui/state_selector_dialog.h"
#include "ui/summary_sheet_dialog.h"
#include "ui/toolbars_dialog.h"
#include "ui/will_selector_wizard.h"
#include "ui/worksheet_dialog.h"

namespace lawcrate {

namespace {

// The picture of a command on a toolbar button.
QString iconName(Command c) {
    // Commands left out of the named cases fall to the empty string, and createActions gives them
    // no icon. Find and Find Next share one picture.
    switch (c) {
    case Command::New:
        return QStringLiteral("new");
    case Command::Open:
        return QStringLiteral("open");
    case Command::Save:
        return QStringLiteral("save");
    case Command::Print:
        return QStringLiteral("print");
    case Command::Export:
        return QStringLiteral("export");
    case Command::Cut:
        return QStringLiteral("cut");
    case Command::Copy:
        return QStringLiteral("copy");
    case Command::Paste:
        return QStringLiteral("paste");
    case Command::Undo:
        return QStringLiteral("undo");
    case Command::Find:
    case Command::FindNext:
        return QStringLiteral("find");
    case Command::SpellCheck:
        return QStringLiteral("spell-check");
    case Command::GoToBookmark:
        return QStringLiteral("bookmark");
    case Command::Bold:
        return QStringLiteral("bold");
    case Command::Italic:
        return QStringLiteral("italic");
    case Command::Underline:
        return QStringLiteral("underline");
    case Command::AlignLeft:
        return QStringLiteral("align-left");
    case Command::Center:
        return QStringLiteral("align-center");
    case Command::AlignRight:
        return QStringLiteral("align-right");
    case Command::ReturnToInterview:
        return QStringLiteral("interview");
    case Command::FullScreenPreview:
        return QStringLiteral("preview");
    case Command::ExportToEditor:
        return QStringLiteral("editor");
    case Command::RestoreDocument:
        return QStringLiteral("restore");
    case Command::ReturnToMainScreen:
        return QStringLiteral("main-screen");
    case Command::ZoomIn:
        return QStringLiteral("zoom-in");
    case Command::ZoomOut:
        return QStringLiteral("zoom-out");
    case Command::DocumentAdvisor:
        return QStringLiteral("advisor");
    case Command::Preferences:
        return QStringLiteral("preferences");
    case Command::DocumentInformation:
        return QStringLiteral("help");
    case Command::SaveAs:
    case Command::Exit:
    case Command::SelectAll:
    case Command::Toolbars:
    case Command::PrintPreview:
    case Command::SaveAsPdf:
    case Command::Send:
    case Command::PrintAllQuestions:
    case Command::SummaryInfo:
        break;
    }
    return {};
}

// Raised when the toolbars change so much that an old arrangement no longer fits them.
constexpr int kToolbarArrangementVersion = 1;

// A caption holds its menu text, then a tab, then the shortcut text; section 0 keeps only the menu
// text.
QString captionText(Command c) {
    return QString::fromStdString(CommandCaption(c)).section(QLatin1Char('\t'), 0, 0);
}

// Shown both when the user types in the preview and as the non-modal notice when a preview opens.
const QString kPreviewExplanation = QStringLiteral(
    "This is a display-only full screen Preview of this document.   You'll need to return to the "
    "Interview to change any of your answers.\n\nThe program provides a number of ways to return "
    "to the Interview.\n\nThe mouse will change to the microphone symbol when it is over any of "
    "the text you have entered.  Clicking on the text will take you to that Interview question."
    "\n\nYou can also press the right mouse button and select the 'Return to Interview' option "
    "to go back to the last question you were on in the Interview.\n\nFinally, there is the "
    "Return to Interview button at the top of this Preview and a 'Return to Interview' command "
    "that is located under the View menu.");

QString plainCaption(Command c) {
    // Drops mnemonic ampersands and a trailing ellipsis, so "Save &As..." reads "Save As" in tips
    // and accessible names.
    return captionText(c).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}

} // namespace

MainWindow::MainWindow(Document::Settings settings, QWidget* parent)
    : QMainWindow(parent), preferences_(settingsFilePath()), recent_(settingsFilePath()),
      notifier_(this), host_(this) {
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Lawcrate"));
    setAccessibleName(QStringLiteral("Lawcrate"));
    // The session gets the notifier and host built in the initialiser list; host_ callbacks set
    // next are how it reaches back into this window.
    session_ = std::make_unique<DocumentSession>(notifier_, host_, std::move(settings));
    // Called when the document's text is released. The interview detaches before pageModel_ is
    // destroyed because it holds a reference to it, and the view stops showing the text.
    host_.onReleaseText = [this] {
        interview_->detach();
        pageModel_.reset();
        view_->showText(nullptr);
    };
    host_.onEnterMode = [this](ApplicationMode mode) { return enterMode(mode); };
    // The output object's callback returns the document to the interview and refreshes which
    // commands are enabled.
    output_ = std::make_unique<DocumentOutput>(this, *session_, preferences_, [this] {
        showDocumentIn(ApplicationMode::Interview);
        updateCommands();
    });

    panes_ = new QStackedWidget(this);
    view_ = new DocumentView(panes_);
    mainScreen_ = new MainScreen(panes_);
    panes_->addWidget(view_);
    panes_->addWidget(mainScreen_);
    // The main screen shows first; enterMode swaps panes later.
    panes_->setCurrentWidget(mainScreen_);
    // The interview lies across the top while it runs; the document follows below.
    interview_ = new InterviewWindow(preferences_, notifier_);
    // A Maximum vertical policy keeps the interview at its own height, while panes_ takes all the
    // remaining height through its stretch of 1.
    interview_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Stays hidden until enterMode finds Interview mode with a page model attached.
    interview_->hide();
    auto* central = new QWidget(this);
    auto* stack = new QVBoxLayout(central);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(interview_);
    stack->addWidget(panes_, 1);
    setCentralWidget(central);
    connect(interview_, &InterviewWindow::previewRequested, this,
            [this] { showDocumentIn(ApplicationMode::Preview); });
    connect(interview_, &InterviewWindow::closeRequested, this,
            [this] { run(Command::ReturnToMainScreen); });
    connect(interview_, &InterviewWindow::termClicked, this, &MainWindow::showDefinitionOf);
    connect(interview_, &InterviewWindow::helpRequested, this, [this](const QString& what) {
        notAvailableYet(QStringLiteral("Help (%1)").arg(what));
    });

    // Actions must exist first: the toolbars, context menus and menus below look them up with
    // actions_.at, which throws for a command that has no action.
    createActions();
    createToolbars();
    statusBar()->showMessage(QStringLiteral("Ready"));

    connect(mainScreen_, &MainScreen::newDocumentRequested, this, [this] { run(Command::New); });
    connect(mainScreen_, &MainScreen::openDocumentRequested, this, [this] { run(Command::Open); });
    connect(mainScreen_, &MainScreen::documentAdvisorRequested, this,
            [this] { run(Command::DocumentAdvisor); });
    connect(mainScreen_, &MainScreen::onlineRequested, this,
            [this] { notAvailableYet(QStringLiteral("The online pages")); });
    connect(view_, &DocumentView::questionClicked, this, &MainWindow::goToQuestion);
    connect(view_, &DocumentView::termClicked, this, &MainWindow::showDefinition);
    connect(view_, &DocumentView::typedInPreview, this, [this] {
        QMessageBox::information(this, QStringLiteral("Full Screen Preview"), kPreviewExplanation);
    });
    connect(view_, &QTextEdit::selectionChanged, this, &MainWindow::updateCommands);
    connect(view_, &QTextEdit::undoAvailable, this, &MainWindow::updateCommands);
    // The clipboard is asked when it changes, not at every move of the selection.
    clipboardHasText_ = !QApplication::clipboard()->text().isEmpty();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasText_ = !QApplication::clipboard()->text().isEmpty();
        updateCommands();
    });
    view_->setContextActions(
        {actions_.at(Command::Cut), actions_.at(Command::Copy), actions_.at(Command::Paste),
         nullptr, actions_.at(Command::Find), actions_.at(Command::FindNext), nullptr,
         actions_.at(Command::SpellCheck)},
        {actions_.at(Command::ReturnToInterview), nullptr, actions_.at(Command::SpellCheck),
         nullptr, actions_.at(Command::GoToBookmark), nullptr, actions_.at(Command::ExportToEditor),
         actions_.at(Command::Export)});
    // Builds the menus for the current mode_ and sets each action's enabled state before the first
    // show.
    rebuildMenus();
    updateCommands();
    resize(1024, 720);
}

MainWindow::~MainWindow() {
    // The view lets go of the document text first.
    view_->showText(nullptr);
    // The document and its interview go while the page model they show is here.
    session_.reset();
    // Clearing the callbacks means nothing later can call into this window through host_.
    host_.onReleaseText = nullptr;
    host_.onEnterMode = nullptr;
}

void MainWindow::createActions() {
    // One action per command, owned by the window, so menus and toolbars can be rebuilt without
    // losing them.
    for (Command c : AllCommands()) {
        const QString caption = QString::fromStdString(CommandCaption(c));
        auto* a = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
        const QString shortcut = caption.section(QLatin1Char('\t'), 1, 1);
        // Commands whose caption has no tab part get no shortcut.
        if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
        if (const QString icon = iconName(c); !icon.isEmpty())
            a->setIcon(QIcon(QStringLiteral(":/artwork/toolbar/%1.svg").arg(icon)));
        a->setStatusTip(plainCaption(c));
        a->setToolTip(plainCaption(c));
        // Every action, wherever it is placed, runs through run(c).
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
        actions_[c] = a;
    }
}

void MainWindow::createToolbars() {
    for (const ToolbarDescription& bar : AllToolbars()) {
        const QString title = QString::fromStdString(bar.title);
        QToolBar* toolbar = addToolBar(title);
        // The object name is what saveState and restoreState use to recognise each toolbar, so
        // titles must stay unique and stable.
        toolbar->setObjectName(title);
        toolbar->setAccessibleName(title);
        // The preview's few buttons say what they do.
        if (bar.toolbar == Toolbar::Preview)
            toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        for (const MenuEntry& e : ToolbarButtons(bar.toolbar)) {
            if (e.separator) {
                toolbar->addSeparator();
                continue;
            }
            QAction* a = actions_.at(e.command);
            toolbar->addAction(a);
            // Each toolbar button gets this window as its event filter, so eventFilter can
            // suppress its tooltips.
            if (QWidget* button = toolbar->widgetForAction(a)) {
                button->setAccessibleName(plainCaption(e.command));
                button->installEventFilter(this);
            }
        }
        toolbars_[bar.toolbar] = toolbar;
    }
    // Settings are read only after every toolbar exists, because applying them walks toolbars_.
    toolbarSettings_ = ReadToolbarSettings(IniFile::load(settingsFilePath()));
    applyToolbarSettings();
}

void MainWindow::applyToolbarSettings() {
    const int edge = ToolbarIconSize(toolbarSettings_);
    for (const auto& [kind, toolbar] : toolbars_) {
        toolbar->setIconSize(QSize(edge, edge));
        // Visibility depends on both the user's settings and the current mode, so enterMode calls
        // this again on every mode change.
        toolbar->setVisible(IsToolbarShown(kind, mode_, toolbarSettings_));
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Tool tips of toolbar buttons follow the user's choice.
    if (event->type() == QEvent::ToolTip && !toolbarSettings_.toolTips) return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::restoreToolbarArrangement() {
    // The arrangement is stored as Base64 text in the settings file.
    const QByteArray saved = QByteArray::fromBase64(
        QByteArray::fromStdString(ReadToolbarArrangement(IniFile::load(settingsFilePath()))));
    // Without a saved arrangement (or with one of older bars) they stay docked at the top.
    if (!saved.isEmpty()) restoreState(saved, kToolbarArrangementVersion);
    // The mode decides which bars show, whatever the last run left.
    applyToolbarSettings();
}

void MainWindow::saveToolbarArrangement() {
    QToolBar* standard = toolbars_.at(Toolbar::Standard);
    // Only the standard toolbar's docked state and floating rectangle go into the toolbar
    // settings.
    toolbarSettings_.docked = !standard->isFloating();
    if (standard->isFloating()) {
        const QRect g = standard->geometry();
        // Stored with exclusive right and bottom edges: a floating bar at (100, 50) sized 300×40
        // is saved as 100, 50, 400, 90.
        toolbarSettings_.floating = {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
    }
    // Either write may throw; savePlacement wraps this whole method in its catch.
    WriteToolbarSettings(settingsFilePath(), toolbarSettings_);
    WriteToolbarArrangement(settingsFilePath(),
                            saveState(kToolbarArrangementVersion).toBase64().toStdString());
}

void MainWindow::editToolbars() {
    ToolbarsDialog dialog(toolbarSettings_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    toolbarSettings_ = dialog.settings();
    // Applied before writing, so a failed write still leaves the new settings in effect for this
    // run and only warns.
    applyToolbarSettings();
    try {
        WriteToolbarSettings(settingsFilePath(), toolbarSettings_);
    } catch (const StorageError& e) {
        notifier_.notify(std::string("The toolbar settings could not be saved.\n") + e.what(),
                         kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Warning);
    }
}

void MainWindow::rebuildMenus() {
    // The menu bar is rebuilt from scratch on each mode change. The shared actions survive because
    // the window owns them, while recent-file actions are recreated each time.
    menuBar()->clear();
    for (const Menu& menu : MenusFor(mode_, MailAvailable())) {
        QMenu* m = menuBar()->addMenu(QString::fromStdString(menu.title));
        m->setAccessibleName(QString::fromStdString(menu.title).remove(QLatin1Char('&')));
        for (const MenuEntry& e : menu.entries) {
            if (e.separator) {
                m->addSeparator();
            } else {
                // Recent files are placed just above the Exit entry, in whichever menu holds it.
                if (e.command == Command::Exit) addRecentEntries(m);
                m->addAction(actions_.at(e.command));
            }
        }
    }
}

void MainWindow::updateCommands() {
    FrameContext context;
    context.mode = mode_;
    context.hasSelection = view_->textCursor().hasSelection();
    context.canUndo = view_->document()->isUndoAvailable();
    context.clipboardHasText = clipboardHasText_;
    // Each action is enabled by IsCommandEnabled against the same context: mode, selection, undo
    // and clipboard.
    for (const auto& [command, a] : actions_)
        a->setEnabled(IsCommandEnabled(command, context));
}

bool MainWindow::enterMode(ApplicationMode mode) {
    mode_ = mode;
    // The main screen drops the document text from the view. Every other mode shows the session's
    // document text.
    if (mode == ApplicationMode::MainScreen) {
        view_->showText(nullptr);
        panes_->setCurrentWidget(mainScreen_);
        setWindowTitle(QStringLiteral("Lawcrate"));
    } else {
        showDocumentText();
        panes_->setCurrentWidget(view_);
    }
    view_->setMode(mode);
    // The interview shows only in Interview mode and only with a page model attached, which is why
    // callers run ensureInterview before this.
    interview_->setVisible(mode == ApplicationMode::Interview && interview_->isAttached());
    rebuildMenus();
    applyToolbarSettings();
    updateCommands();
    // Always returns true; the session's onEnterMode callback passes this result on.
    return true;
}

void MainWindow::showDocumentText() {
    Document& doc = session_->document();
    view_->showText(doc.text());
    // Only the left and right page margins are handed to the view.
    view_->setPageMargins(doc.contents().margins.left, doc.contents().margins.right);
    setWindowTitle(QString::fromStdString(doc.title()) + QStringLiteral(" - Lawcrate"));
}

void MainWindow::addRecentEntries(QMenu* file) {
    const std::vector<std::string> files = recent_.list();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = QString::fromStdString(files[i]);
        // Entries are numbered from 1 with a mnemonic, so the third file reads "&3 " followed by
        // its path.
        QAction* a = file->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        a->setStatusTip(QStringLiteral("Open this document"));
        connect(a, &QAction::triggered, this, [this, path] {
            // A recent file that no longer opens is dropped from the list and the menus are
            // rebuilt without it.
            if (!openDocument(path)) {
                recent_.remove(path.toStdString());
                rebuildMenus();
            }
        });
    }
    if (!files.empty()) file->addSeparator();
}

void MainWindow::openFile(const QString& path) {
    // A .CSI path, in any letter case, starts a new document from that template; any other path
    // opens as a document.
    if (path.endsWith(QStringLiteral(".CSI"), Qt::CaseInsensitive))
        newDocument(path);
    else
        openDocument(path);
}

bool MainWindow::openDocument(const QString& path) {
    if (!session_->openDocument(path.toStdString())) return false;
    // Only files that opened are added to the recent list.
    recent_.add(path.toStdString());
    // The document has entered its mode while it opened; show where it stands.
    if (session_->mode() == ApplicationMode::Interview) ensureInterview();
    enterMode(session_->mode());
    return true;
}

bool MainWindow::newDocument(const QString& templatePath) {
    if (!session_->newDocument(templatePath.toStdString())) return false;
    if (session_->mode() == ApplicationMode::Interview) ensureInterview();
    enterMode(session_->mode());
    return true;
}

void MainWindow::ensureInterview() {
    if (!session_->document().isLoaded()) return;
    // One page model is built lazily and reused, both by later calls and by goToQuestion.
    if (!pageModel_)
        pageModel_ = std::make_unique<PageModel>(session_->tmpl(), session_->answers(), notifier_);
    interview_->attach(*pageModel_);
    // The session's interview is started only once; later calls just reattach it.
    if (!session_->interview()) session_->startInterview(*pageModel_, true);
    interview_->setFlow(session_->interview());
}

bool MainWindow::storeAnswerBeingTyped() {
    // Outside the interview this always succeeds. Inside, a false result, meaning the typed answer
    // could not be stored, makes callers abandon their command.
    return mode_ != ApplicationMode::Interview || interview_->storeFocusedControl();
}

void MainWindow::showDefinitionOf(const QString& term, const QPoint& globalPosition) {
    // The term is converted to cp1252 for the dictionary, and the popup's title and text are
    // converted back to UTF-8.
    ShowDictionaryTerm(dictionary_, notifier_, utf8ToCp1252(term.toStdString()),
                       [this, globalPosition](const std::string& title, const std::string& text) {
                           auto* popup = new DefinitionPopup(
                               QString::fromStdString(cp1252ToUtf8(title)),
                               QString::fromStdString(cp1252ToUtf8(text)), this);
                           popup->showAt(globalPosition);
                       });
}

void MainWindow::actOn(const LaunchRequest& request) {
    // Only the first document named is opened. Printing happens only if that open left a loaded
    // document.
    if (!request.documents.isEmpty()) {
        openFile(request.documents.first());
        if (request.print && session_->document().isLoaded())
            output_->printOnPrinter(request.printer);
    }
    const StartupSwitches& s = request.switches;
    // Template and advisor launches carry a profile name, which the document keeps.
    if (s.launchWithTemplate || s.launchAdvisor) session_->document().setProfileName(s.name);
    if (s.launchWithTemplate) {
        // A template word can name a state selection, a bundled template, or neither, and each
        // case takes a different path.
        if (NamesStateSelection(s.templateWord)) {
            newStateDocument(s.templateWord);
        } else if (const std::string path =
                       LocateLaunchTemplate(s.templateWord, BundledTemplatesFolder());
                   !path.empty()) {
            newDocument(QString::fromStdString(path));
        } else {
            notifier_.notify(kLaunchTemplateMissing, kApplicationTitle, NotifyButtons::Ok,
                             NotifyIcon::Error);
        }
    } else if (s.launchAdvisor) {
        notAvailableYet(QStringLiteral("The Document Advisor"));
    }
}

bool MainWindow::openDictionary(const std::string& path) {
    try {
        // The dictionary file is opened for shared reading.
        dictionaryFile_ = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
    } catch (const std::exception&) {
        // On failure the file handle is reset, and the message names the folder the dictionary was
        // expected in.
        dictionaryFile_.reset();
        notifier_.notify("Error opening dictionary.\n" + std::string(kLegalDictionaryFile) +
                             " must be in the folder " +
                             utf8ToCp1252(std::filesystem::path(path).parent_path().string()) + ".",
                         kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Error);
        return false;
    }
    // Opening the file is not enough: the dictionary must also start up from the file's root, or
    // this returns false with its own message.
    if (!dictionary_.Open(dictionaryFile_->root(), false)) {
        notifier_.notify(kDictionaryInitError, kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
        return false;
    }
    return true;
}

void MainWindow::showDefinition(std::uint32_t entry, const QPoint& globalPosition) {
    // Same popup as showDefinitionOf, but the lookup uses a dictionary entry number instead of a
    // term.
    ShowDictionaryEntry(dictionary_, notifier_, entry,
                        [this, globalPosition](const std::string& title, const std::string& text) {
                            auto* popup = new DefinitionPopup(
                                QString::fromStdString(cp1252ToUtf8(title)),
                                QString::fromStdString(cp1252ToUtf8(text)), this);
                            popup->showAt(globalPosition);
                        });
}

void MainWindow::acceptLaterStarts(SingleInstance& instance) {
    // Arguments from a later launch bring this window forward, un-minimising it if needed, and are
    // then handled like a launch request.
    connect(&instance, &SingleInstance::argumentsReceived, this, [this](const QStringList& args) {
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        actOn(ParseLaunchRequest(args));
    });
}

void MainWindow::showDocumentIn(ApplicationMode mode) {
    Document& doc = session_->document();
    // With no document loaded, nothing changes.
    if (!doc.isLoaded()) return;
    // The interview works on the composed text: coming from the editor, the
    // edits go (the user is asked first when there are any).
    if (mode == ApplicationMode::Interview && mode_ == ApplicationMode::Editor &&
        !doc.RestoreDocument())
        return;
    // Order matters: the interview is attached before the session switches mode, enterMode then
    // refreshes the window, and the preview notice comes last, over the preview.
    if (mode == ApplicationMode::Interview) ensureInterview();
    session_->switchMode(mode);
    enterMode(mode);
    if (session_->takePreviewNotice()) showPreviewNotice();
}

bool MainWindow::exportToEditor() {
    Document& doc = session_->document();
    if (!doc.isLoaded()) return false;
    // When the session requires it, the user must agree to save and the save must succeed; either
    // Cancel or a failed save stays in the Preview.
    if (session_->mustSaveBeforeEditor()) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("Save Document Before Exporting"),
                        QStringLiteral("This document must be saved before it can be exported to "
                                       "the Editor."),
                        QMessageBox::Save | QMessageBox::Cancel, this);
        ask.setInformativeText(QStringLiteral(
            "If you wish to change this document, it is recommended that you do so in the "
            "Interview.  \n\nPress the Save button to save this document before exporting.  "
            "Press Cancel to remain in the Preview."));
        ask.setAccessibleName(ask.windowTitle());
        if (ask.exec() != QMessageBox::Save) return false;
        // A document without a file yet goes through Save As.
        if (!(doc.hasFile() ? session_->save() : doc.SaveAs())) return false;
    }
    QMessageBox warn(QMessageBox::Warning, QStringLiteral("Export To The Lawcrate Editor"),
                     QStringLiteral("This document was created in the proper format and with the "
                                    "language necessary to help ensure its validity.  You have "
                                    "chosen to export the document to the Lawcrate Editor."),
                     QMessageBox::Ok | QMessageBox::Cancel, this);
    warn.setInformativeText(QStringLiteral(
        "CHANGES TO THE APPEARANCE, LAYOUT, OR CONTENT OF THIS DOCUMENT MAY HAVE SIGNIFICANT "
        "LEGAL EFFECTS ON THE VALIDITY OF THE DOCUMENT OR HOW IT IS INTERPRETED.\n\nCorvane "
        "Technology is not in a position to provide answers to your questions regarding the "
        "legal consequences of changes that you make to the content or appearance of this "
        "document.  You should seek the advice of a lawyer for the answers to such "
        "questions.\n\nPress OK to export to the Editor or Cancel to remain in the Preview."));
    warn.setAccessibleName(warn.windowTitle());
    // A second confirmation is needed before the mode changes to the Editor.
    if (warn.exec() != QMessageBox::Ok) return false;
    showDocumentIn(ApplicationMode::Editor);
    return true;
}

void MainWindow::showPreviewNotice() {
    // Shown beside the preview, not over it: reading the document goes on.
    auto* notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Full Screen Preview"),
                                   kPreviewExplanation, QMessageBox::Ok, this);
    // The notice is non-modal and deletes itself when closed, so the preview stays usable while it
    // shows.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setModal(false);
    notice->setAccessibleName(notice->windowTitle());
    notice->show();
}

void MainWindow::goToQuestion(const CcsiEntryField* field, std::uint16_t instance) {
    // A null field ignores the click.
    if (!field) return;
    if (!pageModel_)
        pageModel_ = std::make_unique<PageModel>(session_->tmpl(), session_->answers(), notifier_);
    interview_->attach(*pageModel_);
    // The session moves to the clicked question and the interview is given the resulting flow
    // before the window enters Interview mode.
    session_->goToQuestion(*pageModel_, *field, instance);
    interview_->setFlow(session_->interview());
    enterMode(ApplicationMode::Interview);
}

void MainWindow::openWithDialog() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Lawcrate Files (*.lcr);;Editor Files (*.pef);;All Files (*)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) openDocument(path);
}

void MainWindow::setCatalogPlaces(std::vector<CatalogFolder> folders, std::string cachePath) {
    catalogFolders_ = std::move(folders);
    catalogCachePath_ = std::move(cachePath);
    // Dropping the cached catalog makes the next catalog() call rebuild it from the new folders.
    catalog_.reset();
}

const DocumentCatalog& MainWindow::catalog() {
    // The catalog is built once and cached until setCatalogPlaces resets it.
    if (catalog_) return catalog_->catalog;
    if (catalogFolders_.empty()) {
        // With no folders set, the default folders and the default cache path are both used.
        catalogFolders_ = DefaultCatalogFolders();
        catalogCachePath_ = DefaultCatalogCachePath();
    }
    // The wait window shows only when the build lasts long enough to be noticed.
    QProgressDialog wait(QStringLiteral("Searching for installed documents.\nPlease wait..."),
                         QString(), 0, 0, this);
    wait.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    wait.setAccessibleName(QStringLiteral("Searching for installed documents."));
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback updates the dialog from the count read and the total, for example 12 of 40
    // files.
    catalog_ = BuildCatalog(catalogFolders_, catalogCachePath_,
                            [&wait](std::size_t read, std::size_t files) {
                                wait.setMaximum(static_cast<int>(files));
                                wait.setValue(static_cast<int>(read));
                            });
    QApplication::restoreOverrideCursor();
    for (const std::string& problem : catalog_->problems)
        qWarning("%s", cp1252ToUtf8(problem).c_str());
    return catalog_->catalog;
}

void MainWindow::newWithDialog() {
    // Calling catalog() first also fills catalogFolders_, which the dialog needs.
    const DocumentCatalog& listed = catalog(); // settles the folders too
    NewDocumentDialog dialog(listed, catalogFolders_, this);
    connect(&dialog, &NewDocumentDialog::definitionRequested, this, &MainWindow::showDefinitionOf);
    // The selectors run over the New Document window, which then shows
    // (or opens) the will chosen.
    connect(&dialog, &NewDocumentDialog::willSelectorRequested, this, [&dialog] {
        std::vector<WillChoice> wills;
        if (const CatalogEntry* entry = dialog.wills())
            for (const CatalogVariant& variant : entry->variants)
                wills.push_back({variant.name, variant.fileName});
        const WillSelection chosen = RunWillSelector(&dialog, wills);
        // A selection with no variant, or an index outside the list, leaves the dialog unchanged.
        if (chosen.variant && *chosen.variant < wills.size())
            dialog.selectWill(wills[*chosen.variant].name, chosen.openNow);
    });
    connect(&dialog, &NewDocumentDialog::businessSelectorRequested, this,
            [&dialog] { RunBusinessSelector(&dialog); });
    if (dialog.exec() != QDialog::Accepted) return;
    // A document chosen by hand belongs to no personal profile.
    session_->document().setProfileName({});
    newDocument(QString::fromStdString(dialog.chosenTemplate()));
}

void MainWindow::newStateDocument(const std::string& templateWord) {
    const DocumentCatalog& listed = catalog();
    const std::optional<HealthDocumentRequest> request =
        ResolveHealthDocumentRequest(templateWord, listed);
    // A word that resolves to no catalog request reports the requested file as missing.
    if (!request) {
        notifier_.notify(kRequestedFileMissing, kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
        return;
    }
    const std::optional<std::string> version =
        SelectStateTemplate(this, request->document, listed.entries.at(request->entry));
    // Cancelling the state selector ends here without a message.
    if (!version) return;
    const std::string path = CatalogTemplatePath(catalogFolders_, *version);
    // A chosen version with no template file in any catalog folder also reports the file as
    // missing.
    if (path.empty()) {
        notifier_.notify(kRequestedFileMissing, kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
        return;
    }
    newDocument(QString::fromStdString(path));
}

void MainWindow::notAvailableYet(const QString& what) {
    QMessageBox::information(this, QStringLiteral("Lawcrate"),
                             what + QStringLiteral(" is not available yet in this version."));
}

void MainWindow::run(Command c) {
    Document& doc = session_->document();
    // Commands that save, leave, print or export first store the answer being typed. If that
    // fails, the command is abandoned and updateCommands is skipped.
    switch (c) {
    case Command::Save:
    case Command::SaveAs:
    case Command::ReturnToMainScreen:
    case Command::FullScreenPreview:
    case Command::Print:
    case Command::PrintPreview:
    case Command::SaveAsPdf:
    case Command::Export:
    case Command::Send:
        if (!storeAnswerBeingTyped()) return;
        break;
    default:
        break;
    }
    switch (c) {
    case Command::New:
        newWithDialog();
        break;
    case Command::Open:
        openWithDialog();
        break;
    case Command::Save:
        // A document without a file yet is saved as a new one.
        if (doc.hasFile() ? session_->save() : doc.SaveAs()) recent_.add(doc.path());
        break;
    case Command::SaveAs:
        if (doc.SaveAs()) recent_.add(doc.path());
        break;
    case Command::Find:
        find(false);
        break;
    case Command::FindNext:
        find(true);
        break;
    case Command::SpellCheck:
        notAvailableYet(QStringLiteral("Spell checking"));
        break;
    case Command::GoToBookmark:
        showDocumentIn(ApplicationMode::Interview);
        // showDocumentIn can refuse, for example when the user keeps editor changes, so bookmarks
        // open only if the mode really became Interview.
        if (mode_ == ApplicationMode::Interview) interview_->showBookmarks();
        break;
    case Command::ReturnToMainScreen:
        doc.Close();
        break;
    case Command::Exit:
        close();
        break;
    case Command::Undo:
        view_->undo();
        break;
    case Command::Cut:
        view_->cut();
        break;
    case Command::Copy:
        view_->copy();
        break;
    case Command::Paste:
        view_->paste();
        break;
    case Command::SelectAll:
        view_->selectAll();
        break;
    case Command::Bold:
        // Any weight above Normal counts as bold, so the command switches to Normal; otherwise it
        // switches to Bold.
        view_->setFontWeight(view_->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        break;
    case Command::Italic:
        view_->setFontItalic(!view_->fontItalic());
        break;
    case Command::Underline:
        view_->setFontUnderline(!view_->fontUnderline());
        break;
    case Command::AlignLeft:
        view_->setAlignment(Qt::AlignLeft);
        break;
    case Command::Center:
        view_->setAlignment(Qt::AlignHCenter);
        break;
    case Command::AlignRight:
        view_->setAlignment(Qt::AlignRight);
        break;
    case Command::ExportToEditor:
        exportToEditor();
        break;
    case Command::FullScreenPreview:
        showDocumentIn(ApplicationMode::Preview);
        break;
    case Command::ReturnToInterview:
        showDocumentIn(ApplicationMode::Interview);
        break;
    case Command::RestoreDocument:
        doc.RestoreDocument();
        break;
    case Command::ZoomIn:
        view_->zoomIn();
        break;
    case Command::ZoomOut:
        view_->zoomOut();
        break;
    case Command::Print:
        output_->print();
        break;
    case Command::PrintPreview:
        output_->printPreview();
        break;
    case Command::SaveAsPdf:
        output_->saveAsPdf();
        break;
    case Command::Export:
        output_->exportDocument();
        break;
    case Command::Send:
        output_->send();
        break;
    case Command::PrintAllQuestions:
        // Both worksheet commands need a loaded document and do nothing otherwise.
        if (doc.isLoaded()) PrintAllQuestions(this, *doc.tmpl(), WorksheetOutput::Printer);
        break;
    case Command::SummaryInfo:
        if (doc.isLoaded()) RunSummarySheet(this, doc);
        break;
    case Command::DocumentAdvisor:
        notAvailableYet(QStringLiteral("The Document Advisor"));
        break;
    case Command::Preferences:
        editPreferences();
        break;
    case Command::Toolbars:
        editToolbars();
        break;
    case Command::DocumentInformation:
        notAvailableYet(QStringLiteral("Legal help"));
        break;
    }
    // Runs after every command that was not abandoned above, since any of them may change the
    // mode, selection or undo state.
    updateCommands();
}

void MainWindow::editPreferences() {
    PreferencesDialog dialog(ReadPreferencesSheet(preferences_), preferences_.customColours(),
                             this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Custom colours are stored as soon as the dialog is accepted, before the other preferences
    // are confirmed.
    if (dialog.customColoursChanged()) preferences_.setCustomColours(dialog.customColours());
    const PreferencesEffects effects =
        ConfirmPreferencesSheet(preferences_, dialog.sheet(), dialog.pagesShown());
    Document& doc = session_->document();
    // Only a preference change that affects composition, and only with a document loaded, makes
    // the document recompose.
    if (effects.refreshComposition && doc.isLoaded())
        doc.RefreshForPreferences(preferences_.composition());
}

void MainWindow::find(bool again) {
    // Find Next with no earlier search behaves like Find. Cancelling or entering empty text keeps
    // the previous search.
    if (!again || lastSearch_.isEmpty()) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                  QLineEdit::Normal, lastSearch_, &ok);
        if (!ok || text.isEmpty()) return;
        lastSearch_ = text;
    }
    if (!view_->find(lastSearch_)) {
        // A failed search beeps and reports the end of the search; the search text is kept for the
        // next Find Next.
        QApplication::beep();
        QMessageBox::information(this, QStringLiteral("Lawcrate"),
                                 QStringLiteral("Lawcrate has finished searching the document."));
    }
}

void MainWindow::restorePlacement() {
    const QRect area = screen()->availableGeometry();
    // The work area is converted to exclusive right and bottom edges: a 1920×1040 area at the
    // origin becomes 0, 0, 1920, 1040.
    const ScreenRect work{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    const RestoredPlacement placed =
        RestorePlacement(ReadPlacement(IniFile::load(settingsFilePath()), work), work);
    // Subtracting 1 turns the stored exclusive edges back into QRect's inclusive corners.
    setGeometry(QRect(QPoint(placed.normal.left, placed.normal.top),
                      QPoint(placed.normal.right - 1, placed.normal.bottom - 1)));
    // The window is maximised after its normal geometry is set, so un-maximising returns to the
    // saved rectangle.
    if (placed.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    restoreToolbarArrangement();
}

void MainWindow::savePlacement() {
    // normalGeometry keeps the unmaximised rectangle; when it is invalid, the current geometry is
    // used instead.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    try {
        saveToolbarArrangement();
        WritePlacement(settingsFilePath(),
                       {{normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1},
                        isMinimized(),
                        isMaximized(),
                        false});
    } catch (const std::exception&) {
        // The placement is a convenience; a settings file that cannot be
        // written must not keep the program from closing.
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Document& doc = session_->document();
    if (!storeAnswerBeingTyped()) {
        event->ignore();
        return;
    }
    // Cancel in the save prompt keeps the window open. After any other answer, the document is
    // marked unmodified.
    if (doc.isLoaded() && doc.SaveChangesPrompt() == SaveChangesAnswer::Cancel) {
        event->ignore();
        return;
    }
    if (doc.isLoaded()) doc.setModified(false);
    // Placement and toolbar layout are saved only once the close is certain.
    savePlacement();
    event->accept();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the document wherever over the window it turns.
    if (panes_->currentWidget() == view_) {
        // While the document shows, the wheel goes straight to its vertical scroll bar.
        QApplication::sendEvent(view_->verticalScrollBar(), event);
        return;
    }
    QMainWindow::wheelEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted if any of its URLs is a local file.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void MainWindow::dropEvent(QDropEvent* event) {
    // Only the first local file in a drop is opened, as a template or as a document depending on
    // its extension.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            openFile(url.toLocalFile());
            return;
        }
}

} // namespace lawcrate
