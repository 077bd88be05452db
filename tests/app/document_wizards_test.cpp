// The Will Selector's suggestions and the Business Selector's scores.

#include <gtest/gtest.h>

#include "app/document_wizards.h"

namespace lawcrate {
namespace {

// Each row pairs a marital status and a kind of children with the will file the selector must
// name. The second check ties every suggestion to the list of wills, because WillNumber must give
// an index below kWillCount for it.
TEST(WillSelector, SuggestsAWillForEveryStatusAndFamily) {
    using M = MaritalStatus;
    using C = Children;
    const struct {
        M status;
        C children;
        const char* will;
    } cases[] = {
        {M::Married, C::None, "SPOUSE.CSI"},        {M::Married, C::Minor, "MTRUST.CSI"},
        {M::Married, C::AdultOnly, "ADULTS.CSI"},   {M::Single, C::None, "SINGEL.CSI"},
        {M::Single, C::Minor, "MTRUST.CSI"},        {M::Divorced, C::AdultOnly, "ADULTS.CSI"},
        {M::Remarried, C::None, "SPOUSE.CSI"},      {M::Remarried, C::Minor, "MMINOR.CSI"},
        {M::Remarried, C::AdultOnly, "MADULT.CSI"}, {M::Widowed, C::None, "SINGEL.CSI"},
        {M::Widowed, C::Minor, "MTRUST.CSI"},
    };
    for (const auto& c : cases) {
        const std::string will = SuggestedWill(c.status, c.children);
        // The status and children are streamed as integers so that a failure shows which row of
        // the table failed.
        EXPECT_EQ(will, c.will) << static_cast<int>(c.status) << static_cast<int>(c.children);
        EXPECT_LT(WillNumber(will), kWillCount) << "every suggestion is one of the wills";
    }
    // Matching ignores case: "s_will.csi" in lower case gives 0 and "madult.CSI" in mixed case
    // gives 6. A file that is not a will, such as "PMNOTE.CSI", gives 99.
    EXPECT_EQ(WillNumber("s_will.csi"), 0);
    EXPECT_EQ(WillNumber("madult.CSI"), 6);
    EXPECT_EQ(WillNumber("PMNOTE.CSI"), 99);
}

// BusinessScores lists one score per form in the order that BusinessScoreText prints them: sole
// proprietorship, general partnership, limited partnership, "C" corporation, "S" corporation,
// limited liability company.
TEST(BusinessSelector, ScoresTheSixFormsFromTheAnswers) {
    BusinessAnswers simple;
    simple.owners = Owners::One;
    simple.profitsDistributed = true;
    // With one owner and profits distributed, the sole proprietorship leads with 4 and the "S"
    // corporation and the company take 2 each.
    EXPECT_EQ(ScoreBusinessForms(simple), (BusinessScores{4, 0, 0, 0, 2, 2}));

    BusinessAnswers all;
    all.owners = Owners::TwoToSeventyFive;
    all.liabilityRisk = true;
    all.transfer = all.fringeBenefits = all.continuity = all.multipleStates = all.publicShares =
        all.fiscalYear = true;
    EXPECT_EQ(ScoreBusinessForms(all), (BusinessScores{0, 0, 1, 13, 9, 5}));

    // Many owners rule out the sole proprietorship and the "S" corporation;
    // doing business in many states costs the company a point only when it has one.
    BusinessAnswers many;
    many.owners = Owners::MoreThanSeventyFive;
    many.multipleStates = true;
    EXPECT_EQ(ScoreBusinessForms(many), (BusinessScores{0, 2, 0, 2, 0, 0}));

    // Each name is followed by as many tabs as its line has, then the score. Lines are joined by
    // "\n", with none after the last.
    EXPECT_EQ(
        BusinessScoreText({4, 0, 0, 13, 9, 5}),
        "Sole Proprietorship\t\t4\nGeneral Partnership\t\t0\nLimited Partnership\t\t0\n"
        "\"C\" Corporation\t\t\t13\n\"S\" Corporation\t\t\t9\nLimited Liability Company\t\t5");
}

} // namespace
} // namespace lawcrate
