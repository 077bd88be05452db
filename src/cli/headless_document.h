#pragma once
// A document made from a template without a window: its answers, its logic
// machine, the interview answered from a file of typed answers, and the
// answers written out as JSON. Shared by the interview and assemble commands.

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/answer_store.h"
#include "engine/document_answers.h"
#include "engine/interview_persistence.h"
#include "engine/logic_machine.h"
#include "engine/scripted_interview_view.h"
#include "platform/compound_file.h"

namespace lawcrate {

class Template;

struct HeadlessDocument {
    // In memory, or (with a path) a new document file that commit() writes.
    explicit HeadlessDocument(Template& t, const std::string& path = {});
    // A saved document, opened for writing, with its answers as they are.
    HeadlessDocument(Template& t, std::unique_ptr<CompoundFile> saved);
    Template& tmpl;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
    std::unique_ptr<CLogicMachine> machine;
};

// {"TOKN": value or [values]} as typed answers; false after saying why.
bool ReadAnswersFile(const std::string& path, TypedAnswers& typed, std::ostream& err);

// The answers: field token to value, or to a list of values for the fields
// of a repeat group. Fields the template compiler adds for itself (tokens
// in lower case) are left out.
nlohmann::ordered_json AnswersJson(const Template& t, DocumentAnswers& answers);

// Writes the document into its file in one commit: the text composed from
// the answers, the header, summary and safekeeping (kept from the file when it
// has them), the interview state and the positions. templatePath names the
// template file; openedAt is when the document was opened or created.
void SaveHeadlessDocument(HeadlessDocument& doc, const std::string& templatePath,
                          const PersistentInterview& interview, std::uint64_t openedAt);

enum class ScriptedEnd { ClosingPanel, ReviewPrompt, Failed };

// Runs the interview from its first page, answering every page from view's
// script, until the closing panel (or the review prompt, answered "No").
// The interview's state at the end goes to saved when given.
ScriptedEnd RunScriptedInterview(HeadlessDocument& doc, ScriptedInterviewView& view,
                                 PersistentInterview* saved = nullptr);

} // namespace lawcrate
