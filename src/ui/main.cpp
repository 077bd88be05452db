// lawcrate: the desktop program.

#include <map>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplashScreen>
#include <QStorageInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/catalog_builder.h"
#include "app/preferences.h"
#include "app/startup_services.h"
#include "document/document_backups.h"
#include "platform/ini_file.h"
#include "platform/program_folders.h"
#include "platform/runtime_folder.h"
#include "platform/user_folders.h"
#include "template/template_folders.h"
#include "ui/business_selector_wizard.h"
#include "ui/command_line.h"
#include "ui/entry_controls.h"
#include "ui/interview_window.h"
#include "ui/main_screen.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"
#include "ui/question_pane.h"
#include "ui/single_instance.h"
#include "ui/svg_picture.h"
#include "ui/toolbars_dialog.h"
#include "ui/will_selector_wizard.h"

namespace {

constexpr qint64 kMinimumFreeKilobytes = 3072;

lawcrate::Document::Settings desktopSettings() {
    lawcrate::Document::Settings s;
    // A document's template is looked for where the New Document list finds templates.
    for (const lawcrate::CatalogFolder& folder : lawcrate::DefaultCatalogFolders())
        if (!folder.path.empty()) s.templateFolders.push_back(folder.path);
    s.backupFolder = lawcrate::userFolder();
    s.composition =
        lawcrate::CompositionSettings::From(lawcrate::IniFile::load(lawcrate::settingsFilePath()));
    return s;
}

// The free space where the program keeps the user's files (the nearest
// folder of that path that exists).
qint64 freeKilobytesForUserFiles() {
    std::filesystem::path folder = lawcrate::userFolder();
    std::error_code ec;
    while (!folder.empty() && !std::filesystem::exists(folder, ec) && folder.has_parent_path() &&
           folder != folder.parent_path())
        folder = folder.parent_path();
    const QStorageInfo storage(QString::fromStdString(folder.string()));
    return storage.isValid() ? storage.bytesAvailable() / 1024 : -1;
}

// A wizard for its picture, shown without waiting for it; null for another view.
std::unique_ptr<QWizard> diagnosticWizard(const QString& view, QWidget* parent) {
    if (view == QStringLiteral("business-selector"))
        return std::make_unique<lawcrate::BusinessSelectorWizard>(parent);
    if (view != QStringLiteral("will-selector")) return nullptr;
    // The wills group as a catalog holding all seven wills gives it.
    return std::make_unique<lawcrate::WillSelectorWizard>(
        std::vector<lawcrate::WillChoice>{
            {"Simple Will", "S_WILL.CSI"},
            {"Will for a Married Person", "SPOUSE.CSI"},
            {"Will with a Trust for Minor Children", "MTRUST.CSI"},
            {"Will for a Parent of Adult Children", "ADULTS.CSI"},
            {"Will for a Single Person", "SINGEL.CSI"},
            {"Will for a Remarried Parent of Minor Children", "MMINOR.CSI"},
            {"Will for a Remarried Parent of Adult Children", "MADULT.CSI"}},
        parent);
}

} // namespace

int main(int argc, char** argv) {
    lawcrate::prepareRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lawcrate"));
    QApplication::setDesktopFileName(QStringLiteral("lawcrate"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/artwork/lawcrate.svg")));

    const QStringList arguments = app.arguments().mid(1);
    const lawcrate::LaunchRequest request = lawcrate::ParseLaunchRequest(arguments);
    if (request.help) {
        std::fputs(qPrintable(request.helpText), stdout);
        return 0;
    }
    if (!request.error.isEmpty()) {
        std::fprintf(stderr, "lawcrate: %s\n", qPrintable(request.error));
        return 2;
    }
    if (request.switches.embedding) {
        std::fputs("lawcrate: embedded documents and automation are not available on this "
                   "platform.\n",
                   stderr);
        return 1;
    }

    // One program per user: a later start hands its request to the first.
    const bool diagnostics = !request.screenshot.isEmpty() || request.quitWhenShown;
    lawcrate::SingleInstance instance(diagnostics ? QString()
                                                  : lawcrate::SingleInstance::defaultSocketPath());
    if (instance.handOver(arguments)) return 0;
    instance.listen();

    const qint64 freeKilobytes = freeKilobytesForUserFiles();
    if (freeKilobytes >= 0 && freeKilobytes < kMinimumFreeKilobytes) {
        QMessageBox::critical(nullptr, QStringLiteral("Unable to open program"),
                              QStringLiteral("This program cannot be opened due to a lack of "
                                             "available hard drive space. \n\nPlease remove "
                                             "unneeded files before opening this program again."));
        return 1;
    }

    // The splash shows while the window is made, and goes when it shows (or
    // after three seconds at most).
    // With "Display the program in 16 colors only" there is no splash picture.
    std::unique_ptr<QSplashScreen> splash;
    if (!diagnostics && !lawcrate::Preferences(lawcrate::settingsFilePath())
                             .isOn(lawcrate::Preference::Display16)) {
        splash = std::make_unique<QSplashScreen>(lawcrate::RenderSvg(
            QStringLiteral(":/artwork/splash.svg"), QSize(480, 300), app.devicePixelRatio()));
        splash->show();
        QTimer::singleShot(3000, splash.get(), &QWidget::close);
        app.processEvents();
    }
    // Backups that a run which ended abnormally left behind are kept under
    // numbered names, so that this run's backups do not replace them.
    const lawcrate::Document::Settings settings = desktopSettings();
    lawcrate::KeepLeftoverBackups(settings.backupFolder);

    lawcrate::MainWindow window(settings);
    if (!diagnostics) window.restorePlacement();
    window.show();
    if (splash) splash->finish(&window);
    window.openDictionary(lawcrate::ProgramDataFolder() + "/data/" +
                          lawcrate::kLegalDictionaryFile);
    lawcrate::StartupServices services;
    services.openAll(window.notifier(), lawcrate::userFolder(), lawcrate::settingsFilePath());
    window.actOn(request);
    window.acceptLaterStarts(instance);

    if (request.view == QStringLiteral("preview"))
        window.showDocumentIn(lawcrate::ApplicationMode::Preview);
    else if (request.view == QStringLiteral("editor"))
        window.showDocumentIn(lawcrate::ApplicationMode::Editor);
    if (!request.hover.isEmpty()) window.mainScreen()->pointAt(request.hover);
    // A wizard takes the Next presses itself.
    std::unique_ptr<QWizard> wizard = diagnosticWizard(request.view, &window);
    if (wizard) {
        wizard->show();
        for (int i = 0; i < request.nextPresses; ++i)
            wizard->next();
    } else {
        for (int i = 0; i < request.nextPresses; ++i)
            window.interviewWindow()->nextButton()->click();
    }
    if (request.view == QStringLiteral("calendar")) {
        if (auto* box = window.interviewWindow()->findChild<lawcrate::DateLineEdit*>())
            box->openCalendar();
    } else if (request.view == QStringLiteral("calculator")) {
        if (auto* box = window.interviewWindow()->findChild<lawcrate::NumberLineEdit*>())
            box->openCalculator();
    } else if (request.view == QStringLiteral("definition")) {
        window.interviewWindow()->questionPane()->activateLink(0);
    }
    // The preferences sheet or a wizard, shown without waiting for it, for its picture.
    std::unique_ptr<QDialog> sheet = std::move(wizard);
    if (request.view == QStringLiteral("preferences"))
        sheet = std::make_unique<lawcrate::PreferencesDialog>(
            lawcrate::ReadPreferencesSheet(window.preferences()),
            window.preferences().customColours(), &window);
    else if (request.view == QStringLiteral("toolbars"))
        sheet = std::make_unique<lawcrate::ToolbarsDialog>(window.toolbarSettings(), &window);
    if (sheet) sheet->show();
    // A command that opens a modal window, run once the event loop runs.
    static const std::map<QString, lawcrate::Command> modalCommands = {
        {QStringLiteral("new"), lawcrate::Command::New},
        {QStringLiteral("print"), lawcrate::Command::Print},
        {QStringLiteral("print-preview"), lawcrate::Command::PrintPreview},
        {QStringLiteral("summary"), lawcrate::Command::SummaryInfo},
        {QStringLiteral("worksheet"), lawcrate::Command::PrintAllQuestions}};
    if (auto it = modalCommands.find(request.view); it != modalCommands.end())
        QTimer::singleShot(0, &window,
                           [&window, command = it->second] { window.action(command)->trigger(); });
    if (request.quitWhenShown) {
        // The main screen's first paint ends the run.
        QObject::connect(window.mainScreen(), &lawcrate::MainScreen::painted, &app,
                         [] { QCoreApplication::exit(0); });
    } else if (diagnostics) {
        QWidget* sheetShown = sheet.get();
        QTimer::singleShot(600, &window, [sheetShown, &window, file = request.screenshot] {
            QWidget* shown = sheetShown                          ? sheetShown
                             : QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                 : &window;
            // Pop-ups are windows of their own: drawn over the picture where they lie.
            QPixmap picture = shown->grab();
            QPainter painter(&picture);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != shown && top->isVisible() && top->windowType() == Qt::Popup)
                    painter.drawPixmap(top->geometry().topLeft() - shown->geometry().topLeft(),
                                       top->grab());
            painter.end();
            QCoreApplication::exit(picture.save(file) ? 0 : 1);
        });
    }
    return app.exec();
}
