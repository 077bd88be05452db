// The state selector's choices: which state gets which version of a health
// care document, where there is none, where the version is not installed,
// and the texts that say so.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/state_selector.h"

namespace lawcrate {
namespace {

// Returns the state's position in SelectorStates by linear search; a name not in the list gives
// the list's size, so the .at call below throws instead of quietly reading another state's choice.
std::size_t stateIndex(const std::string& name) {
    const auto& states = SelectorStates();
    return static_cast<std::size_t>(std::find(states.begin(), states.end(), name) - states.begin());
}

TEST(StateSelector, EachStateGetsItsVersionOrTheReasonWhyNot) {
    // Pins the list's length and shows it is not in plain alphabetical order, Arkansas before
    // Arizona, which is why positions are looked up by name rather than assumed.
    ASSERT_EQ(SelectorStates().size(), 51u);
    EXPECT_LT(stateIndex("Arkansas"), stateIndex("Arizona"));
    // The cases show how names are matched: surrounding blanks are ignored (Texas) and so is
    // letter case (Mississippi). The "#" entry is the version Alabama gets for organ donation and
    // Ohio gets for the directive, while Kentucky stays not installed.
    const std::vector<std::string> livingWills = {" Texas ", "Ohio", "Delaware"};
    const std::vector<std::string> directives = {"Maine", "#", "Virginia"};
    const std::vector<std::string> organs = {"#", "mississippi"};
    // Delaware and Virginia are listed yet get NoSuchDocument, and Oregon gets it unlisted, so for
    // them the list does not decide. NoSuchDocument always comes with OK disabled here, while
    // NotInstalled keeps OK enabled.
    const struct {
        HealthDocument document;
        const std::vector<std::string>* versions;
        const char* state;
        StateChoice::Kind kind;
        std::size_t version;
        bool okEnabled;
        const char* textStarts; // after the markup's font codes
    } cases[] = {
        {HealthDocument::LivingWill, &livingWills, "Delaware", StateChoice::NoSuchDocument, 0,
         false, "For this state, an Advance Health Care Directive is provided instead of a Living"},
        {HealthDocument::LivingWill, &livingWills, "Oregon", StateChoice::NoSuchDocument, 0, false,
         "For this state"},
        {HealthDocument::LivingWill, &livingWills, "Texas", StateChoice::Version, 0, true,
         "The Living Will contains specific language"},
        {HealthDocument::LivingWill, &livingWills, "Alaska", StateChoice::NotInstalled, 0, true,
         "The Living Will contains"},
        {HealthDocument::HealthCarePowerOfAttorney, &livingWills, "Virginia",
         StateChoice::NoSuchDocument, 0, false,
         "For this state, an Advance Health Care Directive "
         "is provided instead of a Health Care Power"},
        {HealthDocument::HealthCarePowerOfAttorney, &livingWills, "West Virginia",
         StateChoice::NotInstalled, 0, true, "The Health Care Power of Attorney contains"},
        {HealthDocument::AdvanceDirective, &directives, "Ohio", StateChoice::Version, 1, true,
         "You may use the general Advance Health Care Directive"},
        {HealthDocument::AdvanceDirective, &directives, "Virginia", StateChoice::Version, 2, true,
         "The Advance Health Care Directive is provided for this state."},
        {HealthDocument::AdvanceDirective, &directives, "Kentucky", StateChoice::NotInstalled, 0,
         true, "The Advance Health Care Directive is provided"},
        {HealthDocument::OrganDonation, &organs, "Mississippi", StateChoice::Version, 1, true,
         "The Organ Donation form allows you"},
        {HealthDocument::OrganDonation, &organs, "Alabama", StateChoice::Version, 0, true,
         "The Organ Donation form allows you"},
    };
    for (const auto& c : cases) {
        const StateChoice choice = StateChoices(c.document, *c.versions).at(stateIndex(c.state));
        EXPECT_EQ(choice.kind, c.kind) << c.state;
        // The version index means something only for a Version choice, so it is checked only
        // there.
        if (c.kind == StateChoice::Version) {
            EXPECT_EQ(choice.version, c.version) << c.state;
        }
        EXPECT_EQ(choice.okEnabled, c.okEnabled) << c.state;
        // The message opens with markup; the text is compared from just after the "@s{10}" code,
        // whose six characters start + 6 skips.
        const std::size_t start = choice.text.find("@s{10}");
        ASSERT_NE(start, std::string::npos) << c.state;
        EXPECT_EQ(choice.text.substr(start + 6, std::string(c.textStarts).size()), c.textStarts)
            << c.state;
    }
    // No versions at all: every state that could have one is not installed.
    for (const StateChoice& c : StateChoices(HealthDocument::OrganDonation, {}))
        EXPECT_EQ(c.kind, StateChoice::NotInstalled);
}

TEST(StateSelector, OnlyTheFourHealthCareKindsHaveASelector) {
    // HealthDocumentOfKind yields something that tests false for kinds outside 0 to 3, negative
    // ones included.
    EXPECT_EQ(HealthDocumentOfKind(0), HealthDocument::LivingWill);
    EXPECT_EQ(HealthDocumentOfKind(3), HealthDocument::OrganDonation);
    for (int kind : {-1, 4, 5, 6, 7, 1000})
        EXPECT_FALSE(HealthDocumentOfKind(kind)) << kind;
    EXPECT_EQ(SelectorCaption(HealthDocument::AdvanceDirective),
              "Advance Health Care Directive Selector");
    // rfind with position 0 checks that the introduction starts with the quoted text, blank line
    // and indent included.
    EXPECT_EQ(
        SelectorIntroduction(HealthDocument::OrganDonation)
            .rfind("Organ Donation forms vary from state to state.\r\n\r\n  Select your state", 0),
        0u);
}

} // namespace
} // namespace lawcrate
