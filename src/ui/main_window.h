#pragma once
// The program's one top-level window. Two panes take turns: the document
// view while a document is open, the main screen otherwise. Its menus and
// toolbar follow the application mode as the frame commands say; what a
// command does is the document session's.

#include <QMainWindow>
#include <map>
#include <memory>
#include <optional>

#include "app/catalog_builder.h"
#include "app/frame_commands.h"
#include "app/preferences.h"
#include "app/recent_files.h"
#include "app/toolbar_settings.h"
#include "dictionary/legal_dictionary.h"
#include "ui/command_line.h"
#include "ui/message_box_notifier.h"
#include "ui/window_document_host.h"

class QStackedWidget;
class QAction;
class QToolBar;

namespace lawcrate {

class CcsiEntryField;
class DocumentOutput;
class DocumentSession;
class DocumentView;
class InterviewWindow;
class MainScreen;
class PageModel;
class SingleInstance;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Document::Settings settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    bool openDocument(const QString& path);
    bool newDocument(const QString& templatePath);
    // Does what a start of the program asked: open documents, the program's
    // switches. A later start's request comes here too.
    void actOn(const LaunchRequest& request);
    // The legal dictionary at path, opened once for the whole run; the user
    // hears when it cannot be, and the program runs on without definitions.
    bool openDictionary(const std::string& path);
    // A later start's request: the window comes to the front and acts on it.
    void acceptLaterStarts(SingleInstance& instance);
    // The open document in the preview or the editor, as their commands show it.
    void showDocumentIn(ApplicationMode mode);

    ApplicationMode mode() const { return mode_; }
    QAction* action(Command command) const { return actions_.at(command); }
    DocumentSession& session() { return *session_; }
    DocumentView* documentView() const { return view_; }
    InterviewWindow* interviewWindow() const { return interview_; }
    MainScreen* mainScreen() const { return mainScreen_; }
    PageModel* pageModel() const { return pageModel_.get(); }
    Preferences& preferences() { return preferences_; }
    Notifier& notifier() { return notifier_; }

    // The placement saved at the last exit, before the window is first shown.
    void restorePlacement();
    RecentFiles& recentFiles() { return recent_; }

    // The catalog of the templates, built the first time it is needed in a
    // run; the places it is built from can be changed before that.
    const DocumentCatalog& catalog();
    void setCatalogPlaces(std::vector<CatalogFolder> folders, std::string cachePath);

    QToolBar* toolbar(Toolbar kind) const { return toolbars_.at(kind); }
    const ToolbarSettings& toolbarSettings() const { return toolbarSettings_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createActions();
    void createToolbars();
    void applyToolbarSettings();
    void restoreToolbarArrangement();
    void saveToolbarArrangement();
    void editToolbars();
    void run(Command command);
    bool enterMode(ApplicationMode mode);
    void showDocumentText();
    void rebuildMenus();
    void updateCommands();
    void goToQuestion(const CcsiEntryField* field, std::uint16_t instance);
    // The document's interview in the interview window: started, or resumed
    // where it stopped, when none runs yet.
    void ensureInterview();
    // Before the document is saved or closed: the answer being typed is kept.
    bool storeAnswerBeingTyped();
    void showDefinitionOf(const QString& term, const QPoint& globalPosition);
    void openWithDialog();
    void newWithDialog();
    // A health care document asked for by its generic name: its state is chosen first.
    void newStateDocument(const std::string& templateWord);
    void notAvailableYet(const QString& what);
    void editPreferences();

    bool exportToEditor();
    void find(bool again);
    void savePlacement();
    void addRecentEntries(QMenu* file);
    void openFile(const QString& path);
    void showPreviewNotice();
    void showDefinition(std::uint32_t entry, const QPoint& globalPosition);

    Preferences preferences_;
    RecentFiles recent_;
    QString lastSearch_;
    bool clipboardHasText_ = false;
    std::unique_ptr<CompoundFile> dictionaryFile_;
    LegalDictionary dictionary_;
    MessageBoxNotifier notifier_;
    WindowDocumentHost host_;
    std::unique_ptr<DocumentSession> session_;
    std::unique_ptr<DocumentOutput> output_;
    std::unique_ptr<PageModel> pageModel_;
    QStackedWidget* panes_;
    InterviewWindow* interview_;
    DocumentView* view_;
    MainScreen* mainScreen_;
    std::map<Toolbar, QToolBar*> toolbars_;
    ToolbarSettings toolbarSettings_;
    std::map<Command, QAction*> actions_;
    ApplicationMode mode_ = ApplicationMode::MainScreen;
    std::vector<CatalogFolder> catalogFolders_;
    std::string catalogCachePath_;
    std::optional<CatalogBuild> catalog_;
};

} // namespace lawcrate
