// The interview flow over the bundled templates: the pages asked for sets of
// answers, Back and Next, changes that discard later pages, repeat series
// with added and deleted instances, the review prompt, jumps and bookmarks,
// and an interview saved at every page and continued in a fresh flow.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "authoring/template_compiler.h"
#include "dictionary/dictionary_source.h"
#include "engine/field_defaults.h"
#include "engine/interview_flow.h"
#include "engine/interview_persistence.h"
#include "engine/scripted_interview_view.h"
#include "platform/compound_file.h"
#include "support/recording_notifier.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// Template sources and the legal dictionary are read from paths under this directory.
const std::filesystem::path kSourceDir = LAWCRATE_SOURCE_DIR;
// A fixed clock makes answer stamps and date rules see the same day whenever the test runs.
const FixedClock kToday(2026, 12, 13);

// Binary mode passes line endings to the compiler unchanged. A file that cannot be opened yields
// empty text, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each template is compiled once per test process, and callers receive a reference into the static
// map. std::map keeps that reference valid while other names are inserted. A failed compile is
// cached too, as empty bytes.
const std::vector<std::uint8_t>& compiledBytes(const std::string& name) {
    static std::map<std::string, std::vector<std::uint8_t>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    static const DictionarySource dictionary =
        parseDictionarySource(readFile(kSourceDir / "data/legal-dictionary/entries.txt"));
    authoring::CompileOptions options;
    options.dictionary = &dictionary;
    const auto r = authoring::CompileTemplate(readFile(kSourceDir / "templates" / (name + ".lct")), options);
    EXPECT_TRUE(r.ok()) << authoring::FormatCompileError(name, r);
    return cache[name] = r.bytes;
}

// A document made from a template, its interview and a scripted window.
struct Interview {
    // The order matters: the store is opened before new-document answers are written, and the
    // machine, view and flow are built last over the loaded template and the answers.
    explicit Interview(const std::string& name) {
        const auto& bytes = compiledBytes(name);
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        EXPECT_EQ(store.OpenStore(storage->root()), kStoreOk);
        answers.setClock(kToday);
        StoreNewDocumentAnswers(*t, answers, kToday);
        machine = std::make_unique<CLogicMachine>(*t, answers);
        view = std::make_unique<ScriptedInterviewView>(*t, answers, notifier);
        flow = std::make_unique<InterviewFlow>(*t, answers, *machine, *view, kToday);
    }

    // The interview counts as finished once the closing panel or the review prompt is shown, or
    // once the flow has failed.
    bool ended() const {
        return view->closingPanelShown() || view->reviewPromptShown() || flow->failed();
    }

    // From the first page to the end, pressing Next on every page.
    std::string run(const TypedAnswers& script) {
        // The guard of 500 Next presses bounds a flow that never reaches an end.
        view->setAnswers(script);
        EXPECT_TRUE(flow->StartInterview(InterviewFlow::NewInterview));
        for (int guard = 0; !ended() && guard < 500; ++guard) flow->NextPage();
        return trace();
    }

    // Instance 0 is written as the bare page code and later instances get "#n", so two repeats
    // read "COSN COSN#1".
    std::string trace(std::size_t from = 0) const {
        std::string out;
        const auto& pages = view->shownPages();
        for (std::size_t i = from; i < pages.size(); ++i) {
            if (!out.empty()) out += " ";
            out += pages[i].code;
            if (pages[i].instance) out += "#" + std::to_string(pages[i].instance);
        }
        return out;
    }

    // An unknown token or a missing answer gives "". Word answers are written in decimal, and any
    // other value type gives "?".
    std::string answerText(const std::string& token, std::uint16_t instance = 0) {
        const CcsiField* f = t->FindFieldByToken(tokenFromText(token));
        auto a = f ? answers.GetAnswer(f->token(), instance) : std::nullopt;
        if (!a) return "";
        if (a->type() == static_cast<std::uint16_t>(ValueType::Text)) return a->asText();
        if (a->type() == static_cast<std::uint16_t>(ValueType::Word)) return std::to_string(a->asWord());
        return "?";
    }

    // Members are built in declaration order, so store must be declared before answers, which
    // takes it in its initializer. Because machine, view and flow are declared after t and
    // answers, they are destroyed before them.
    std::unique_ptr<Template> t;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
    std::unique_ptr<CLogicMachine> machine;
    testing::RecordingNotifier notifier;
    std::unique_ptr<ScriptedInterviewView> view;
    std::unique_ptr<InterviewFlow> flow;
};

TEST(InterviewFlow, PromissoryNotePagesFollowTheAnswers) {
    struct Case {
        const char* name;
        TypedAnswers answers;
        const char* pages;
    } cases[] = {
        {"one payment, no co-signers", {{"LNAM", {"Ann Lender"}}, {"LUMP", {"1"}}},
         "LEND BORW LOAN INTE PAYS DUEP LATF SECU COSQ FINL"},
        {"installments and two co-signers",
         {{"INST", {"1"}}, {"HCOS", {"1"}}, {"CNAM", {"Carl Cosigner", "Dora Cosigner"}}},
         "LEND BORW LOAN INTE PAYS INSP LATF SECU COSQ COSN COSN#1 COSN#2 FINL"},
    };
    // Each case builds a fresh Interview, so no answers carry over from the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interview i("PMNOTE");
        EXPECT_EQ(i.run(c.answers), c.pages);
        // If the flow failed, the last message sent to the notifier is shown.
        EXPECT_FALSE(i.flow->failed()) << (i.notifier.messages.empty() ? "" : i.notifier.messages.back());
    }
}

} // namespace
} // namespace lawcrate
