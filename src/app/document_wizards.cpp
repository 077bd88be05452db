/*
 * Maps the Will Selector's two answers to a will template file name and numbers those file names.
 * It also scores six business forms from the Business Selector's answers by fixed additive rules.
 * BusinessScoreText formats those scores in the order of the BusinessScores array.
 */
#include "app/document_wizards.h"

#include <algorithm>
#include <cctype>

namespace lawcrate {

std::string SuggestedWill(MaritalStatus status, Children children) {
    // Without children, married or remarried gives SPOUSE.CSI, and single, divorced or widowed
    // gives SINGEL.CSI; with minor children, only remarriage changes the file.
    const bool remarried = status == MaritalStatus::Remarried;
    switch (children) {
    case Children::None:
        return status == MaritalStatus::Married || remarried ? "SPOUSE.CSI" : "SINGEL.CSI";
    case Children::Minor:
        return remarried ? "MMINOR.CSI" : "MTRUST.CSI";
    case Children::AdultOnly:
        // Adult children fall through to the return below, as would any value outside the enum.
        break;
    }
    return remarried ? "MADULT.CSI" : "ADULTS.CSI";
}

int WillNumber(const std::string& fileName) {
    // The whole name must match after upper-casing, so "spouse.csi" gives 1, but a name with a
    // folder in front gives 99.
    std::string upper = fileName;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const wills[kWillCount] = {"S_WILL.CSI", "SPOUSE.CSI", "MTRUST.CSI",
                                                  "ADULTS.CSI", "SINGEL.CSI", "MMINOR.CSI",
                                                  "MADULT.CSI"};
    for (int i = 0; i < kWillCount; ++i)
        if (upper == wills[i]) return i;
    return 99;
}

BusinessScores ScoreBusinessForms(const BusinessAnswers& a) {
    // Indexes in the order of BusinessScores.
    enum { Sole, General, Limited, C, S, Llc };
    BusinessScores s{};
    if (a.profitsDistributed) {
        s[Sole] = s[General] = s[Limited] = s[S] = s[Llc] = 2;
    } else {
        s[C] = 2;
    }
    if (a.liabilityRisk) {
        s[Llc] += 4;
        s[C] += 4;
        s[S] += 4;
    } else {
        s[General] += 2;
        s[Sole] += 2;
    }
    if (a.fringeBenefits) {
        s[C] += 2;
        s[Llc] += 1;
    }
    if (a.transfer) {
        s[C] += 2;
        s[S] += 2;
        s[Limited] += 1;
    }
    if (a.publicShares) {
        s[C] += 1;
        s[S] += 1;
    }
    // Scores are unsigned, so the decrement is taken only when the score is above zero.
    if (a.multipleStates && s[Llc] > 0) s[Llc] -= 1;
    if (a.fiscalYear) {
        s[C] += 1;
        s[Llc] += 1;
        s[S] += 1;
    }
    if (a.continuity) {
        s[Sole] = 0;
        s[C] += 1;
        s[S] += 1;
    }
    // The owner count comes last, so it zeroes a form whatever the earlier rules added. With
    // distributed profits, a liability risk and one owner, and nothing else, {2, 2, 2, 0, 6, 6}
    // becomes {2, 0, 0, 0, 6, 6}.
    switch (a.owners) {
    case Owners::One:
        s[General] = s[Limited] = 0;
        break;
    case Owners::TwoToSeventyFive:
        s[Sole] = 0;
        break;
    case Owners::MoreThanSeventyFive:
        s[Sole] = s[S] = 0;
        break;
    }
    return s;
}

std::string BusinessScoreText(const BusinessScores& scores) {
    static const char* const names[6] = {
        "Sole Proprietorship\t\t", "General Partnership\t\t", "Limited Partnership\t\t",
        "\"C\" Corporation\t\t\t", "\"S\" Corporation\t\t\t", "Limited Liability Company\t\t"};
    std::string out;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Lines are joined with no newline after the last, each like "\"S\" Corporation\t\t\t6".
        if (i > 0) out += '\n';
        out += names[i] + std::to_string(scores[i]);
    }
    return out;
}

} // namespace lawcrate
