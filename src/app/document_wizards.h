#pragma once
// The two short wizards that help choose a document: the Will Selector's
// suggestion from marital status and children, and the Business Selector's
// scores of six business forms from five answers.

#include <array>
#include <string>

namespace lawcrate {

enum class MaritalStatus { Married, Single, Divorced, Remarried, Widowed };
enum class Children { None, Minor, AdultOnly };

// The template file name of the will suggested.
std::string SuggestedWill(MaritalStatus status, Children children);
// The wills' numbers by template file name (any case); 99 for another file.
int WillNumber(const std::string& templateFileName);
inline constexpr int kWillCount = 7;

enum class Owners { One, TwoToSeventyFive, MoreThanSeventyFive };

struct BusinessAnswers {
    Owners owners = Owners::One;
    bool profitsDistributed = false; // else retained in the business
    bool liabilityRisk = false;      // else virtually none
    bool transfer = false, fringeBenefits = false, continuity = false, multipleStates = false,
         publicShares = false, fiscalYear = false;
};

// Sole Proprietorship, General Partnership, Limited Partnership, "C"
// Corporation, "S" Corporation, Limited Liability Company.
using BusinessScores = std::array<unsigned, 6>;

BusinessScores ScoreBusinessForms(const BusinessAnswers& answers);
// The six lines the last page shows, each form's name, tabs and its score.
std::string BusinessScoreText(const BusinessScores& scores);

} // namespace lawcrate
