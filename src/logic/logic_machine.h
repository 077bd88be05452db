#pragma once
// The stack machine that runs one logic program of a template, and the
// dependency network that decides which programs run and which screen comes
// next. One machine per open document; one run at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "template/rule_base.h"

namespace lawcrate {

class CcsiField;
class DocumentAnswers;
class ExternalMethods;
class Template;

class LogicMachine {
  public:
    enum class ResultKind : std::uint8_t { None = 0, Return = 1, RetVal = 2 };

    // A run never takes more steps, and a fixpoint never more passes beyond
    // the node count, than these; a program that would is a failed run.
    static constexpr std::uint64_t kStepBudget = 5'000'000;
    // All the runs of one evaluation (a fixpoint, a propagation) together.
    static constexpr std::uint64_t kEvaluationStepBudget = 50'000'000;
    static constexpr std::uint32_t kExtraFixpointPasses = 64;
    // The value stack grows as long answers need, up to this many bytes.
    static constexpr std::size_t kStackLimit = 64u << 20;
    // No text a program makes may be longer than this.
    static constexpr std::size_t kTextLimit = 1u << 20;
    static constexpr std::size_t kSyncLimit = 64;
    static constexpr std::size_t kLookupKeyLimit = 31;

    LogicMachine(Template& t, DocumentAnswers& answers, ExternalMethods* methods = nullptr);

    // Runs the program at image offset program. True on success.
    bool Run(std::uint16_t program, bool allow = true, bool seriesEnd = false);

    // What the last run left for its caller.
    std::string pageText;
    std::vector<std::uint16_t> fieldList; // also set by the flow before a run
    bool resultFlag = false;
    std::uint16_t resultValue = 0;
    ResultKind resultKind = ResultKind::None;
    bool pageFlag = false;
    std::uint16_t fixpointPass = 0;

    // The page instance while the dialog's series flag is set; field
    // references then resolve there (or at the nearest lower instance).
    std::optional<std::uint16_t> currentInstance;
    // The page instance of the page on screen, for SYNC and EXCLUSIVE.
    std::uint16_t pageInstance = 0;
    // Set by a program asking for external method 1; the view calls it.
    bool externalMethod1Pending = false;
    // Steps a single run, and an evaluation, may take (fuzzing lowers them).
    std::uint64_t stepBudget = kStepBudget;
    std::uint64_t evaluationStepBudget = kEvaluationStepBudget;
    // Steps taken since the current evaluation began.
    std::uint64_t evaluationSteps = 0;

    RuleBase& ruleBase() { return ruleBase_; }
    Template& getTemplate() { return template_; }
    DocumentAnswers& answers() { return answers_; }

  private:
    friend class Interpreter;
    Template& template_;
    RuleBase& ruleBase_;
    DocumentAnswers& answers_;
    ExternalMethods* methods_;
    bool running_ = false;
};

// The dependency network of the rule base. Indexes are 16-bit unsigned.
bool IsValid(const RuleBase& rb, std::uint16_t node);
bool IsAnswered(const RuleBase& rb, std::uint16_t node);
void MarkComputed(RuleBase& rb, std::uint16_t node);
void MarkAnswered(RuleBase& rb, std::uint16_t node);
void InvalidateNode(RuleBase& rb, std::uint16_t node);
void InvalidateOutputs(RuleBase& rb, std::uint32_t entry);
bool RuleReady(const RuleBase& rb, std::uint32_t entry);
bool ScreenApplies(const RuleBase& rb, std::uint32_t entry);

bool RunToFixpoint(LogicMachine& m);
bool RunOnePass(LogicMachine& m);
bool RunInitialRules(LogicMachine& m);
bool Propagate(LogicMachine& m, std::uint16_t node);
// Gives the fields a template computes and no page asks (copies of an answer
// shown twice, conditions, constants) their values from the answers a new
// document starts with, defaults included: the rules that write only such
// fields run, in passes, until their values settle. A rule that writes a
// field some page asks is left for the interview, so that a default it
// gives waits for the answers it is made from.
bool PrimeComputedFields(LogicMachine& m);

enum class ScreenSearch { Start = 1, Next = 2, Back = 3 };
// The program of the chosen screen, or none.
std::optional<std::uint16_t> FindScreen(ScreenSearch mode, LogicMachine& m);
std::optional<std::uint16_t> ProgramOf(const RuleBase& rb, std::uint32_t entry);
bool StepBack(RuleBase& rb, std::uint16_t n);
void PushHistory(RuleBase& rb);
void ResetScreens(LogicMachine& m);

} // namespace lawcrate
