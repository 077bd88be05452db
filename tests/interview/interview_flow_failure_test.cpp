// A screen program that fails, and a repeat series whose end is missing,
// shut the document down with the fatal-error message instead of looping or
// running on.

#include <gtest/gtest.h>

#include "app/scripted_interview_view.h"
#include "interview/interview_flow.h"
#include "support/logic_image_builder.h"
#include "support/new_document_answers.h"
#include "support/recording_notifier.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

using testing::LogicImageBuilder;
using testing::Program;

// Fields: 0 reserved, 1 a repeat group, 2 a name inside it.
std::unique_ptr<Template> templateWithScreens(const std::vector<Program>& screens) {
    // Builds a template with the three fields and one screen for each program, then stores it in
    // an in-memory compound file and loads it back, so the flow runs on a template read from a
    // file.
    testing::TemplateBuilder b;
    b.addEntryField(nullptr, "ZERO", FieldKind::Text);
    CcsiControlField* group = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
    group->defaultWord = 1;
    CcsiEntryField* name = b.addEntryField(group, "KNAM", FieldKind::Text);
    name->repeating = 1;
    // Node indices 2 and 1 refer to nodes created below; three nodes are added, one for each
    // field.
    name->nodeIndex = 2;
    group->nodeIndex = 1;
    b.addQuestionTemplate("KIDP", "Who?");
    LogicImageBuilder image;
    for (int i = 0; i < 3; ++i)
        image.addNode();
    // Each program becomes a screen, in order: the first case has one screen and the second has
    // three.
    for (const Program& p : screens)
        image.addScreen({}, {}, p);
    image.build(b.info().ruleBase);
    auto file = CompoundFile::createInMemory();
    StoreTemplate(b.info(), file->root());
    return LoadTemplate(file->root());
}

Program page() {
    // Pushes the page code, field 2 (KNAM) and the word 1, then shows the page.
    return Program().pushS("KIDP").pushF(2).pushW(1).op(Opcode::PAGE).end();
}

TEST(InterviewFlowFailure, ShutsTheDocumentDown) {
    struct Case {
        const char* name;
        std::vector<Program> screens;
        TypedAnswers answers;
    } cases[] = {
        {"a screen program fails", {Program().op(Opcode::FAIL).end()}, {}},
        {"a series without its RETVAL screen, ended by an empty page",
         {Program().op(Opcode::RETURN).end(), page(), page()},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = templateWithScreens(c.screens);
        testing::NewDocumentAnswers document(*t);
        DocumentAnswers& answers = document.answers;
        LogicMachine machine(*t, answers);
        testing::RecordingNotifier notifier;
        ScriptedInterviewView view(*t, answers, notifier);
        view.setAnswers(c.answers);
        InterviewFlow flow(*t, answers, machine, view.model());
        flow.StartInterview(InterviewFlow::NewInterview);
        // At most 20 presses; a flow that loops or keeps running without failing stops here with
        // failed() still false, and the test fails.
        for (int i = 0; i < 20 && !flow.failed(); ++i)
            flow.NextPage();
        EXPECT_TRUE(flow.failed());
        EXPECT_TRUE(view.closeRequested());
        // Exactly one message is shown: the fatal-error text, with its caption.
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0], kFatalErrorText);
        EXPECT_EQ(notifier.captions[0], kFatalErrorCaption);
    }
}

} // namespace
} // namespace lawcrate
