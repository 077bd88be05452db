#pragma once
// Interviews answered from a file of typed answers, and a document's
// answers written out as JSON.

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/scripted_interview_view.h"

namespace lawcrate {

class DocumentAnswers;
class DocumentSession;
class Template;

struct AnswersFileOptions {
    // What the file holds that fits no field is an error, not a warning.
    bool strict = false;
};

// {"TOKN": value or [values]} as the answers a user would type into the
// fields of t: a text as it is, a number in its shortest exact decimal form
// (never with an exponent), true and false as yes and no, null as nothing
// typed; a list gives the instances of a repeated field. What fits no field
// (a token that is empty, holds a NUL or names no field of t, an object or a
// list where a text is expected, a list for a field that does not repeat)
// is left out with a warning on err, or is an error when strict. A number
// no field can hold (one beyond the largest double) is an error. False
// after saying why.
bool ReadAnswersFile(const std::string& path, const Template& t, const AnswersFileOptions& options,
                     TypedAnswers& typed, std::ostream& err);
// The same from a stream; messages start with name.
bool ReadAnswers(std::istream& in, const std::string& name, const Template& t,
                 const AnswersFileOptions& options, TypedAnswers& typed, std::ostream& err);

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
