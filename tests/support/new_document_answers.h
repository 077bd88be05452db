#pragma once
// The answers of a new document, kept in memory: an answer store on an
// in-memory compound file, with the template's defaults stored as a new
// document stores them.

#include <memory>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "platform/clock.h"
#include "platform/compound_file.h"

namespace lawcrate {
class Template;
}

namespace lawcrate::testing {

struct NewDocumentAnswers {
    // Throws std::runtime_error when the store cannot be opened.
    explicit NewDocumentAnswers(const Template& t, const Clock& clock = systemClock());

    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
};

} // namespace lawcrate::testing
