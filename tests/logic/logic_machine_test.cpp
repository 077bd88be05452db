// Small hand-made programs run on the logic machine.

#include <cmath>

#include "logic_fixture.h"
#include "values/date.h"

namespace lawcrate::testing {
namespace {

using O = Opcode;

// The value a program leaves, seen through an assignment to a field of the
// matching kind.
struct OperatorCase {
    const char* name;
    Program operands; // pushes x and y
    O op;
    // The field the result is SET into; its kind decides how the value is stored, so kCheck shows
    // a word and kNumber shows a number.
    std::uint16_t target;
    AnswerValue expected;
};

TEST_F(LogicFixture, BinaryOperatorsFollowTheTypeTable) {
    // Word arithmetic wraps modulo 65536: 65535 + 1 gives 0, 2 - 3 gives 65535, and 300 * 300 =
    // 90000 keeps 90000 - 65536 = 24464; division by zero gives 0 and 7 / 2 truncates to 3.
    OperatorCase cases[] = {
        {"word sum wraps", Program().pushW(65535).pushW(1), O::ADD, kCheck, AnswerValue::word(0)},
        {"word difference wraps", Program().pushW(2).pushW(3), O::SUB, kCheck,
         AnswerValue::word(65535)},
        {"word product keeps 16 bits", Program().pushW(300).pushW(300), O::MUL, kCheck,
         AnswerValue::word(static_cast<std::uint16_t>(90000))},
        {"word division by zero", Program().pushW(7).pushW(0), O::DIV, kCheck,
         AnswerValue::word(0)},
        {"word division truncates", Program().pushW(7).pushW(2), O::DIV, kCheck,
         AnswerValue::word(3)},
        {"number division by minus zero", Program().pushN("5").pushN("-0"), O::DIV, kNumber,
         AnswerValue::number(0)},
        {"number and word make a number", Program().pushN("1.5").pushW(2), O::ADD, kNumber,
         AnswerValue::number(3.5)},
        {"word and number make a number", Program().pushW(2).pushN("0.25"), O::MUL, kNumber,
         AnswerValue::number(0.5)},
        {"texts are joined", Program().pushS("ab").pushS("cd"), O::ADD, kText,
         AnswerValue::text("abcd")},
        {"texts compare by bytes", Program().pushS("b").pushS("a"), O::GT, kCheck,
         AnswerValue::word(1)},
        {"case matters", Program().pushS("A").pushS("a"), O::EQ, kCheck, AnswerValue::word(0)},
        {"numbers compare", Program().pushN("2").pushW(3), O::LT, kCheck, AnswerValue::word(1)},
        {"an unanswered field takes the other side's type", Program().pushF(kKidAge).pushS(""),
         O::EQ, kCheck, AnswerValue::word(1)},
        {"AND of words", Program().pushW(2).pushW(0), O::AND, kCheck, AnswerValue::word(0)},
        {"OR of words", Program().pushW(0).pushW(5), O::OR, kCheck, AnswerValue::word(1)},
        {"GE on equal words", Program().pushW(4).pushW(4), O::GE, kCheck, AnswerValue::word(1)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target's answer is deleted first, so a case whose SET wrote nothing cannot pass on
        // an answer left by an earlier case.
        answers.DeleteAnswer(field(c.target).token(), 0);
        Program p = c.operands;
        // The program is the case's operands, the operator, PUSHF target, SET and END.
        ASSERT_TRUE(run(p.op(c.op).pushF(c.target).op(O::SET).end()));
        auto got = get(c.target);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
}

TEST_F(LogicFixture, AResolvingPopOfNoFieldFailsOnlyTheOperators) {
    // No field is numbered 999, so ADD, which resolves its operands, makes Run return false.
    EXPECT_FALSE(run(Program().pushF(999).pushW(1).op(O::ADD).end()));
    // Elsewhere the reference stays unresolved and the run goes on.
    EXPECT_TRUE(run(Program().pushF(999).op(O::TONUM).pushF(kNumber).op(O::SET).end()));
}

TEST_F(LogicFixture, InList) {
    // An item matches only a whole list entry: " b" misses "b", an empty list holds nothing, and
    // in "a," the entry "a" is found while the empty item is not.
    struct Case {
        const char* item;
        const char* list;
        std::uint16_t found;
    } cases[] = {{"b", "a,b", 1}, {" b", "a,b", 0}, {"x", "", 0}, {"", "a,", 0}, {"a", "a,", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " in " + c.list);
        ASSERT_TRUE(run(
            Program().pushS(c.item).pushS(c.list).op(O::INLIST).pushF(kCheck).op(O::SET).end()));
        EXPECT_EQ(get(kCheck)->asWord(), c.found);
    }
}

TEST_F(LogicFixture, NumberingStyles) {
    struct Case {
        O style;
        int instances;
        std::vector<std::string> expected; // of the instances, in order
    } cases[] = {
        {O::STYLE_UPPER_LETTER, 3, {"A", "B", "C"}},
        {O::STYLE_LOWER_ROMAN, 4, {"i", "ii", "iii", "iv"}},
        {O::ZERO, 2, {"1", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        for (int i = 0; i < 30; ++i)
            answers.DeleteAnswer(field(kKids).token(), 0);
        for (int i = 0; i < c.instances; ++i)
            put(kKids, AnswerValue::word(1), std::uint16_t(i));
        // PUSHF KNAM, PUSHW 1 and a style opcode, then NUMBER writes each instance's number in
        // that style into KNAM; O::ZERO gives plain digits.
        ASSERT_TRUE(run(Program().pushF(kKidName).pushW(1).op(c.style).op(O::NUMBER).end()));
        for (int i = 0; i < c.instances; ++i)
            EXPECT_EQ(get(kKidName, std::uint16_t(i))->asText(), c.expected[i]);
    }
    // Beyond the alphabet a letter is empty text, the same as no answer.
    for (int i = 0; i < 27; ++i)
        put(kKids, AnswerValue::word(1), std::uint16_t(i));
    ASSERT_TRUE(
        run(Program().pushF(kKidName).pushW(1).op(O::STYLE_UPPER_LETTER).op(O::NUMBER).end()));
    // Instance 25 is the 26th and gets Z; instance 26 would be the 27th letter, gets empty text,
    // and since empty text is not written it has no answer.
    EXPECT_EQ(get(kKidName, 25)->asText(), "Z");
    EXPECT_FALSE(get(kKidName, 26).has_value());
}

TEST_F(LogicFixture, PageAndResults) {
    // With a count of 0, PAGE takes only the title text; the run stops at PAGE, so the SET after
    // it never happens.
    ASSERT_TRUE(
        run(Program().pushS("Intro").pushW(0).op(O::PAGE).pushW(9).pushF(kCheck).op(O::SET).end()));
    EXPECT_TRUE(machine->pageFlag);
    EXPECT_EQ(machine->pageText, "Intro");
    EXPECT_TRUE(machine->fieldList.empty());
    EXPECT_FALSE(get(kCheck).has_value()); // the run ended at PAGE

    // With a count of 2, PAGE also takes the two field references pushed before the count and
    // lists them in push order.
    ASSERT_TRUE(
        run(Program().pushS("Kids").pushF(kKidName).pushF(kKidAmount).pushW(2).op(O::PAGE).end()));
    EXPECT_EQ(machine->fieldList, (std::vector<std::uint16_t>{kKidName, kKidAmount}));

    // Pushing 2 before RETVAL gives a resultValue of 3, and pageFlag falls back to false after the
    // earlier PAGE runs.
    ASSERT_TRUE(run(Program().pushW(2).op(O::RETVAL).end()));
    EXPECT_EQ(machine->resultKind, LogicMachine::ResultKind::RetVal);
    EXPECT_TRUE(machine->resultFlag);
    EXPECT_EQ(machine->resultValue, 3);
    EXPECT_FALSE(machine->pageFlag);

    // With seriesEnd true the same RETVAL leaves resultFlag false; RETURN is then run with allow
    // false and reports the Return kind.
    ASSERT_TRUE(run(Program().pushW(2).op(O::RETVAL).end(), true, true));
    EXPECT_FALSE(machine->resultFlag);
    ASSERT_TRUE(run(Program().op(O::RETURN).end(), false));
    EXPECT_EQ(machine->resultKind, LogicMachine::ResultKind::Return);
    EXPECT_FALSE(machine->resultFlag);

    // FAIL makes Run return false, while a program of END alone succeeds.
    EXPECT_FALSE(run(Program().op(O::FAIL).end()));
    EXPECT_TRUE(run(Program().end()));
}

TEST_F(LogicFixture, AssignmentsByKind) {
    struct Case {
        const char* name;
        Program value;
        std::uint16_t target;
        std::optional<AnswerValue> stored; // none: nothing is written
    } cases[] = {
        {"text", Program().pushS("Ann"), kText, AnswerValue::text("Ann")},
        {"empty text is not written", Program().pushS(""), kText, std::nullopt},
        {"a date from its day number", Program().pushN("2451545.7"), kDate,
         AnswerValue::date(2451545)},
        {"no date at 0", Program().pushN("0"), kDate, std::nullopt},
        {"a number from a word", Program().pushW(12), kNumber, AnswerValue::number(12)},
        {"a percentage", Program().pushN("7.5"), kPercent, AnswerValue::number(7.5)},
        {"a check box", Program().pushW(1), kCheck, AnswerValue::word(1)},
        {"a choice of 0 is not written", Program().pushW(0), kChoiceA, std::nullopt},
        {"a choice", Program().pushW(1), kChoiceA, AnswerValue::word(1)},
        {"a repeat group", Program().pushW(1), kKids, AnswerValue::word(1)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.DeleteAnswer(field(c.target).token(), 0);
        Program p = c.value;
        ASSERT_TRUE(run(p.pushF(c.target).op(O::SET).end()));
        EXPECT_EQ(get(c.target), c.stored);
        EXPECT_EQ(state(c.target), NodeState::Computed); // even when nothing was written
    }
    // A choice clears the others of its ring.
    answers.DeleteAnswer(field(kChoiceA).token(), 0);
    put(kChoiceB, AnswerValue::word(1));
    // Setting CHOA to 1 while CHOB holds 1 writes 0 into CHOB, its neighbour on the nextChoice
    // ring.
    ASSERT_TRUE(run(Program().pushW(1).pushF(kChoiceA).op(O::SET).end()));
    EXPECT_EQ(get(kChoiceB)->asWord(), 0);
}

TEST_F(LogicFixture, DefaultFillsButNeverReplaces) {
    ASSERT_TRUE(run(Program().pushS("first").pushF(kText).op(O::DEFAULT).end()));
    EXPECT_EQ(get(kText)->asText(), "first");
    // DEFAULT leaves an existing answer alone, and only SET overwrites it.
    ASSERT_TRUE(run(Program().pushS("second").pushF(kText).op(O::DEFAULT).end()));
    EXPECT_EQ(get(kText)->asText(), "first");
    ASSERT_TRUE(run(Program().pushS("third").pushF(kText).op(O::SET).end()));
    EXPECT_EQ(get(kText)->asText(), "third");
}

TEST_F(LogicFixture, CopiesBetweenRepeatingFieldsGoInstanceByInstance) {
    for (std::uint16_t i = 0; i < 3; ++i)
        put(kKidAmount, AnswerValue::number(10 + i), i);
    put(kKids, AnswerValue::word(1), 0);
    // KAMT has answers at instances 0 to 2 and is copied into KQTY one instance at a time; KIDS,
    // answered only at 0, gets 1 at instance 2 as well.
    ASSERT_TRUE(run(Program().pushF(kKidAmount).pushF(kKidQuantity).op(O::SET).end()));
    for (std::uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get(kKidQuantity, i)->asNumber(), 10 + i);
    EXPECT_EQ(get(kKids, 2)->asWord(), 1); // the group is switched on where it had no answer
}

TEST_F(LogicFixture, ForEachRunsOncePerInstanceAndOnceWithoutAny) {
    // Without answers: one pass, at instance 0.
    Program p = Program().pushF(kKidName).op(O::FOREACH).pushS("x").pushF(kKidAge).op(O::SET).end();
    ASSERT_TRUE(run(p));
    EXPECT_EQ(get(kKidAge, 0)->asText(), "x");
    EXPECT_FALSE(get(kKidAge, 1).has_value());

    for (std::uint16_t i = 0; i < 3; ++i)
        put(kKidName, AnswerValue::text("kid"), i);
    // With three KNAM answers FOREACH makes three passes, and in each pass both references stand
    // for that pass's instance, so every KAGE gets "kid".
    ASSERT_TRUE(run(
        Program().pushF(kKidName).op(O::FOREACH).pushF(kKidName).pushF(kKidAge).op(O::SET).end()));
    for (std::uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get(kKidAge, i)->asText(), "kid");
}

TEST_F(LogicFixture, ForEachReadsEachPassesOwnInstanceWhileASeriesPageIsShown) {
    // An average per child, worked out while the page of the third child is
    // on screen: each child's own amounts, not the third child's.
    for (std::uint16_t i = 0; i < 3; ++i) {
        put(kKidName, AnswerValue::text("kid"), i);
        put(kKidAmount, AnswerValue::number(10 * (i + 1)), i);
    }
    // currentInstance 2 stands for the third child's page being on screen; inside FOREACH each
    // pass still halves its own amount, so 10, 20 and 30 give 5, 10 and 15.
    machine->currentInstance = 2;
    ASSERT_TRUE(run(Program()
                        .pushF(kKidName)
                        .op(O::FOREACH)
                        .pushF(kKidAmount)
                        .pushN("2")
                        .op(O::DIV)
                        .pushF(kKidQuantity)
                        .op(O::SET)
                        .end()));
    for (std::uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get(kKidQuantity, i)->asNumber(), 5.0 * (i + 1)) << "instance " << i;
    // Outside FOREACH a reference still reads the page's instance.
    ASSERT_TRUE(run(Program().pushF(kKidAmount).pushF(kText).op(O::SET).end()));
    // Outside FOREACH, KAMT reads instance 2, and its 30 lands in the text field as "30".
    EXPECT_EQ(get(kText)->asText(), "30");
}

TEST_F(LogicFixture, ElementWiseMultiplication) {
    for (std::uint16_t i = 0; i < 3; ++i) {
        put(kKidAmount, AnswerValue::number(i + 1), i);
        put(kKidQuantity, AnswerValue::number(10), i);
    }
    // MUL followed by the unread byte 0 and the target word KPRD multiplies KAMT and KQTY one
    // instance at a time: 1 * 10, 2 * 10 and 3 * 10 give 10, 20 and 30.
    ASSERT_TRUE(run(Program()
                        .pushF(kKidAmount)
                        .pushF(kKidQuantity)
                        .op(O::MUL)
                        .byte(0)
                        .word(kKidProduct)
                        .pushW(1)
                        .pushF(kCheck)
                        .op(O::SET)
                        .end()));
    for (std::uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get(kKidProduct, i)->asNumber(), 10.0 * (i + 1));
    EXPECT_FALSE(get(kCheck).has_value()); // the run ended with the product
}

TEST_F(LogicFixture, AgesBetweenDates) {
    struct Case {
        DateParts birth, reference;
        const char* text;
    } cases[] = {
        {{3, 6, 1990}, {3, 5, 2000}, "9 years"},   {{3, 5, 1999}, {3, 5, 2000}, "1 year"},
        {{2, 10, 2000}, {3, 5, 2000}, "24 days"},  {{2, 10, 2000}, {4, 5, 2000}, "1 month"},
        {{3, 10, 1999}, {1, 5, 2000}, "9 months"}, {{3, 5, 2000}, {3, 5, 2000}, "0 days"},
        {{3, 6, 2000}, {3, 5, 2000}, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FixedClock clock(2000, 1, 1);
        put(kDate,
            AnswerValue::date(
                MakeDate(c.reference.month, c.reference.day, c.reference.year, clock).julianDay()));
        put(kKidBirth, AnswerValue::date(
                           MakeDate(c.birth.month, c.birth.day, c.birth.year, clock).julianDay()));
        ASSERT_TRUE(
            run(Program().pushF(kDate).pushF(kKidBirth).op(O::AGE).byte(0).word(kKidAge).end()));
        EXPECT_EQ(get(kKidAge)->asText(), c.text);
    }
}

TEST_F(LogicFixture, ControlFlow) {
    // GOTO to the END of the program ends the pass.
    Program p;
    p.gotoOffset(6).pushW(1).end(); // 0: GOTO 6; 3: PUSHW 1; 6: END
    EXPECT_TRUE(run(p));
    // SKIP and SKIPIF step over the assignment.
    ASSERT_TRUE(run(Program().op(O::SKIP).word(6).pushW(1).pushF(kCheck).op(O::SET).end()));
    EXPECT_FALSE(get(kCheck).has_value());
    // SKIPIF steps over the next four bytes (here PUSHW 9 and a NOP) when its condition is 1.
    for (std::uint16_t condition : {0, 1}) {
        SCOPED_TRACE(condition);
        // With condition 0, PUSHW 9 runs and SET stores the 9 from the top of the stack; with
        // condition 1 the four bytes are skipped and the 5 beneath is stored.
        ASSERT_TRUE(run(Program()
                            .pushW(5)
                            .pushW(condition)
                            .op(O::SKIPIF)
                            .pushW(9)
                            .op(O::NOP)
                            .pushF(kCheck)
                            .op(O::SET)
                            .end()));
        EXPECT_EQ(get(kCheck)->asWord(), condition ? 5 : 9);
    }
}

TEST_F(LogicFixture, HostileProgramsEndInsteadOfHanging) {
    // A loop without end.
    EXPECT_FALSE(run(Program().gotoOffset(0).end()));
    // A program that runs off the image.
    LogicImageBuilder image;
    // This rule has no END, so the machine reads past the program's last byte and the run fails.
    image.addRule({}, {}, Program().pushW(1));
    image.build(tmpl->info().ruleBase);
    EXPECT_FALSE(machine->Run(tmpl->info().ruleBase.entry(0).program));
    // A count from the stack makes an opcode loop: every item costs a step.
    machine->stepBudget = 100000;
    // A count of 60000 costs 60000 steps per pass, so the second pass of the GOTO 0 loop passes
    // the raised budget of 100000; the default budget is put back for the rest of the test.
    EXPECT_FALSE(run(Program().pushW(60000).op(O::SEPARATORS).gotoOffset(0).end()));
    machine->stepBudget = LogicMachine::kStepBudget;
    // Too many references for SYNC.
    Program sync;
    for (int i = 0; i < 65; ++i)
        sync.pushF(kText);
    // Sixty-five references with a count of 65 are too many for SYNC, and the run fails.
    EXPECT_FALSE(run(sync.pushW(65).op(O::SYNC).end()));
    // A lookup key longer than 31 characters.
    EXPECT_FALSE(run(Program()
                         .pushF(kKids)
                         .pushF(kKidAge)
                         .pushF(kKidName)
                         .pushF(kKidAmount)
                         .pushS(std::string(32, 'K'))
                         .pushW(1)
                         .op(O::LOOKUPSUM)
                         .end()));
}

TEST_F(LogicFixture, LongTextsDoNotOverflowTheStack) {
    std::string longText(5000, 'a');
    // Joining two 5000-byte texts gives 10000 bytes, which are uppercased and stored whole in
    // TEXT.
    ASSERT_TRUE(run(Program()
                        .pushS(longText)
                        .pushS(longText)
                        .op(O::CONCAT)
                        .op(O::UCASE)
                        .pushF(kText)
                        .op(O::SET)
                        .end()));
    EXPECT_EQ(get(kText)->asText(), std::string(10000, 'A'));
}

TEST_F(LogicFixture, AnExternalMethodCannotStartARun) {
    // Method number 2 is entered in the template's method table under the name Reenter, and the
    // registry binds that name to a callback that tries to start a nested Run.
    auto* m = static_cast<CExternalMethod*>(
        tmpl->info().externalMethods.AppendChild(std::make_unique<CExternalMethod>()));
    m->methodNumber = 2;
    m->methodName = "Reenter";
    bool innerRun = true;
    registry.bind("Reenter",
                  [&](const std::vector<ExternalValue>& args) -> std::optional<ExternalValue> {
                      innerRun = machine->Run(tmpl->info().ruleBase.entry(0).program);
                      EXPECT_EQ(args.size(), 2u);
                      ExternalValue v;
                      v.kind = ExternalValue::Kind::Double;
                      v.number = 4.5;
                      return v;
                  });
    // CALLEXT 2 calls the callback, whose nested Run returns false; the callback still sees two
    // arguments, and its 4.5 is set into NUMB.
    ASSERT_TRUE(run(Program().pushW(2).op(O::CALLEXT).pushF(kNumber).op(O::SET).end()));
    EXPECT_FALSE(innerRun);
    EXPECT_EQ(get(kNumber)->asNumber(), 4.5);
    // Method 1 is only flagged for the view.
    ASSERT_TRUE(run(Program().pushW(1).op(O::CALLEXT).end()));
    EXPECT_TRUE(machine->externalMethod1Pending);
    // An unbound method gives nothing.
    m->methodNumber = 3;
    // After the only table entry is renumbered to 3, CALLEXT 5 finds no method, and the run still
    // completes.
    ASSERT_TRUE(run(Program().pushW(5).op(O::CALLEXT).end()));
}

} // namespace
} // namespace lawcrate::testing
