// The desktop program as a user waits for it: from starting the program to
// the main screen painted, and from opening a saved document of about 100
// pages to its preview painted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include "document/document.h"
#include "platform/runtime_folder.h"
#include "support/bundled_templates.h"
#include "support/long_will.h"
#include "support/recording_notifier.h"
#include "ui/document_view.h"
#include "ui/main_window.h"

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

BENCHMARK(startToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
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
