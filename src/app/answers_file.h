#pragma once
// Interviews answered from a file of typed answers, and a document's
// answers written out as JSON.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/scripted_interview_view.h"

namespace lawcrate {

class DocumentAnswers;
class DocumentSession;
class Template;

// {"TOKN": value or [values]} as typed answers; false after saying why.
bool ReadAnswersFile(const std::string& path, TypedAnswers& typed, std::ostream& err);

// The answers: field token to value, or to a list of values for the fields
// of a repeat group. Fields the template compiler adds for itself (tokens
// in lower case) are left out.
nlohmann::ordered_json AnswersJson(const Template& t, DocumentAnswers& answers);

enum class ScriptedEnd { ClosingPanel, ReviewPrompt, Failed };

// Runs the document's interview from its first page, answering every page
// from view's script, until the closing panel (or the review prompt,
// answered "No"). The interview's state at the end is what the document
// saves.
ScriptedEnd RunScriptedInterview(DocumentSession& session, ScriptedInterviewView& view);

} // namespace lawcrate
