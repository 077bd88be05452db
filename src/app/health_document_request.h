#pragma once
// A health care document asked for by a generic name ("LIW_XX.CSI") when
// another program starts this one: which of the four documents it is, and
// the catalog entry that holds its state versions, found by the file of the
// first state (in the state selector's order) that the catalog lists.

#include <cstddef>
#include <optional>
#include <string>

#include "app/document_catalog.h"
#include "app/state_selector.h"

namespace lawcrate {

struct HealthDocumentRequest {
    HealthDocument document;
    std::size_t entry = 0; // index into the catalog's entries
};

// The document a template word names: "liw_" a living will, "addi" or
// "genadd" an advance directive, "hcp_" a health care power of attorney,
// "orga" an organ donation form, looked for in that order in the word's
// lower case; none for another word.
std::optional<HealthDocument> RequestedHealthDocument(const std::string& word);

// The template file of a document for a state's postal code; empty where
// that state has none.
std::string HealthDocumentFile(HealthDocument document, const std::string& postalCode);

// None when the word names no health care document, or no state's file is listed.
std::optional<HealthDocumentRequest> ResolveHealthDocumentRequest(const std::string& word,
                                                                  const DocumentCatalog& catalog);

inline constexpr const char* kRequestedFileMissing =
    "The file for the requested document cannot be found.\nYou must run this program's Setup "
    "utility again and \nselect the \"Re-install\" option to install the necessary files.";

} // namespace lawcrate
