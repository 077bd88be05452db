#pragma once
// The interview answered from a file of typed answers, and the answers
// written out as JSON, shared by the interview and assemble commands; and a
// bare document in memory (answers and logic machine, no text) for traces.

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "interview/interview_persistence.h"
#include "logic/logic_machine.h"
#include "interview/scripted_interview_view.h"
#include "platform/compound_file.h"

namespace lawcrate {

class Template;

struct HeadlessDocument {
    explicit HeadlessDocument(Template& t);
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

enum class ScriptedEnd { ClosingPanel, ReviewPrompt, Failed };

// Runs the interview from its first page, answering every page from view's
// script, until the closing panel (or the review prompt, answered "No").
// The interview's state at the end goes to saved when given.
ScriptedEnd RunScriptedInterview(Template& t, DocumentAnswers& answers, CLogicMachine& machine,
                                 ScriptedInterviewView& view, PersistentInterview* saved = nullptr);

} // namespace lawcrate
