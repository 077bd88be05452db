// The dependency network: readiness, the fixpoint, invalidation and the
// search for the next screen.

#include "logic_fixture.h"

namespace lawcrate::testing {
namespace {

using O = Opcode;

class LogicNetwork : public LogicFixture {
  protected:
    // Rule 0: percent := number × 2. Rule 1: text := "done" once percent is known.
    // Screens: 2 an introduction (always), 3 asks the number, 4 asks the date
    // once the number is known.
    void SetUp() override {
        LogicFixture::SetUp();
        LogicImageBuilder image;
        for (int i = 0; i < kFieldCount; ++i)
            image.addNode();
        image.addRule(
            {kNumber}, {kPercent},
            Program().pushF(kNumber).pushW(2).op(O::MUL).pushF(kPercent).op(O::SET).end());
        image.addRule({kPercent}, {kText}, Program().pushS("done").pushF(kText).op(O::SET).end());
        image.addScreen({}, {}, Program().pushS("Intro").pushW(0).op(O::PAGE).end());
        image.addScreen({kCheck}, {kNumber}, Program().pushS("Number").pushW(0).op(O::PAGE).end());
        image.addScreen({kNumber}, {kDate}, Program().pushS("Date").pushW(0).op(O::PAGE).end());
        image.build(rb());
    }
    RuleBase& rb() { return tmpl->info().ruleBase; }
    void answer(std::uint16_t f, const AnswerValue& v) {
        put(f, v);
        MarkAnswered(rb(), f);
    }
    std::string screenAfter(std::optional<std::uint16_t> program) {
        if (!program) return "none";
        EXPECT_TRUE(machine->Run(*program));
        return machine->pageText;
    }
};

TEST_F(LogicNetwork, TheFixpointRunsReadyRulesUntilNothingChanges) {
    ASSERT_TRUE(RunToFixpoint(*machine));
    EXPECT_EQ(machine->fixpointPass, 1); // nothing was ready
    EXPECT_FALSE(get(kPercent).has_value());

    answer(kNumber, AnswerValue::number(3));
    ASSERT_TRUE(RunToFixpoint(*machine));
    EXPECT_EQ(get(kPercent)->asNumber(), 6);
    EXPECT_EQ(get(kText)->asText(), "done");
    EXPECT_EQ(state(kPercent), NodeState::Computed);
    EXPECT_EQ(machine->fixpointPass, 2); // the second pass changed nothing

    // A rule whose outputs are all valid is not run again.
    put(kNumber, AnswerValue::number(5));
    ASSERT_TRUE(RunToFixpoint(*machine));
    EXPECT_EQ(get(kPercent)->asNumber(), 6);

    // Invalidation reopens the node and everything computed from it.
    InvalidateNode(rb(), kNumber);
    EXPECT_EQ(state(kNumber), NodeState::ReopenedAnswered);
    EXPECT_EQ(state(kPercent), NodeState::Reopened);
    EXPECT_EQ(state(kText), NodeState::Reopened);
    MarkAnswered(rb(), kNumber);
    ASSERT_TRUE(RunToFixpoint(*machine));
    EXPECT_EQ(get(kPercent)->asNumber(), 10);
}

TEST_F(LogicNetwork, PropagateRerunsTheRulesThatDependOnANode) {
    answer(kNumber, AnswerValue::number(3));
    ASSERT_TRUE(RunToFixpoint(*machine));
    put(kNumber, AnswerValue::number(4));
    ASSERT_TRUE(Propagate(*machine, kNumber));
    EXPECT_EQ(get(kPercent)->asNumber(), 8);
}

TEST_F(LogicNetwork, ScreensForwardAndBack) {
    rb().wrapped = false;
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Start, *machine)), "Intro");
    PushHistory(rb());
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Next, *machine)), "Number");
    answer(kNumber, AnswerValue::number(1));
    PushHistory(rb());
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Next, *machine)), "Date");
    EXPECT_EQ(rb().currentScreen, 4u);

    // Back returns to the number screen and asks it again.
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Back, *machine)), "Number");
    EXPECT_EQ(rb().currentScreen, 3u);
    EXPECT_EQ(state(kNumber), NodeState::ReopenedAnswered);
    EXPECT_EQ(rb().screenHistory.size(), 1u);

    // Once round the screens, a full search ends.
    answer(kNumber, AnswerValue::number(1));
    answer(kDate, AnswerValue::date(2451545));
    rb().currentScreen = 4;
    rb().wrapped = false;
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Next, *machine)),
              "Intro"); // wrapped to the start
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Next, *machine)), "none");
}

TEST_F(LogicNetwork, BackWithoutHistoryAndScreensOutOfRange) {
    rb().currentScreen = 3;
    EXPECT_EQ(FindScreen(ScreenSearch::Back, *machine), std::nullopt);
    EXPECT_EQ(rb().currentScreen, 3u);
    EXPECT_EQ(FindScreen(static_cast<ScreenSearch>(7), *machine), std::nullopt);

    // A current screen past the table wraps instead of reading beyond it.
    rb().currentScreen = 40;
    rb().wrapped = false;
    EXPECT_EQ(screenAfter(FindScreen(ScreenSearch::Start, *machine)), "Intro");

    EXPECT_FALSE(StepBack(rb(), 2)); // would go below the first screen
    rb().currentScreen = 4;
    EXPECT_TRUE(StepBack(rb(), 2));
    EXPECT_EQ(rb().currentScreen, 2u);
    EXPECT_EQ(ProgramOf(rb(), 1), std::nullopt); // a rule, not a screen
    EXPECT_TRUE(ProgramOf(rb(), 4).has_value());
}

TEST_F(LogicNetwork, ResetScreensReopensWhatTheyAsked) {
    answer(kNumber, AnswerValue::number(1));
    rb().currentScreen = 3;
    PushHistory(rb());
    rb().currentScreen = 4;
    ResetScreens(*machine);
    EXPECT_EQ(state(kNumber), NodeState::ReopenedAnswered);
    EXPECT_TRUE(rb().screenHistory.empty());
    EXPECT_EQ(rb().currentScreen, rb().ruleCount());
}

TEST_F(LogicNetwork, ReadinessOfRulesAndScreens) {
    EXPECT_FALSE(RuleReady(rb(), 0)); // its input is not valid
    MarkComputed(rb(), kNumber);
    EXPECT_TRUE(RuleReady(rb(), 0));
    MarkComputed(rb(), kPercent);
    EXPECT_FALSE(RuleReady(rb(), 0));    // nothing left to compute
    EXPECT_TRUE(ScreenApplies(rb(), 2)); // no inputs, no outputs
    EXPECT_TRUE(ScreenApplies(rb(), 3)); // computed is not answered
    MarkAnswered(rb(), kNumber);
    EXPECT_FALSE(ScreenApplies(rb(), 3));
}

TEST_F(LogicNetwork, InvalidationRunsDownALongChain) {
    // node 0 -> rule -> node 1 -> rule -> ... -> node 1999, every node valid.
    const int length = 2000;
    LogicImageBuilder image;
    for (int i = 0; i < length; ++i)
        image.addNode();
    for (int i = 0; i + 1 < length; ++i)
        image.addRule({static_cast<std::uint16_t>(i)}, {static_cast<std::uint16_t>(i + 1)},
                      Program().end());
    image.build(rb());
    MarkAnswered(rb(), 0);
    for (int i = 1; i < length; ++i)
        MarkComputed(rb(), static_cast<std::uint16_t>(i));
    MarkAnswered(rb(), length / 2);

    InvalidateNode(rb(), 0);
    EXPECT_EQ(rb().nodeState(0), NodeState::ReopenedAnswered);
    EXPECT_EQ(rb().nodeState(length / 2), NodeState::ReopenedAnswered);
    EXPECT_EQ(rb().nodeState(length - 1), NodeState::Reopened);
    // Invalidating again from a reopened node changes only that node.
    InvalidateNode(rb(), 0);
    EXPECT_EQ(rb().nodeState(0), NodeState::Reopened);
    EXPECT_EQ(rb().nodeState(length / 2), NodeState::ReopenedAnswered);
}

TEST_F(LogicNetwork, InitialRulesAreTheLeadingRulesWithoutOutputs) {
    LogicImageBuilder image;
    for (int i = 0; i < kFieldCount; ++i)
        image.addNode();
    image.addRule({}, {}, Program().pushS("a").pushF(kText).op(O::SET).end());
    image.addRule({}, {kNumber}, Program().pushW(1).pushF(kNumber).op(O::SET).end());
    image.addRule({}, {}, Program().pushW(1).pushF(kCheck).op(O::SET).end());
    image.build(rb());
    ASSERT_TRUE(RunInitialRules(*machine));
    EXPECT_EQ(get(kText)->asText(), "a");
    EXPECT_FALSE(get(kNumber).has_value());
    EXPECT_FALSE(get(kCheck).has_value());
}

} // namespace
} // namespace lawcrate::testing
