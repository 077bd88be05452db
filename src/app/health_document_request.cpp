/*
 * Maps a generic template word to one of four health care documents and finds the catalog entry
 * that holds it. RequestedHealthDocument picks the document by substrings of the lower-cased word,
 * and HealthDocumentFile names that document's template file for one state.
 * ResolveHealthDocumentRequest tries the states in kPostalCodes order and returns the first
 * catalog entry whose own file, or any variant's file, matches without regard to case.
 */
#include "app/health_document_request.h"

#include <array>

#include "platform/encoding.h"

namespace lawcrate {
namespace {

// The postal codes of the states in the selector's order.
constexpr std::array<const char*, 51> kPostalCodes = {
    "AL", "AK", "AR", "AZ", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
    "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
    "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
    "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};

// An exact, case-sensitive match against the listed codes.
bool among(const std::string& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == c) return true;
    return false;
}

// The entry that lists fileName, compared without regard to case.
std::optional<std::size_t> entryListing(const DocumentCatalog& catalog,
                                        const std::string& fileName) {
    const std::string wanted = asciiLower(fileName);
    // Entries are searched in catalog order, and the first one listing the file wins, whether by
    // its main file or by a variant.
    for (std::size_t e = 0; e < catalog.entries.size(); ++e) {
        const CatalogEntry& entry = catalog.entries[e];
        if (asciiLower(entry.fileName) == wanted) return e;
        for (const CatalogVariant& variant : entry.variants)
            if (asciiLower(variant.fileName) == wanted) return e;
    }
    return std::nullopt;
}

} // namespace

std::optional<HealthDocument> RequestedHealthDocument(const std::string& word) {
    const std::string lower = asciiLower(word);
    const auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
    // The order of the tests decides ties: a word holding both "liw_" and "orga" counts as a
    // living will.
    if (has("liw_")) return HealthDocument::LivingWill;
    if (has("addi") || has("genadd")) return HealthDocument::AdvanceDirective;
    if (has("hcp_")) return HealthDocument::HealthCarePowerOfAttorney;
    if (has("orga")) return HealthDocument::OrganDonation;
    return std::nullopt;
}

std::string HealthDocumentFile(HealthDocument document, const std::string& code) {
    // These five states have no state living will or power of attorney file, and each has its own
    // advance directive file.
    const bool noStateForm = among(code, {"DE", "KY", "OK", "OR", "VA"});
    switch (document) {
    case HealthDocument::LivingWill:
        return noStateForm ? std::string{} : "LIW_" + code + ".CSI";
    case HealthDocument::HealthCarePowerOfAttorney:
        return noStateForm ? std::string{} : "HCP_" + code + ".CSI";
    case HealthDocument::AdvanceDirective:
        // "DE" gives "ADDIDE.CSI", "ME" gives "ADDIME.CSI", and "AL" gives the shared
        // "GENADD.CSI"; the code is compared exactly, so a lower-case "me" takes the shared file.
        return noStateForm || code == "ME" ? "ADDI" + code + ".CSI" : "GENADD.CSI";
    case HealthDocument::OrganDonation:
        return among(code, {"OH", "MS"}) ? "ORGA" + code + ".CSI" : "ORGANS.CSI";
    }
    return {};
}

std::optional<HealthDocumentRequest> ResolveHealthDocumentRequest(const std::string& word,
                                                                  const DocumentCatalog& catalog) {
    const std::optional<HealthDocument> document = RequestedHealthDocument(word);
    if (!document) return std::nullopt;
    // Empty file names are skipped. For the advance directive, "AL" already names GENADD.CSI, so a
    // catalog listing that file stops the search at the first state.
    for (const char* code : kPostalCodes) {
        const std::string file = HealthDocumentFile(*document, code);
        if (file.empty()) continue;
        if (const auto entry = entryListing(catalog, file))
            return HealthDocumentRequest{*document, *entry};
    }
    return std::nullopt;
}

} // namespace lawcrate
