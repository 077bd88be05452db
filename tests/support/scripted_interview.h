#pragma once
// Runs a template's screens through the logic machine the way the interview
// does, answering each page from a script, and records the pages asked.
// It stands in for the interview flow in tests of compiled templates: a
// new document's first answers, the start search, pages, repeat series
// (instances added while the script has answers for them) and the end
// when the screens wrap round.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/answer_store.h"
#include "engine/document_answers.h"
#include "engine/logic_machine.h"
#include "platform/clock.h"
#include "platform/compound_file.h"
#include "template/template_file.h"

namespace lawcrate::testing {

struct PageVisit {
    std::string code;
    std::uint16_t instance = 0;
    bool operator==(const PageVisit&) const = default;
};

// Field token -> the answer of each instance, as a user types it: text, a
// number, a date as YYYY-MM-DD, "1"/"0" for check boxes and options.
using AnswerScript = std::map<std::string, std::vector<std::string>>;

class ScriptedInterview {
  public:
    // t must outlive the interview; today is the clock's date.
    ScriptedInterview(Template& t, const Clock& clock);

    // From the first page to the end; fails the test on a failed program.
    std::vector<PageVisit> run(const AnswerScript& script);

    // The answer of a field as text ("" when none), for checks.
    std::string answerText(const std::string& token, std::uint16_t instance = 0);

    DocumentAnswers& answers() { return answers_; }

  private:
    void storeDefaults(const CcsiField& f, std::uint16_t instance);
    void storeSubtreeDefaults(const CTnode& node, std::uint16_t instance);
    void answer(const CcsiField& f, const std::string& typed, std::uint16_t instance);

    Template& t_;
    const Clock& clock_;
    std::unique_ptr<CompoundFile> storage_ = CompoundFile::createInMemory();
    AnswerStore store_;
    DocumentAnswers answers_{store_};
    std::unique_ptr<CLogicMachine> machine_;
};

} // namespace lawcrate::testing
