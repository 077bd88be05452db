/*
 * Builds the state selector's captions, texts and choices for four health documents. Each document
 * has a set of states that are treated differently. StateChoices walks the fixed state list, picks
 * the in-set or out-of-set text, and looks the state, or "#" for the general version, up among the
 * installed version names.
 */
#include "app/state_selector.h"

#include <algorithm>
#include <cctype>

namespace lawcrate {

namespace {

// The font and size codes that open most texts, after a line break; the Advance Directive in-set
// text uses them without that break.
constexpr const char* kStateTextStart = "\r\n@F{MS Sans Serif}@s{10}";

// The plural name heads the shared text: "Living Wills" gives "Living Wills vary from state to
// state." followed by the instruction to pick a state.
std::string introduction(const char* documents) {
    return std::string(documents) +
           " vary from state to state.\r\n\r\n  Select your state of residence from the list "
           "below.  If you are a resident of another state for part of the year and uncertain of "
           "your state of residence, please consult an attorney.";
}

// Living Will and Health Care Power of Attorney share one set. A value outside the four cases
// reaches the organ donation set after the switch.
const std::vector<std::string>& stateSet(HealthDocument d) {
    static const std::vector<std::string> wills = {"Delaware", "Kentucky", "Oklahoma", "Oregon",
                                                   "Virginia"};
    static const std::vector<std::string> directive = {"Delaware", "Kentucky", "Maine",
                                                       "Oklahoma", "Oregon",   "Virginia"};
    static const std::vector<std::string> organs = {"Mississippi", "Ohio"};
    switch (d) {
    case HealthDocument::LivingWill:
    case HealthDocument::HealthCarePowerOfAttorney:
        return wills;
    case HealthDocument::AdvanceDirective:
        return directive;
    case HealthDocument::OrganDonation:
        return organs;
    }
    return organs;
}

// The texts of a state in its document's set and of one outside it.
std::string textInSet(HealthDocument d) {
    // instead begins with a space, which substr(1) drops where it follows the paragraph break.
    const std::string instead = " Press Cancel to return to the Document List to learn more "
                                "about the Advance Health Care Directive.";
    switch (d) {
    case HealthDocument::LivingWill:
        return kStateTextStart +
               std::string("For this state, an Advance Health Care Directive is "
                           "provided instead of a Living Will.\r\n\r\n") +
               instead.substr(1);
    case HealthDocument::HealthCarePowerOfAttorney:
        return kStateTextStart +
               std::string("For this state, an Advance Health Care Directive is provided instead "
                           "of a Health Care Power of Attorney.\r\n\r\n") +
               instead.substr(1);
    case HealthDocument::AdvanceDirective:
        return "@F{MS Sans Serif}@s{10}The Advance Health Care Directive is provided for this "
               "state.\r\n\r\nThis document allows you to state health care preferences and "
               "designate someone to make health care decisions on your behalf.";
    case HealthDocument::OrganDonation:
        break;
    }
    // Reached for organ donation and for any value outside the four cases.
    return kStateTextStart +
           std::string("The Organ Donation form allows you to declare the intention to donate "
                       "your organs and tissues.\r\n\r\nIf desired, the form also allows you to "
                       "specify the use of donated organs and tissues for transplantation, "
                       "medical research, or education purposes.");
}

std::string textOutsideSet(HealthDocument d) {
    switch (d) {
    case HealthDocument::LivingWill:
        return kStateTextStart +
               std::string("The Living Will contains specific language for this state that allows "
                           "you to give instructions regarding the use of life-sustaining "
                           "procedures.");
    case HealthDocument::HealthCarePowerOfAttorney:
        return kStateTextStart +
               std::string("The Health Care Power of Attorney contains specific language for this "
                           "state that allows you to declare your desires regarding the use of "
                           "life-sustaining procedures.  It also designates someone to make health "
                           "care decisions on your behalf.");
    case HealthDocument::AdvanceDirective:
        return kStateTextStart +
               std::string(
                   "You may use the general Advance Health Care Directive that is not "
                   "specific to this state.  You may also use a Living Will or Health Care "
                   "Power of Attorney.\r\n\r\nPress OK to create the general Advance Health "
                   "Care Directive.  Press Cancel to return to the Document List.");
    case HealthDocument::OrganDonation:
        break;
    }
    // Organ donation states outside the set get the same text as those inside it.
    return textInSet(HealthDocument::OrganDonation);
}

// Trims whitespace at both ends and lowers ASCII letters, so a version named " Ohio " matches the
// state "Ohio".
std::string trimmedLower(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    std::string out = s.substr(a, b - a);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<HealthDocument> HealthDocumentOfKind(int kind) {
    // Only kinds 0 to 3 are cast to a document; -1 or 4 give none.
    if (kind < 0 || kind > 3) return std::nullopt;
    return static_cast<HealthDocument>(kind);
}

// The 51 names in the selector's order. StateChoices returns one choice per entry, in the same
// order.
const std::vector<std::string>& SelectorStates() {
    static const std::vector<std::string> states = {
        "Alabama",        "Alaska",         "Arkansas",
        "Arizona",        "California",     "Colorado",
        "Connecticut",    "Delaware",       "District of Columbia",
        "Florida",        "Georgia",        "Hawaii",
        "Idaho",          "Illinois",       "Indiana",
        "Iowa",           "Kansas",         "Kentucky",
        "Louisiana",      "Maine",          "Maryland",
        "Massachusetts",  "Michigan",       "Minnesota",
        "Mississippi",    "Missouri",       "Montana",
        "Nebraska",       "Nevada",         "New Hampshire",
        "New Jersey",     "New Mexico",     "New York",
        "North Carolina", "North Dakota",   "Ohio",
        "Oklahoma",       "Oregon",         "Pennsylvania",
        "Rhode Island",   "South Carolina", "South Dakota",
        "Tennessee",      "Texas",          "Utah",
        "Vermont",        "Virginia",       "Washington",
        "West Virginia",  "Wisconsin",      "Wyoming"};
    return states;
}

std::string SelectorCaption(HealthDocument d) {
    switch (d) {
    case HealthDocument::LivingWill:
        return "Living Will Selector";
    case HealthDocument::HealthCarePowerOfAttorney:
        return "Health Care Power of Attorney Selector";
    case HealthDocument::AdvanceDirective:
        return "Advance Health Care Directive Selector";
    case HealthDocument::OrganDonation:
        break;
    }
    return "Organ Donation Form Selector";
}

std::string SelectorIntroduction(HealthDocument d) {
    switch (d) {
    case HealthDocument::LivingWill:
        return introduction("Living Wills");
    case HealthDocument::HealthCarePowerOfAttorney:
        return introduction("Health Care Powers of Attorney");
    case HealthDocument::AdvanceDirective:
        return introduction("Advance Health Care Directives");
    case HealthDocument::OrganDonation:
        break;
    }
    return introduction("Organ Donation forms");
}

std::vector<StateChoice> StateChoices(HealthDocument d, const std::vector<std::string>& versions) {
    const std::vector<std::string>& set = stateSet(d);
    // For these two documents a state in the set has no such document at all. For Advance
    // Directive and Organ Donation, a set state has a version of its own.
    const bool noneInSet =
        d == HealthDocument::LivingWill || d == HealthDocument::HealthCarePowerOfAttorney;
    std::vector<StateChoice> out;
    for (const std::string& state : SelectorStates()) {
        const bool inSet = std::find(set.begin(), set.end(), state) != set.end();
        StateChoice c;
        // okEnabled starts from whether any version exists, so with an empty list every choice is
        // disabled.
        c.okEnabled = !versions.empty(); // without versions nothing can be chosen
        c.text = inSet ? textInSet(d) : textOutsideSet(d);
        // Such a choice turns OK off and looks up no version.
        if (inSet && noneInSet) {
            c.kind = StateChoice::NoSuchDocument;
            c.okEnabled = false;
            out.push_back(c);
            continue;
        }
        // Out-of-set states of Advance Directive or Organ Donation seek the general version "#";
        // every other state seeks its own name. For Advance Directive, Texas seeks "#" and Oregon
        // seeks "oregon"; for Living Will, Texas seeks "texas".
        const bool general = !inSet && !noneInSet;
        const std::string wanted = trimmedLower(general ? "#" : state);
        // The first name matching after trimming and lowering wins, so a later duplicate is never
        // chosen.
        const auto found =
            std::find_if(versions.begin(), versions.end(),
                         [&](const std::string& v) { return trimmedLower(v) == wanted; });
        if (found == versions.end()) {
            // NotInstalled keeps okEnabled as set above, which is true whenever any version
            // exists.
            c.kind = StateChoice::NotInstalled;
        } else {
            c.kind = StateChoice::Version;
            // version is the index into the list passed in: 2 when the match is versions[2].
            c.version = static_cast<std::size_t>(found - versions.begin());
        }
        out.push_back(c);
    }
    return out;
}

} // namespace lawcrate
