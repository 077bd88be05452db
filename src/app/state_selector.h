#pragma once
// The state selector of the four health care documents that exist in one
// version a state: which state's template a user gets, or why there is none,
// and the texts that explain it. The catalog's entry gives the versions by
// name (a state's name, or "#" for the general version); the window only
// shows this.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lawcrate {

enum class HealthDocument {
    LivingWill,
    HealthCarePowerOfAttorney,
    AdvanceDirective,
    OrganDonation
};

// The document of a catalog entry's kind: kinds 0 to 3 only. Any other kind
// is an ordinary document and has no state selector.
std::optional<HealthDocument> HealthDocumentOfKind(int catalogKind);

// The 51 states in the selector's order (Arkansas before Arizona).
const std::vector<std::string>& SelectorStates();

std::string SelectorCaption(HealthDocument document);
// The introduction above the list, plain text.
std::string SelectorIntroduction(HealthDocument document);

struct StateChoice {
    enum Kind { Version, NoSuchDocument, NotInstalled };
    Kind kind = NotInstalled;
    std::size_t version = 0; // index into the entry's versions, for Version
    std::string text;        // in the description markup
    bool okEnabled = true;   // false where the state has no such document, or none has versions
};

// The choice of every state, in SelectorStates' order, for an entry whose
// versions have these names.
std::vector<StateChoice> StateChoices(HealthDocument document,
                                      const std::vector<std::string>& versionNames);

inline constexpr const char* kNotInstalledCaption = "Health Care Documents Not Installed";
inline constexpr const char* kNotInstalledText =
    "The health care documents for this state have not yet been installed.\n\nPress Help for "
    "information about how to install the health care documents for this state.";

} // namespace lawcrate
