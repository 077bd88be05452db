// The desktop program as a user waits for it: from starting the program to
// the main screen painted, from opening a saved document of about 100 pages
// to its preview painted, and in the interview from a keystroke to the
// document following it and from Next to the next page shown.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include "document/document.h"
#include "document/document_text.h"
#include "platform/runtime_folder.h"
#include "support/bundled_templates.h"
#include "support/long_will.h"
#include "support/recording_notifier.h"
#include "ui/document_view.h"
#include "ui/interview_window.h"
#include "ui/main_window.h"
#include "ui/question_pane.h"

extern char** environ;

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// The real program, started as a user starts it, quitting once its main
// screen is painted (--quit-when-shown); the time is the whole process's.
void startToMainScreen(benchmark::State& state) {
    // Its own runtime folder: a running Lawcrate must not take the start over.
    const fs::path runtime = fs::temp_directory_path() / "lawcrate-startup-bench";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    char program[] = LAWCRATE_PROGRAM;
    char option[] = "--quit-when-shown";
    char* argv[] = {program, option, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not reach its main screen");
            break;
        }
    }
    fs::remove_all(runtime);
}

// A saved will of about 100 pages, opened in the main window to the
// preview and painted.
void openToPreviewPainted(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "lawcrate-window-bench";
    fs::create_directories(folder);
    const std::string templatePath = (folder / "LONGWILL.CSI").string();
    testing::writeFile(templatePath, testing::compileWithBundledDictionary(
                                         testing::longWillSource(50), "SINGEL.lct"));
    const std::string path = (folder / "will.lcr").string();
    Document::Settings settings;
    settings.templateFolders = {folder.string()};
    {
        testing::RecordingNotifier quiet;
        DocumentHost host;
        Document doc(quiet, host, settings);
        if (!doc.NewDocument(templatePath)) state.SkipWithError("no new document");
        doc.setMode(ApplicationMode::Preview);
        if (!doc.SaveDocument(path)) state.SkipWithError("not saved");
    }
    MainWindow window(settings);
    window.show();
    for (auto _ : state) {
        if (!window.openDocument(QString::fromStdString(path)) ||
            window.mode() != ApplicationMode::Preview) {
            state.SkipWithError("not opened to the preview");
            break;
        }
        window.documentView()->viewport()->repaint();
        state.PauseTiming();
        // Closed unchanged, so that the next round opens it again.
        window.session().document().setModified(false);
        window.session().document().Close();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}

// The interview of the largest bundled template in the main window, at its
// first page.
struct InterviewOnScreen {
    fs::path folder = fs::temp_directory_path() / "lawcrate-interview-bench";
    Document::Settings settings;
    std::unique_ptr<MainWindow> window;
    InterviewOnScreen() {
        fs::create_directories(folder);
        const std::string path = (folder / "GENPOA.CSI").string();
        testing::writeFile(path, testing::bundledTemplateBytes("GENPOA"));
        settings.templateFolders = {folder.string()};
        window = std::make_unique<MainWindow>(settings);
        window->resize(1100, 800);
        window->show();
        window->newDocument(QString::fromStdString(path));
    }
    ~InterviewOnScreen() {
        window->session().document().setModified(false);
        window.reset();
        fs::remove_all(folder);
    }
};

// A key pressed and released, as the window system delivers it.
void press(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
}

// One keystroke into the page's first box, from the key event to the
// answer in the document's text (typing a letter, then taking it back).
void keystrokeToDocumentText(benchmark::State& state) {
    InterviewOnScreen screen;
    auto* box = qobject_cast<QLineEdit*>(screen.window->interviewWindow()->controlWidget(0));
    if (!box) {
        state.SkipWithError("the first control is not a text box");
        return;
    }
    const DocumentText& text = *screen.window->session().document().text();
    box->setFocus();
    bool letter = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string before = text.control().text();
        state.ResumeTiming();
        if (letter)
            press(box, Qt::Key_A);
        else
            press(box, Qt::Key_Backspace);
        letter = !letter;
        state.PauseTiming();
        const bool followed = text.control().text() != before;
        state.ResumeTiming();
        if (!followed) {
            state.SkipWithError("the document did not follow the keystroke");
            break;
        }
    }
}

// Next, from the key press to the next page built, laid out and painted
// (Back, untimed, returns for the next round).
void nextToPageShown(benchmark::State& state) {
    InterviewOnScreen screen;
    InterviewWindow& interview = *screen.window->interviewWindow();
    const QString first = interview.questionPane()->plainText();
    for (auto _ : state) {
        interview.nextButton()->click();
        interview.repaint();
        state.PauseTiming();
        const bool moved = interview.questionPane()->plainText() != first;
        interview.backButton()->click();
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError("Next did not show the next page");
            break;
        }
    }
}

BENCHMARK(startToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(keystrokeToDocumentText)->Unit(benchmark::kMillisecond);
BENCHMARK(nextToPageShown)->Unit(benchmark::kMillisecond);
BENCHMARK(openToPreviewPainted)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lawcrate

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows keep recent files and placement: never in the user's own settings.
    const auto home = std::filesystem::temp_directory_path() / "lawcrate-window-bench-home";
    std::filesystem::create_directories(home);
    qputenv("LAWCRATE_HOME", QByteArray::fromStdString(home.string()));
    lawcrate::prepareRuntimeFolder();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
