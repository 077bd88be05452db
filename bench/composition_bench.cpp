// Composition of a long document made from the bundled will's text: the
// body repeated until the text runs to about 100 pages, then composed in
// full, one answer changed (an incremental update of one fragment), and
// the document's streams written and read back.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "answers/field_defaults.h"
#include "document/composition.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/document_text.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/long_will.h"
#include "support/recording_notifier.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

struct LongDocument {
    explicit LongDocument(int copies = 50) {
        bytes =
            testing::compileWithBundledDictionary(testing::longWillSource(copies), "SINGEL.lct");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        store.OpenStore(storage->root());
        StoreNewDocumentAnswers(*t, answers, systemClock());
        answers.SetAnswer(AnswerValue::text("Tess Testator"),
                          *t->FindFieldByToken(makeToken("TNAM")), 0);
    }
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<Template> t;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
};

void fullComposition(benchmark::State& state) {
    LongDocument doc;
    DocumentText text(*doc.t, doc.answers);
    for (auto _ : state)
        text.ComposeFull();
    state.SetLabel(std::to_string(text.control().length() / 3000) +
                   " pages of about 3000 characters");
}

// The argument is the number of copies of the will's body (50 make about
// 100 pages), to show how the update grows with the document's length.
void incrementalUpdate(benchmark::State& state) {
    LongDocument doc(static_cast<int>(state.range(0)));
    DocumentText text(*doc.t, doc.answers);
    text.ComposeFull();
    state.SetLabel(std::to_string(text.control().length() / 3000) +
                   " pages of about 3000 characters");
    const CcsiField& name = *doc.t->FindFieldByToken(makeToken("TNAM"));
    int i = 0;
    for (auto _ : state)
        doc.answers.SetAnswer(
            AnswerValue::text(i++ % 2 ? "Tess Testator" : "Theodora Testator-Smith"), name, 0,
            true);
}

void saveAndReopen(benchmark::State& state) {
    LongDocument doc;
    DocumentText text(*doc.t, doc.answers);
    text.ComposeFull();
    DocumentContents contents = NewDocumentContents(*doc.t, "SINGEL.CSI", "", 0);
    contents.rtf = ComposeDocument(*doc.t, doc.answers, {}).rtf;
    for (auto _ : state) {
        auto file = CompoundFile::createInMemory();
        WriteDocumentStreams(contents, *doc.t, file->root());
        const Bytes bytes = file->toBytes();
        auto back = CompoundFile::fromBytes(bytes);
        benchmark::DoNotOptimize(ReadHeader(back->root()));
        benchmark::DoNotOptimize(ReadSummaryInformation(back->root()));
        benchmark::DoNotOptimize(ReadPreviewState(
            *doc.t, static_cast<std::size_t>(text.control().length()), back->root(), true));
    }
}

// The same through the disk: a new file committed (temporary file, flush,
// rename), then opened and read.
void saveAndReopenOnDisk(benchmark::State& state) {
    LongDocument doc;
    DocumentText text(*doc.t, doc.answers);
    text.ComposeFull();
    DocumentContents contents = NewDocumentContents(*doc.t, "SINGEL.CSI", "", 0);
    contents.rtf = ComposeDocument(*doc.t, doc.answers, {}).rtf;
    const std::string path = "/tmp/lawcrate-composition-bench.lcr";
    for (auto _ : state) {
        {
            auto file = CompoundFile::create(path);
            WriteDocumentStreams(contents, *doc.t, file->root());
            file->commit();
        }
        auto back = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
        benchmark::DoNotOptimize(ReadHeader(back->root()));
        benchmark::DoNotOptimize(ReadPreviewState(
            *doc.t, static_cast<std::size_t>(text.control().length()), back->root(), true));
    }
    std::remove(path.c_str());
}

// What the user waits for: the document saved as the program saves it (the
// control's RTF, the owed shifts written into the tables, all streams, one
// commit), closed, and opened again (classification, template, RTF into the
// control, tables checked).
void saveAndOpenTheDocument(benchmark::State& state) {
    LongDocument long_;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "lawcrate-composition-bench";
    std::filesystem::create_directories(folder);
    const std::string templatePath = (folder / "LONGWILL.CSI").string();
    testing::writeFile(templatePath, long_.bytes);
    const std::string path = (folder / "will.lcr").string();
    testing::RecordingNotifier quiet;
    DocumentHost host;
    Document::Settings settings;
    settings.templateFolders = {folder.string()};
    settings.backupFolder = folder.string();
    Document doc(quiet, host, settings);
    if (!doc.NewDocument(templatePath)) state.SkipWithError("no new document");
    int i = 0;
    for (auto _ : state) {
        const CcsiField& name = *doc.tmpl()->FindFieldByToken(makeToken("TNAM"));
        doc.answers()->SetAnswer(
            AnswerValue::text(i++ % 2 ? "Tess Testator" : "Theodora Testator-Smith"), name, 0,
            true);
        // The document holds its file while open: it is closed to be opened.
        if (!doc.SaveDocument(path) || !doc.Close() || !doc.OpenDocument(path)) {
            state.SkipWithError("not saved and opened again");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(fullComposition)->Unit(benchmark::kMillisecond);
BENCHMARK(saveAndOpenTheDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(saveAndReopenOnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(incrementalUpdate)->Arg(5)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveAndReopen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lawcrate

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
