/*
 * Opens an answer store on the in-memory compound file and stores the template's defaults as a new
 * document does, throwing with the store's code on failure.
 */
#include "support/new_document_answers.h"

#include <stdexcept>
#include <string>

#include "answers/field_defaults.h"

namespace lawcrate::testing {

NewDocumentAnswers::NewDocumentAnswers(const Template& t, const Clock& clock) {
    if (const int code = store.OpenStore(storage->root()); code != kStoreOk)
        throw std::runtime_error("the answer store did not open: code " + std::to_string(code));
    StoreNewDocumentAnswers(t, answers, clock);
}

} // namespace lawcrate::testing
