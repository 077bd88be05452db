/*
 * Gives logic-machine tests a template of fifteen fields of every kind, stored and reloaded
 * through an in-memory compound file. Alongside it sit an answer store, the document answers over
 * it, an external-function registry, the external methods and a machine built on all of them.
 * SetUp must run before any helper. Each run() call replaces the template's rule base with a
 * one-rule image, while answers stored by earlier runs in the same test stay in place. put, get
 * and state address fields by the FixtureField numbers, which depend on the order SetUp adds the
 * fields.
 */
#pragma once
// A small template with fields of every kind, its answers and a logic
// machine, for running hand-made programs.

#include <gtest/gtest.h>

#include "answers/document_answers.h"
#include "logic/external_methods.h"
#include "logic/logic_machine.h"
#include "support/answer_printing.h"
#include "support/logic_image_builder.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace lawcrate::testing {

// Field numbers of the fixture, in preorder.
enum FixtureField : std::uint16_t {
    kReserved = 0,
    kText = 1,
    kNumber = 2,
    kDate = 3,
    kCheck = 4,
    kChoiceA = 5,
    kChoiceB = 6,
    kKids = 7, // repeat group
    kKidName = 8,
    kKidAmount = 9,
    kKidQuantity = 10,
    kKidProduct = 11,
    kKidBirth = 12,
    kKidAge = 13,
    kPercent = 14,
    kFieldCount = 15,
};

class LogicFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TemplateBuilder b;
        b.addEntryField(nullptr, "ZERO", FieldKind::Text);
        b.addEntryField(nullptr, "TEXT", FieldKind::Text);
        b.addEntryField(nullptr, "NUMB", FieldKind::Number);
        b.addEntryField(nullptr, "DATE", FieldKind::Date);
        b.addControlField(nullptr, "CHEK", FieldKind::CheckBox)->defaultWord = 1;
        CcsiControlField* a = b.addControlField(nullptr, "CHOA", FieldKind::Choice);
        CcsiControlField* c = b.addControlField(nullptr, "CHOB", FieldKind::Choice);
        // CHOA and CHOB name each other through nextChoice, making the two-member ring that a
        // choice assignment clears.
        a->nextChoice = c;
        c->nextChoice = a;
        CcsiControlField* kids = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
        for (auto [token, kind] : {std::pair{"KNAM", FieldKind::Text},
                                   {"KAMT", FieldKind::Number},
                                   {"KQTY", FieldKind::Number},
                                   {"KPRD", FieldKind::Number},
                                   {"KBIR", FieldKind::Date},
                                   {"KAGE", FieldKind::Text}}) {
            // Each member of KIDS is created under a placeholder token, then given its real token
            // and marked repeating.
            CcsiEntryField* f = b.addEntryField(kids, "XXXX", kind);
            f->fieldToken.value = tokenFromText(token);
            f->repeating = 1;
        }
        b.addEntryField(nullptr, "PCNT", FieldKind::Percentage);
        std::uint16_t node = 0;
        // Numbers the nodes 0, 1, 2, and so on along the tree's preorder walk, so each field's
        // node index equals its FixtureField number, which state() relies on.
        for (CTleaf* n = b.info().fields.FirstChild(); n; n = NextInTree(&b.info().fields, n))
            static_cast<CcsiField*>(n)->nodeIndex = node++;
        auto file = CompoundFile::createInMemory();
        StoreTemplate(b.info(), file->root());
        tmpl = LoadTemplate(file->root());
        // The template read back must hold all kFieldCount fields; otherwise the FixtureField
        // numbers would point at the wrong fields.
        ASSERT_EQ(tmpl->fieldCount(), kFieldCount);
        // Answers live on a separate in-memory file from the template.
        ASSERT_EQ(store.OpenStore(storage->root()), kStoreOk);
        methods = std::make_unique<ExternalMethods>(*tmpl, answers, registry);
        machine = std::make_unique<LogicMachine>(*tmpl, answers, methods.get());
    }

    const CcsiField& field(std::uint16_t number) { return *tmpl->FindFieldByNumber(number); }

    // Runs program as the only rule of a network with one node per field.
    bool run(const Program& program, bool allow = true, bool seriesEnd = false) {
        LogicImageBuilder image;
        for (int i = 0; i < kFieldCount; ++i)
            image.addNode();
        // The rule gets empty input and output lists; building writes the image into the
        // template's rule base, discarding the previous program.
        image.addRule({}, {}, program);
        image.build(tmpl->info().ruleBase);
        return machine->Run(tmpl->info().ruleBase.entry(0).program, allow, seriesEnd);
    }

    void put(std::uint16_t number, const AnswerValue& v, std::uint16_t instance = 0) {
        ASSERT_EQ(answers.StoreAnswer(v, field(number).token(), instance), kStoreOk);
    }
    std::optional<AnswerValue> get(std::uint16_t number, std::uint16_t instance = 0) {
        return answers.GetAnswer(field(number).token(), instance);
    }
    NodeState state(std::uint16_t number) { return tmpl->info().ruleBase.nodeState(number); }

    std::unique_ptr<Template> tmpl;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    // Members are built in declaration order: answers is built on store, so store must come first;
    // methods and machine are only made in SetUp, after tmpl is loaded.
    AnswerStore store;
    DocumentAnswers answers{store};
    ExternalFunctionRegistry registry;
    std::unique_ptr<ExternalMethods> methods;
    std::unique_ptr<LogicMachine> machine;
};

} // namespace lawcrate::testing
