// The health care documents made for every state: each state the table
// gives a document gets its file, named for the state, with the state's
// name, its number of witnesses and its notary wording from the table, in
// the document and in its help file.

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/state_expansion.h"
#include "document/composition.h"
#include "logic/logic_machine.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

struct StateDocument {
    const char* source;
    const char* prefix;
    const char* column;
    const char* title;
    std::uint16_t kind;
    bool notaryBlock; // the table's NOTARY decides it
};

const StateDocument kDocuments[] = {
    {"LIW", "LIW_", "LIVING_WILL", "Living Will", 0, true},
    {"HCP", "HCP_", "POWER", "Health Care Power of Attorney", 1, true},
    {"ADDI", "ADDI", "DIRECTIVE", "Advance Health Care Directive", 2, true},
    {"ORGA", "ORGA", "ORGAN", "Organ Donation", 3, false},
};

TEST(StateDocuments, EveryStateGetsItsDocumentsWithItsOwnFacts) {
    const authoring::StateTable table = authoring::ReadStateTable(testing::readFile(
        std::filesystem::path(LAWCRATE_SOURCE_DIR) / "data/health-care/states.tsv"));
    ASSERT_EQ(table.rows.size(), 51u);
    std::size_t made = 0;
    for (const StateDocument& d : kDocuments) {
        const std::vector<std::string> names = testing::stateDocumentNames(d.source);
        std::size_t expected = 0;
        for (const authoring::StateRow& row : table.rows) {
            if (row.at(d.column) != "yes") continue;
            ++expected;
            const std::string name = d.prefix + row.at("CODE");
            SCOPED_TRACE(name);
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());

            auto file = CompoundFile::fromBytes(testing::bundledTemplateBytes(name));
            std::unique_ptr<Template> t = LoadTemplate(file->root());
            EXPECT_EQ(t->info().title, d.title);
            EXPECT_EQ(t->info().variantName, row.at("STATE"));
            EXPECT_EQ(t->info().catalogKind, d.kind);
            EXPECT_EQ(t->info().helpFile, name + ".lhf");

            // The text of a new document, with what the template computes.
            testing::NewDocumentAnswers document(*t);
            LogicMachine machine(*t, document.answers, nullptr);
            ASSERT_TRUE(PrimeComputedFields(machine));
            const std::string text = ComposeDocument(*t, document.answers, {}).text;
            EXPECT_NE(text.find(row.at("STATE")), std::string::npos);
            const bool twoWitnesses = std::stoi(row.at("WITNESSES")) >= 2;
            EXPECT_EQ(text.find("Witness 2") != std::string::npos, twoWitnesses);
            if (d.notaryBlock) {
                EXPECT_EQ(text.find("NOTARY'S ACKNOWLEDGMENT") != std::string::npos,
                          row.at("NOTARY") == "yes");
            }

            const std::string help = testing::bundledHelpFile(name);
            EXPECT_NE(help.find(row.at("STATE")), std::string::npos);
            if (d.kind != 3) {
                EXPECT_NE(help.find(row.at("WITNESS_RULES")), std::string::npos);
                EXPECT_NE(help.find("witnesses this document asks for is " + row.at("WITNESSES")),
                          std::string::npos);
            }
            ++made;
        }
        EXPECT_EQ(names.size(), expected);
    }
    // A living will and a power of attorney for 46 states, a directive for 6,
    // an organ donation form for 2.
    EXPECT_EQ(made, 46u + 46u + 6u + 2u);
}

} // namespace
} // namespace lawcrate
