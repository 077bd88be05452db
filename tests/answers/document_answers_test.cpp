/*
 * Tests DocumentAnswers over an AnswerStore using a small template: a check-box group holding
 * three Choice fields chained into a ring through nextChoice, a repeat group holding one text
 * field, and one top-level text field. The template is stored into one in-memory file and loaded
 * back, so the tests look fields up in the loaded template; the answers live in a second in-memory
 * file.
 */
#include <gtest/gtest.h>

#include "answers/document_answers.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

class DocumentAnswersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::TemplateBuilder b;
        CcsiControlField* group = b.addControlField(nullptr, "GRUP", FieldKind::CheckBox);
        CcsiControlField* a = b.addControlField(group, "CHOA", FieldKind::Choice);
        CcsiControlField* c2 = b.addControlField(group, "CHOB", FieldKind::Choice);
        CcsiControlField* c3 = b.addControlField(group, "CHOC", FieldKind::Choice);
        a->nextChoice = c2;
        c2->nextChoice = c3;
        // The ring is closed back to a, so starting from any choice reaches the other two.
        c3->nextChoice = a;
        CcsiControlField* series = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
        b.addEntryField(series, "KNAM", FieldKind::Text);
        b.addEntryField(nullptr, "TOPL", FieldKind::Text);
        auto file = CompoundFile::createInMemory();
        StoreTemplate(b.info(), file->root());
        tmpl = LoadTemplate(file->root());
        // ASSERT in SetUp stops the test when the store cannot be opened.
        ASSERT_EQ(store.OpenStore(storage->root()), kStoreOk);
    }
    const CcsiField& field(const char (&token)[5]) {
        // The token must be in the template; the pointer is dereferenced without a check.
        return *tmpl->FindFieldByToken(makeToken(token));
    }
    std::uint16_t word(const char (&token)[5], std::uint16_t instance = 0) {
        auto v = answers.GetAnswer(makeToken(token), instance);
        // 0xFFFF stands for "no answer", a value none of the tests stores.
        return v ? v->asWord() : 0xFFFF;
    }

    std::unique_ptr<Template> tmpl;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    // answers is built from store, which is declared before it and therefore constructed first and
    // destroyed after it.
    DocumentAnswers answers{store};
};

TEST_F(DocumentAnswersTest, AChoiceClearsTheOthersOfItsRing) {
    std::vector<std::pair<const CcsiField*, std::uint16_t>> changed;
    answers.onAnswerChanged = [&](const CcsiField& f, std::uint16_t i) {
        changed.emplace_back(&f, i);
    };
    ASSERT_TRUE(answers.SetAnswer(AnswerValue::word(1), field("CHOA"), 2, true));
    ASSERT_TRUE(answers.SetAnswer(AnswerValue::word(1), field("CHOB"), 2, true));
    // Choosing CHOB cleared CHOA in the same instance 2; CHOC got 0 as well, though it had no
    // answer before.
    EXPECT_EQ(word("CHOA", 2), 0);
    EXPECT_EQ(word("CHOB", 2), 1);
    EXPECT_EQ(word("CHOC", 2), 0);
    EXPECT_EQ(word("CHOA", 0), 0xFFFF); // other instances untouched
    // Six notifications came from the two calls together, the last one for instance 2.
    EXPECT_EQ(changed.size(), 6u);
    EXPECT_EQ(changed.back().second, 2);

    // Without the display update nobody is told.
    changed.clear();
    ASSERT_TRUE(answers.SetAnswer(AnswerValue::word(1), field("CHOC"), 2));
    EXPECT_TRUE(changed.empty());
    // The ring is still cleared when no notification is asked for.
    EXPECT_EQ(word("CHOB", 2), 0);
}

TEST_F(DocumentAnswersTest, GroupsThatAreOff) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> group; // the answer of GRUP, if any
        bool off;
    } cases[] = {
        {"no answer", std::nullopt, true}, {"switched off", 0, true}, {"switched on", 1, false}};
    // The cases share one fixture, so the answer stored by "switched off" is overwritten by
    // "switched on".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group) {
            ASSERT_EQ(answers.StoreAnswer(AnswerValue::word(*c.group), makeToken("GRUP"), 0),
                      kStoreOk);
        }
        EXPECT_EQ(answers.AnyGroupOff(field("CHOA"), 0), c.off);
    }
    EXPECT_FALSE(answers.AnyGroupOff(field("TOPL"), 0)); // no enclosing field at all
    EXPECT_EQ(DocumentAnswers::FindRepeatGroup(field("KNAM")), &field("KIDS"));
    EXPECT_EQ(DocumentAnswers::FindRepeatGroup(field("TOPL")), nullptr);
}

TEST_F(DocumentAnswersTest, NoAnswerDiffersFromAnEmptyOne) {
    EXPECT_FALSE(answers.GetAnswer(makeToken("TOPL"), 0).has_value());
    ASSERT_EQ(answers.StoreAnswer(AnswerValue(), makeToken("TOPL"), 0), kStoreOk);
    auto empty = answers.GetAnswer(makeToken("TOPL"), 0);
    ASSERT_TRUE(empty.has_value());
    // An empty value that was stored counts as an answer and is counted, unlike no answer at all.
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(answers.CountAnswers(makeToken("TOPL")), 1);
}

TEST_F(DocumentAnswersTest, DeletingAnInstanceMovesTheLaterOnesDown) {
    for (std::uint16_t i = 0; i < 3; ++i)
        ASSERT_EQ(answers.StoreAnswer(AnswerValue::text("child " + std::to_string(i)),
                                      makeToken("KNAM"), i),
                  kStoreOk);
    ASSERT_EQ(answers.DeleteAnswer(makeToken("KNAM"), 1), kStoreOk);
    EXPECT_EQ(answers.CountAnswers(makeToken("KNAM")), 2);
    EXPECT_EQ(answers.GetAnswer(makeToken("KNAM"), 0)->asText(), "child 0");
    // Instance 2 moved down to 1 when instance 1 was deleted.
    EXPECT_EQ(answers.GetAnswer(makeToken("KNAM"), 1)->asText(), "child 2");
}

TEST_F(DocumentAnswersTest, ClearingOneInstanceLeavesTheOthersWhereTheyAre) {
    auto fill = [&] {
        for (std::uint16_t i = 0; i < 3; ++i)
            ASSERT_EQ(answers.StoreAnswer(AnswerValue::text("child " + std::to_string(i)),
                                          makeToken("KNAM"), i),
                      kStoreOk);
    };
    fill();
    answers.ClearAnswer(makeToken("KNAM"), 1);
    EXPECT_EQ(answers.CountAnswers(makeToken("KNAM")), 3);
    // Clearing an instance in the middle leaves an empty value there, so the later instances keep
    // their numbers.
    EXPECT_EQ(answers.GetAnswer(makeToken("KNAM"), 1)->type(),
              static_cast<std::uint16_t>(ValueType::Empty));
    EXPECT_EQ(answers.GetAnswer(makeToken("KNAM"), 2)->asText(), "child 2");
    // Clearing the last instance removes it, so the count drops.
    answers.ClearAnswer(makeToken("KNAM"), 2); // the last one goes
    EXPECT_EQ(answers.CountAnswers(makeToken("KNAM")), 2);
    answers.ClearAnswer(makeToken("KNAM"), 7); // none there: nothing happens
    EXPECT_EQ(answers.CountAnswers(makeToken("KNAM")), 2);
}

TEST_F(DocumentAnswersTest, DeletingARepeatInstanceTakesItsFieldsAlong) {
    const CcsiField& kids = field("KIDS");
    for (std::uint16_t i = 0; i < 3; ++i) {
        // Each instance of the repeat group gets a value of 1 and a text in KNAM.
        ASSERT_TRUE(answers.SetAnswer(AnswerValue::word(1), kids, i));
        ASSERT_EQ(answers.StoreAnswer(AnswerValue::text("child " + std::to_string(i)),
                                      makeToken("KNAM"), i),
                  kStoreOk);
    }
    std::vector<std::uint16_t> told;
    answers.onInstanceDeleted = [&](const CcsiField&, std::uint16_t k) { told.push_back(k); };
    // Deleting instance 1 of the group also deletes instance 1 of its field KNAM, moving "child 2"
    // down, and onInstanceDeleted fires once.
    answers.DeleteRepeatInstance(kids, 1);
    EXPECT_EQ(answers.CountAnswers(makeToken("KIDS")), 2);
    EXPECT_EQ(answers.CountAnswers(makeToken("KNAM")), 2);
    EXPECT_EQ(answers.GetAnswer(makeToken("KNAM"), 1)->asText(), "child 2");
    EXPECT_EQ(told, std::vector<std::uint16_t>{1});
}

} // namespace
} // namespace lawcrate
