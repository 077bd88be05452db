/*
 * Tests that drive the main window as a user would, by sending it clicks, keys, drops, wheel turns
 * and menu commands through Qt Test. SavedWill assembles a real will document from a bundled
 * template and a set of answers, and the helpers open it, find positions of preview links in its
 * text and turn those positions into viewport points to click on. Message boxes and dialogs are
 * answered by handlers registered with whenModal before the command that opens them is triggered.
 * Tests in one process share the user's settings file, so tests that depend on recent files or
 * toolbar choices reset that state first. The single instance tests run a later start on a second
 * thread while the main thread keeps processing events, so the running instance can answer.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/document_session.h"
#include "app/page_model.h"
#include "app/preview_links.h"
#include "app/recent_files.h"
#include "cli/assemble_command.h"
#include "document/document_text.h"
#include "modal_windows.h"
#include "platform/program_folders.h"
#include "platform/user_folders.h"
#include "support/bundled_templates.h"
#include "template/fields.h"
#include "ui/definition_popup.h"
#include "ui/document_view.h"
#include "ui/interview_window.h"
#include "ui/main_screen.h"
#include "ui/main_window.h"
#include "ui/picture_button.h"
#include "ui/preferences_dialog.h"
#include "ui/single_instance.h"
#include "ui/toolbars_dialog.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// A saved will with two children, and its template beside it.
struct SavedWill {
    // The folder that holds the template, the answers and the assembled document, and the path of
    // the assembled document inside it.
    fs::path dir, document;
    // Builds the will in the constructor, so every test that declares a SavedWill starts with a
    // freshly assembled document.
    SavedWill() {
        // One folder per test and process: CTest runs the tests side by side,
        // and two test runs may share the machine.
        dir = fs::path(::testing::TempDir()) /
              ("ui_will_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // Clears anything left in this folder by an earlier run with the same test name and
        // process id.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The template is copied next to the document; settingsFor adds this folder to the
        // template folders.
        testing::writeFile(dir / "SINGEL.CSI", testing::bundledTemplateBytes("SINGEL"));
        // The answers name a testator and a guardian, and list two children with their birth
        // dates.
        std::ofstream(dir / "will.json")
            << R"({"TNAM": "Tess Testator", "KIDS": true, "CNAM": ["Amy", "Ben"],
                 "CBRT": ["1/2/2015", "3/4/1990"], "GNAM": "Gus Guardian"})";
        document = dir / "will.lcr";
        std::ostringstream out, err;
        // Assembles the template with these answers into will.lcr; a nonzero exit fails the test
        // and prints what the command wrote to its error stream.
        EXPECT_EQ(runAssemble({(dir / "SINGEL.CSI").string(), "--answers",
                               (dir / "will.json").string(), "-o", document.string()},
                              out, err),
                  0)
            << err.str();
    }
};

// Opens the will and shows it in the preview, as the user's command does.
bool openInPreview(MainWindow& window, const SavedWill& will) {
    // Fails only if the document cannot be opened; otherwise success depends on the Full Screen
    // Preview command actually reaching the preview mode.
    if (!window.openDocument(QString::fromStdString(will.document.string()))) return false;
    window.action(Command::FullScreenPreview)->trigger();
    return window.mode() == ApplicationMode::Preview;
}

// Settings whose only template folder is the will's folder, so the window can find SINGEL.CSI for
// the opened document.
Document::Settings settingsFor(const SavedWill& will) {
    Document::Settings s;
    s.templateFolders.push_back(will.dir.string());
    return s;
}

using testing::whenModal;

// Answers the next message box with one of its buttons.
void answerNextMessageBox(QMessageBox::StandardButton button) {
    // The handler is registered before the command runs, because the box appears while the
    // triggered command is still running.
    whenModal<QMessageBox>([button](QMessageBox* box) { box->button(button)->click(); });
}

// The viewport point over control position p of the view's text.
QPoint pointOf(DocumentView& view, DocumentText& text, std::int64_t p) {
    // Control positions differ from Qt document positions, so the position is mapped before the
    // cursor is placed on it.
    QTextCursor cursor(view.document());
    cursor.setPosition(text.control().toDocumentPosition(p));
    const QRect r = view.cursorRect(cursor);
    // Three pixels right of the cursor's left edge, at its vertical centre, lands inside the
    // character rather than on its boundary; a cursor rect with left 40 gives x = 43.
    return QPoint(r.left() + 3, r.center().y());
}

// The first position of the text whose preview link is of kind.
std::int64_t firstLinkOf(DocumentText& text, PreviewLink::Kind kind) {
    // A linear scan from the start of the text; returns -1 when no position has a link of that
    // kind, which callers reject with ASSERT_GE.
    for (std::int64_t p = 0; p < text.control().length(); ++p)
        if (PreviewLinkAt(text, p).kind == kind) return p;
    return -1;
}

std::string controlText(MainWindow& window) {
    return window.session().document().text()->control().text();
}

TEST(MainWindow, StartsOnTheMainScreenWhoseButtonsExplainThemselves) {
    MainWindow window({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.mode(), ApplicationMode::MainScreen);
    EXPECT_TRUE(window.mainScreen()->isVisible());
    EXPECT_FALSE(window.action(Command::Save)->isEnabled());
    EXPECT_TRUE(window.action(Command::Open)->isEnabled());

    PictureButton* open = window.mainScreen()->button(MainScreen::OpenDocument);
    QTest::mouseMove(open, QPoint(open->width() / 2, open->height() / 2));
    EXPECT_EQ(window.mainScreen()->hint(),
              "Re-open the documents you have already created and saved.");
    EXPECT_EQ(open->state(), PictureButton::State::Hovered);
    // A corner outside the button's shape is not the button.
    EXPECT_FALSE(open->isInside(QPoint(1, 1)));
    QTest::mouseMove(open, QPoint(1, 1));
    // Leaving the shape clears the hint again.
    EXPECT_TRUE(window.mainScreen()->hint().isEmpty());
    // Tab goes to the Document Advisor first.
    window.mainScreen()->setFocus();
    QTest::keyClick(window.mainScreen(), Qt::Key_Tab);
    // Only the first 30 characters are compared, which is enough to tell this hint from the
    // others.
    EXPECT_EQ(window.mainScreen()->hint().left(30), "Discover the documents that ma");
}

TEST(MainWindow, ASavedWillInThePreviewLeadsFromAnAnswerToItsQuestion) {
    const SavedWill will;
    MainWindow window(settingsFor(will));
    window.show();
    ASSERT_TRUE(openInPreview(window, will));
    EXPECT_TRUE(window.documentView()->isReadOnly());
    EXPECT_TRUE(window.action(Command::ExportToEditor)->isEnabled());
    EXPECT_FALSE(window.action(Command::Bold)->isEnabled());

    // Cancel on the way to the editor stays in the preview.
    answerNextMessageBox(QMessageBox::Cancel);
    window.action(Command::ExportToEditor)->trigger();
    EXPECT_EQ(window.mode(), ApplicationMode::Preview);

    DocumentText& text = *window.session().document().text();
    // Answers are highlighted in the preview.
    const std::int64_t answer = firstLinkOf(text, PreviewLink::Kind::Question);
    ASSERT_GE(answer, 0);
    // An answer carries a colour in its character format only because the preview highlights it.
    EXPECT_TRUE(text.control().charFormatAt(answer).colour.has_value());
    const PreviewLink link = PreviewLinkAt(text, answer);

    // Clicking the answer switches to the interview.
    QTest::mouseClick(window.documentView()->viewport(), Qt::LeftButton, {},
                      pointOf(*window.documentView(), text, answer));
    ASSERT_EQ(window.mode(), ApplicationMode::Interview);
    ASSERT_NE(window.pageModel(), nullptr);
    bool asked = false;
    // The shown page asks the clicked answer when one of its controls has both the link's field
    // and its instance.
    for (const PageControl& c : window.pageModel()->pageControls())
        asked |= c.field == link.field && c.instance == link.instance;
    EXPECT_TRUE(asked) << "the page of the clicked answer is shown";
    EXPECT_FALSE(window.action(Command::ExportToEditor)->isEnabled());
    EXPECT_TRUE(window.action(Command::FullScreenPreview)->isEnabled());

    // Back to the main screen while the interview runs: the document, its
    // interview and the page on show all go, and nothing shows them any more.
    answerNextMessageBox(QMessageBox::No); // do not save the changes
    window.action(Command::ReturnToMainScreen)->trigger();
    EXPECT_EQ(window.mode(), ApplicationMode::MainScreen);
    EXPECT_FALSE(window.session().document().isLoaded());
    EXPECT_EQ(window.pageModel(), nullptr);
    EXPECT_EQ(window.session().interview(), nullptr);
    EXPECT_TRUE(window.mainScreen()->isVisible());
}

TEST(MainWindow, ALegalTermInThePreviewShowsItsDefinitionBesideThePointer) {
    const SavedWill will;
    MainWindow window(settingsFor(will));
    window.show();
    ASSERT_TRUE(openInPreview(window, will));
    DocumentText& text = *window.session().document().text();
    const std::int64_t term = firstLinkOf(text, PreviewLink::Kind::DictionaryTerm);
    ASSERT_GE(term, 0);
    const QPoint at = pointOf(*window.documentView(), text, term);

    // Without the dictionary the user hears why nothing shows.
    QString told;
    // Records the message and accepts the box, so the click returns and the text can be checked.
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text();
        box->accept();
    });
    QTest::mouseClick(window.documentView()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(told.startsWith("Error finding dictionary link.")) << told.toStdString();

    // Once the dictionary is open, the same click on the term shows a definition instead of the
    // error.
    ASSERT_TRUE(window.openDictionary(ProgramDataFolder() + "/data/AppData.dat"));
    QTest::mouseClick(window.documentView()->viewport(), Qt::LeftButton, {}, at);
    // The definition appears as the application's active popup widget; any other popup or none
    // fails the cast and yields null.
    auto* popup = qobject_cast<DefinitionPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->title().isEmpty());
    // The definition is expected to hold more text than the term's title alone.
    EXPECT_GT(popup->definition().size(), popup->title().size());
    EXPECT_EQ(window.mode(), ApplicationMode::Preview) << "a term is not a question";
    // Escape closes it.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(MainWindow, ADroppedDocumentOpensAndJoinsTheRecentFiles) {
    const SavedWill will;
    // Clears every recent file first, because the list lives in the shared settings file and
    // earlier tests may have added entries.
    for (const std::string& f : RecentFiles(settingsFilePath()).list())
        RecentFiles(settingsFilePath()).remove(f);
    MainWindow window(settingsFor(will));
    window.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(will.document.string()))});
    // The window must accept the drag when it enters, or no drop would follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &drop);
    EXPECT_EQ(window.session().document().path(), will.document.string());

    // After clearing, the dropped document is expected to be the one and only entry.
    EXPECT_EQ(window.recentFiles().list(), std::vector<std::string>{will.document.string()});
    QStringList fileMenu;
    // The first menu of the menu bar is searched for the recent files entry; the first entry is
    // numbered with the &1 shortcut.
    for (QAction* a : window.menuBar()->actions().first()->menu()->actions())
        fileMenu << a->text();
    EXPECT_TRUE(fileMenu.contains("&1 " + QString::fromStdString(will.document.string())))
        << fileMenu.join('|').toStdString();
}

TEST(MainWindow, AnEditInTheEditorIsUndoneSavedAndRestored) {
    const SavedWill will;
    {
        MainWindow window(settingsFor(will));
        window.show();
        ASSERT_TRUE(openInPreview(window, will));
        // The preview's colours changed the text: it is saved first, then the
        // user is warned what editing may do.
        QStringList asked;
        // The warning's handler is registered inside the save handler, so it answers the second
        // box, which comes only after Save is clicked in the first.
        whenModal<QMessageBox>([&asked](QMessageBox* save) {
            asked << save->windowTitle();
            whenModal<QMessageBox>([&asked](QMessageBox* warning) {
                asked << warning->windowTitle();
                warning->button(QMessageBox::Ok)->click();
            });
            save->button(QMessageBox::Save)->click();
        });
        window.action(Command::ExportToEditor)->trigger();
        EXPECT_EQ(asked,
                  QStringList({"Save Document Before Exporting", "Export To The Lawcrate Editor"}));
        ASSERT_EQ(window.mode(), ApplicationMode::Editor);
        // Leaving for the editor marks the document modified even right after saving it.
        EXPECT_TRUE(window.session().document().isModified())
            << "a document file left for the editor is to be saved as an editor file";
        EXPECT_TRUE(window.action(Command::Bold)->isEnabled());
        DocumentView* view = window.documentView();
        view->setFocus();
        QTest::keyClicks(view, "Draft ");
        // rfind with position 0 equal to 0 means the text begins with the typed words.
        EXPECT_EQ(controlText(window).rfind("Draft ", 0), 0u);
        ASSERT_TRUE(window.action(Command::Undo)->isEnabled());
        window.action(Command::Undo)->trigger();
        // Undo removes the whole typed "Draft " from the start of the text.
        EXPECT_NE(controlText(window).rfind("Draft ", 0), 0u);
        QTest::keyClicks(view, "Kept ");
        window.action(Command::Save)->trigger();
    }
    MainWindow window(settingsFor(will));
    window.show();
    ASSERT_TRUE(window.openDocument(QString::fromStdString(will.document.string())));
    // A document saved from the editor opens straight into the editor again.
    EXPECT_EQ(window.mode(), ApplicationMode::Editor);
    EXPECT_EQ(controlText(window).rfind("Kept ", 0), 0u) << "the edit was saved";

    QTest::keyClicks(window.documentView(), "More ");
    answerNextMessageBox(QMessageBox::Ok);
    // Restore drops both the saved "Kept " and the unsaved "More " edits and puts back the
    // composed text.
    window.action(Command::RestoreDocument)->trigger();
    EXPECT_NE(controlText(window).rfind("More ", 0), 0u) << "the composed text is back";
    EXPECT_NE(controlText(window).rfind("Kept ", 0), 0u);

    // Back to the interview from the editor: the edits go, after asking.
    QTest::keyClicks(window.documentView(), "Again ");
    answerNextMessageBox(QMessageBox::Cancel);
    // Leaving the editor for the interview asks first; Cancel keeps the edits and the editor.
    window.action(Command::ReturnToInterview)->trigger();
    EXPECT_EQ(window.mode(), ApplicationMode::Editor) << "Cancel stays in the editor";
    EXPECT_NE(controlText(window).find("Again "), std::string::npos);
    answerNextMessageBox(QMessageBox::Ok);
    window.action(Command::ReturnToInterview)->trigger();
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);
    EXPECT_EQ(controlText(window).find("Again "), std::string::npos);
    EXPECT_TRUE(window.interviewWindow()->isVisible());
    // Marks the document unmodified so that destroying the window at the end of the test does not
    // ask about saving with no handler waiting.
    window.session().document().setModified(false);
}

TEST(MainWindow, ThePreviewSelectsNothingAndScrollsByKeysWheelAndItsMenuKey) {
    const SavedWill will;
    MainWindow window(settingsFor(will));
    // A short window, so the will is taller than the view and the scroll bar has a range.
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(openInPreview(window, will));
    DocumentView* view = window.documentView();
    QScrollBar* scroll = view->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);

    // A drag across the title, which holds no answer.
    DocumentText& text = *window.session().document().text();
    // Positions 0 to 12 lie in the title, so the drag cannot start on an answer and leave the
    // preview.
    const QPoint from = pointOf(*view, text, 0), to = pointOf(*view, text, 12);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    // Select All is tried as well; neither the drag nor Ctrl+A may leave a selection.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(window.mode(), ApplicationMode::Preview);
    EXPECT_FALSE(view->textCursor().hasSelection()) << "no text appears selected";

    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    const int afterPageDown = scroll->value();
    EXPECT_GT(afterPageDown, 0);

    // Turned over the status bar, which leaves the wheel to the window, it
    // scrolls the document back up.
    const QPointF overStatusBar = window.statusBar()->geometry().center();
    // An angle delta of +120 on the y axis is one notch away from the user, which scrolls up.
    QWheelEvent wheel(overStatusBar, window.mapToGlobal(overStatusBar), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    EXPECT_LT(scroll->value(), afterPageDown);

    QStringList offered;
    // The context menu runs its own event loop and blocks keyClick until it closes, so a timer
    // firing inside that loop reads the menu's entries and closes it.
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            poll->stop();
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) offered << a->text();
            menu->close();
        }
    });
    poll->start();
    // Shift+F10 opens the context menu from the keyboard.
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    // value(0) gives an empty string when no menu was seen, so the failure message lists what was
    // offered.
    EXPECT_EQ(offered.value(0), "Return to &Interview") << offered.join(", ").toStdString();
}

// Which bars the window shows now: S(tandard), F(ormat), P(review).
std::string barsShown(MainWindow& window) {
    // isVisibleTo the window follows the window's own choice of shown bars rather than whether the
    // window itself is on screen.
    std::string shown;
    for (auto [kind, letter] :
         {std::pair{Toolbar::Standard, 'S'}, {Toolbar::Format, 'F'}, {Toolbar::Preview, 'P'}})
        if (window.toolbar(kind)->isVisibleTo(&window)) shown += letter;
    return shown;
}

TEST(MainWindow, TheToolbarsFollowTheModeAndTheUsersChoiceKeptAcrossRuns) {
    const SavedWill will;
    // The tests of one process share the user's settings: start from none, as
    // a first run does, whatever a test before this one chose.
    std::filesystem::remove(settingsFilePath());
    {
        MainWindow window(settingsFor(will));
        window.show();
        EXPECT_EQ(barsShown(window), "S");
        ASSERT_TRUE(openInPreview(window, will));
        EXPECT_EQ(barsShown(window), "P") << "the preview's own bar replaces the others";
        window.action(Command::ReturnToInterview)->trigger();
        EXPECT_EQ(barsShown(window), "S");

        whenModal<ToolbarsDialog>([](ToolbarsDialog* dialog) {
            QListWidget* list = dialog->toolbarList();
            // The dialog lists two bars, with Standard first, and unchecking it hides the Standard
            // bar.
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), "Standard");
            list->item(0)->setCheckState(Qt::Unchecked);
            for (auto* box : dialog->findChildren<QCheckBox*>())
                if (box->accessibleName() == "Large Buttons") box->setChecked(true);
            dialog->accept();
        });
        window.action(Command::Toolbars)->trigger();
        EXPECT_EQ(barsShown(window), "");
        // With Large Buttons checked the bars use 24 by 24 icons, even on a bar that is hidden.
        EXPECT_EQ(window.toolbar(Toolbar::Format)->iconSize(), QSize(24, 24));
        // Marks the document unmodified so that close does not ask about saving with no handler
        // waiting.
        window.session().document().setModified(false);
        window.close();
    }
    MainWindow window(settingsFor(will));
    // Placement and toolbar choices are read from the settings written when the first window
    // closed, before the window is shown.
    window.restorePlacement();
    window.show();
    EXPECT_TRUE(window.toolbarSettings().large);
    EXPECT_FALSE(window.toolbarSettings().standard);
    EXPECT_EQ(barsShown(window), "") << "the next run keeps the choice";
    EXPECT_EQ(window.toolbar(Toolbar::Preview)->iconSize(), QSize(24, 24));
    ASSERT_TRUE(window.openDocument(QString::fromStdString(will.document.string())));
    window.action(Command::FullScreenPreview)->trigger();
    // Turning the Standard bar off does not hide the preview's own bar in the preview.
    EXPECT_EQ(barsShown(window), "P");
}

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

TEST(PreferencesSheet, TheSheetWritesThePreferencesAndThePreviewTakesTheNewColourAtOnce) {
    const SavedWill will;
    MainWindow window(settingsFor(will));
    window.show();
    ASSERT_TRUE(openInPreview(window, will));
    DocumentText& text = *window.session().document().text();
    const std::int64_t answer = firstLinkOf(text, PreviewLink::Kind::Question);
    ASSERT_GE(answer, 0);
    // The highlight is not green yet, so the last check shows a change.
    EXPECT_NE(text.control().charFormatAt(answer).colour, std::optional<std::uint32_t>(0x00AA00));

    whenModal<PreferencesDialog>([](PreferencesDialog* dialog) {
        for (auto* box : dialog->findChildren<QCheckBox*>())
            if (box->accessibleName() == "Don't print the return address block on letters")
                box->setChecked(true);
        dialog->tabs()->setCurrentIndex(1); // the user looks at Print
        dialog->tabs()->setCurrentIndex(3); // and at Preview, and picks green
        dialog->chooseHighlightColour(0x00AA00);
        dialog->accept();
    });
    window.action(Command::Preferences)->trigger();

    // Checking the box labelled "Don't print the return address block" is expected to turn
    // PrintLetterHead on.
    EXPECT_TRUE(window.preferences().isOn(Preference::PrintLetterHead));
    EXPECT_EQ(window.preferences().highlightColour(), 0x00AA00u);
    // The colour already applied to the answer changes without reopening the document or the
    // preview.
    EXPECT_EQ(text.control().charFormatAt(answer).colour, std::optional<std::uint32_t>(0x00AA00))
        << "the preview takes the new colour at once";
}

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

// A later start, in a thread of its own as it would be in a process of its
// own, while this one goes on answering.
bool handOverFromAnotherStart(const QString& socketPath, const QStringList& arguments) {
    // Written by the other thread and read by this loop, so the flag is atomic; the plain bool is
    // read only after join.
    std::atomic<bool> done = false;
    bool taken = false;
    std::thread later([&] {
        taken = SingleInstance(socketPath).handOver(arguments);
        done = true;
    });
    // The main thread keeps processing events so that the instance listening here can accept the
    // connection and answer the hand-over.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    return taken;
}

QString scratchSocket(const char* name) {
    // Removes a socket file left by an earlier run so that listen can bind the path.
    const fs::path path = fs::path(::testing::TempDir()) / name;
    fs::remove(path);
    return QString::fromStdString(path.string());
}

TEST(SingleInstance, ALaterStartHandsItsDocumentToTheRunningWindow) {
    const SavedWill will;
    MainWindow window(settingsFor(will));
    window.show();
    const QString socket = scratchSocket("running.socket");
    SingleInstance instance(socket);
    // The instance listens before the window is connected to it, so a hand-over has someone to
    // answer it.
    ASSERT_TRUE(instance.listen());
    window.acceptLaterStarts(instance);

    EXPECT_TRUE(handOverFromAnotherStart(socket, {QString::fromStdString(will.document.string())}));
    // The document opens through events after the hand-over returns, so the comparison is retried
    // until the window reaches the interview.
    QTRY_COMPARE(window.mode(), ApplicationMode::Interview);
    EXPECT_EQ(window.session().document().path(), will.document.string());
}

TEST(SingleInstance, ASocketLeftByACrashIsTakenOverNotObeyed) {
    const QString socket = scratchSocket("stale.socket");
    // A socket file that nobody listens on any more, as a crash leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socket.toLocal8Bit();
    // Copies the path together with its terminating null into sun_path.
    std::memcpy(address.sun_path, path.constData(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path.toStdString()));

    // A hand-over to the stale socket, allowed 500 as its last argument, is expected to report
    // false rather than claim a running instance took the document.
    EXPECT_FALSE(SingleInstance(socket).handOver({QStringLiteral("will.lcr")}, 500));
    SingleInstance first(socket);
    // listen is expected to succeed although the file is still at the path.
    EXPECT_TRUE(first.listen()) << "the stale socket does not keep the program from starting";
    QStringList received;
    QObject::connect(&first, &SingleInstance::argumentsReceived,
                     [&](const QStringList& args) { received = args; });
    // Arguments handed over by a later start reach argumentsReceived of the new first instance
    // unchanged and in order.
    EXPECT_TRUE(handOverFromAnotherStart(socket, {QStringLiteral("-lc"), QStringLiteral("x")}));
    QTRY_COMPARE(received, QStringList({QStringLiteral("-lc"), QStringLiteral("x")}));
}

} // namespace
} // namespace lawcrate
