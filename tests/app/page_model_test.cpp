// The page model's input rules, typed through every view of the interview:
// the model itself, the scripted view (answers files) and the terminal.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/page_model.h"
#include "app/scripted_interview_view.h"
#include "cli/terminal_interview_view.h"
#include "input_cases.h"
#include "platform/encoding.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "support/recording_notifier.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

using testing::InputCase;

std::uint32_t tokenOf(const std::string& text);

struct NoteFixture {
    NoteFixture() {
        const auto& bytes = testing::bundledTemplateBytes("PMNOTE");
        file = CompoundFile::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        answers = std::make_unique<testing::NewDocumentAnswers>(*t);
    }
    InterviewPage page() const {
        InterviewPage p;
        p.templateName = "INTE";
        for (const std::string& token : testing::kInputPageFields)
            p.fields.push_back(t->FindFieldByToken(tokenOf(token)));
        return p;
    }
    std::unique_ptr<CompoundFile> file;
    std::unique_ptr<Template> t;
    std::unique_ptr<testing::NewDocumentAnswers> answers;
    testing::RecordingNotifier notifier;
};

std::uint32_t tokenOf(const std::string& text) {
    std::uint32_t token = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        token |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return token;
}

std::size_t indexOf(const std::string& token) {
    for (std::size_t i = 0; i < testing::kInputPageFields.size(); ++i)
        if (testing::kInputPageFields[i] == token) return i;
    ADD_FAILURE() << token;
    return 0;
}

std::string held(const PageControl& c) {
    if (c.kind == FieldKind::CheckBox || c.kind == FieldKind::Choice)
        return c.checked ? "[x]" : "[ ]";
    return cp1252ToUtf8(c.text);
}

// Types one case into a fresh page through a view; returns whether it was accepted.
using Typist = std::function<bool(NoteFixture&, PageModel*&, const InputCase&)>;

void checkEveryCase(const Typist& type) {
    for (const InputCase& c : testing::kInputCases) {
        SCOPED_TRACE(c.what);
        NoteFixture f;
        f.answers->answers.ClearAnswer(makeToken("DUED"), 0);
        PageModel* model = nullptr;
        EXPECT_EQ(type(f, model, c), c.accepted);
        ASSERT_TRUE(model);
        EXPECT_EQ(held(model->pageControls()[indexOf(c.token)]), c.holds);
    }
}

TEST(PageModelInput, TheModelAcceptsOrRefusesEachKindOfControl) {
    checkEveryCase([](NoteFixture& f, PageModel*& model, const InputCase& c) {
        static std::unique_ptr<PageModel> owned;
        owned = std::make_unique<PageModel>(*f.t, f.answers->answers, f.notifier);
        model = owned.get();
        model->showPage(f.page());
        const EnteredValue v = model->enter(indexOf(c.token), utf8ToCp1252(c.typed));
        EXPECT_EQ(v.accepted(), v.refusal.empty());
        return v.accepted();
    });
}

TEST(PageModelInput, AnswersFilesFollowTheSameRules) {
    checkEveryCase([](NoteFixture& f, PageModel*& model, const InputCase& c) {
        static std::unique_ptr<ScriptedInterviewView> view;
        view = std::make_unique<ScriptedInterviewView>(*f.t, f.answers->answers, f.notifier);
        model = &view->model();
        model->showPage(f.page());
        const bool accepted = view->type(c.token, c.typed);
        // A refusal is said, as the window's message box would, naming the
        // field: nobody sees the page.
        EXPECT_EQ(f.notifier.messages.empty(), accepted);
        if (!accepted && !f.notifier.messages.empty()) {
            EXPECT_EQ(f.notifier.messages.back().rfind(c.token, 0), 0u)
                << f.notifier.messages.back();
        }
        EXPECT_EQ(view->inputRefused(), !accepted);
        return accepted;
    });
}

TEST(PageModelInput, TheTerminalFollowsTheSameRules) {
    checkEveryCase([](NoteFixture& f, PageModel*& model, const InputCase& c) {
        static std::ostringstream out;
        static std::unique_ptr<TerminalInterviewView> view;
        out.str("");
        view = std::make_unique<TerminalInterviewView>(*f.t, f.answers->answers, out, f.notifier);
        model = &view->model();
        model->showPage(f.page());
        out.str("");
        const bool accepted = view->enter(indexOf(c.token) + 1, c.typed);
        // A refusal says why at the prompt, after the field's number.
        EXPECT_EQ(out.str().empty(), accepted) << out.str();
        if (!accepted) {
            EXPECT_EQ(out.str().rfind(std::to_string(indexOf(c.token) + 1) + ". ", 0), 0u)
                << out.str();
        }
        return accepted;
    });
}

TEST(PageModelInput, OneOptionOfAPageIsChosenAtATime) {
    NoteFixture f;
    PageModel model(*f.t, f.answers->answers, f.notifier);
    model.showPage(f.page());
    const std::size_t noInterest = indexOf("NOIN"), interest = indexOf("INTR");
    ASSERT_TRUE(model.enter(noInterest, "").accepted());
    ASSERT_TRUE(model.enter(interest, "").accepted());
    EXPECT_FALSE(model.pageControls()[noInterest].checked);
    EXPECT_TRUE(model.pageControls()[interest].checked);
    // Nothing typed turns a check box over; "no" clears an option.
    const std::size_t late = indexOf("LATE");
    ASSERT_TRUE(model.enter(late, "").accepted());
    EXPECT_TRUE(model.pageControls()[late].checked);
    ASSERT_TRUE(model.enter(late, "").accepted());
    EXPECT_FALSE(model.pageControls()[late].checked);
    ASSERT_TRUE(model.enter(interest, "no").accepted());
    EXPECT_FALSE(model.pageControls()[interest].checked);
}

TEST(PageModelInput, ARefusedInputKeepsWhatTheControlHeld) {
    NoteFixture f;
    PageModel model(*f.t, f.answers->answers, f.notifier);
    model.showPage(f.page());
    const std::size_t amount = indexOf("AMNT");
    ASSERT_TRUE(model.enter(amount, "5000").accepted());
    const EnteredValue refused = model.enter(amount, "100000000");
    EXPECT_EQ(refused.refusal, "Please enter an amount between\n'0.00' and '99,999,999.00'.");
    EXPECT_EQ(model.pageControls()[amount].text, "5000");
    EXPECT_EQ(model.enter(amount, "12abc").refusal,
              "'12abc' is not recognizable.\n\nPlease enter a valid amount.");
    EXPECT_EQ(model.enter(indexOf("DUED"), "soon").refusal,
              "The date has been entered in the wrong format.");
}

} // namespace
} // namespace lawcrate
