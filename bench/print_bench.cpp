// Printing a long document to PDF: the bundled will's body repeated until
// the text runs to about 100 pages, printed with page numbers and initials;
// beside it, the word processor turning our RTF of the same text into a PDF,
// which is what a user without our printing would wait for.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "answers/field_defaults.h"
#include "app/office_conversion.h"
#include "document/document_printing.h"
#include "document/document_text.h"
#include "platform/clock.h"
#include "platform/compound_file.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/long_will.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// The text is declared last, so it is destroyed before the answers and the store it reads.
struct LongDocument {
    LongDocument() {
        const auto bytes =
            testing::compileWithBundledDictionary(testing::longWillSource(50), "SINGEL.lct");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        store.OpenStore(storage->root());
        StoreNewDocumentAnswers(*t, answers, systemClock());
        text = std::make_unique<DocumentText>(*t, answers);
        // The text is composed once, here; both benchmarks only read its control.
        text->ComposeFull();
    }
    std::unique_ptr<Template> t;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
    std::unique_ptr<DocumentText> text;
};

LongDocument& longDocument() {
    // The static is built on the first call, so composing the long will happens once, outside any
    // timed loop, and both benchmarks share it.
    static LongDocument doc;
    return doc;
}

PrintRequest pagesWithInitials() {
    PrintRequest request;
    // Only initials are switched on; every other addition keeps its default.
    request.additions.initials = true;
    return request;
}

void printToPdf(benchmark::State& state) {
    LongDocument& doc = longDocument();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = PrintToPdf(doc.text->control(), pagesWithInitials(), "Long will").size();
    // This layout on an 8.5 by 11 inch page, given in layout dots, is built after the loop only to
    // count pages for the label.
    const PrintLayout layout(doc.text->control(), pagesWithInitials(), 8.5 * kLayoutDotsPerInch,
                             11 * kLayoutDotsPerInch);
    state.SetLabel(std::to_string(layout.pages().size()) + " pages, " +
                   std::to_string(bytes / 1024) + " KiB");
}

void wordProcessorRtfToPdf(benchmark::State& state) {
    OfficeConverter converter;
    converter.program = FindOfficeProgram();
    // An empty program path means no word processor was found, so the benchmark is skipped instead
    // of failing.
    if (converter.program.empty()) {
        state.SkipWithError("no word processor (soffice) installed");
        return;
    }
    // The RTF is produced once, before the loop, so only the conversion is timed.
    const std::string rtf = longDocument().text->control().toRtf();
    for (auto _ : state) {
        const OfficeConversion pdf = ConvertRtf(rtf, OfficeFormat::Pdf, converter);
        // A conversion without bytes records its error and ends the loop.
        if (!pdf.bytes) {
            state.SkipWithError(pdf.error.c_str());
            break;
        }
    }
}

BENCHMARK(printToPdf)->Unit(benchmark::kMillisecond);
// The iteration count is fixed at three instead of being chosen by the library.
BENCHMARK(wordProcessorRtfToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace lawcrate

int main(int argc, char** argv) {
    // The platform variable must be set before the application object reads it. The offscreen
    // platform lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
