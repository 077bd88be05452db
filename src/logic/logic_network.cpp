/*
 * Keeps the dependency network of a rule base. Each entry reads input nodes and writes output
 * nodes through its program, and fields name their node by nodeIndex. Entries below ruleCount are
 * rules and the rest are screens. Invalidation walks reopen whatever lies downstream of a change,
 * and RunToFixpoint, Propagate and PrimeComputedFields run rules through LogicMachine::Run, whose
 * programs mark the nodes they write. FindScreen, StepBack, PushHistory and ResetScreens move
 * rb.currentScreen and rb.screenHistory, reopening what earlier screens wrote. Each evaluation
 * resets evaluationSteps and charges the entry lists it reads against the shared budget.
 */
#include "logic/logic_machine.h"

#include "answers/document_answers.h"
#include "template/template_file.h"

#include <algorithm>

namespace lawcrate {

namespace {
// Entry indexes are 16-bit, so a screen index is cut to its low 16 bits before it becomes
// rb.currentScreen.
constexpr std::uint32_t kEntryIndexMask = 0xFFFF;
} // namespace

// Answered and Computed both count as valid; Reopened, ReopenedAnswered and any other state do
// not.
bool IsValid(const RuleBase& rb, std::uint16_t node) {
    NodeState s = rb.nodeState(node);
    return s == NodeState::Answered || s == NodeState::Computed;
}

bool IsAnswered(const RuleBase& rb, std::uint16_t node) {
    return rb.nodeState(node) == NodeState::Answered;
}

// Clears rb.stable only when the node turns valid, which is how a fixpoint pass learns it changed
// something; an Answered node marked here becomes Computed without clearing it.
void MarkComputed(RuleBase& rb, std::uint16_t node) {
    if (!IsValid(rb, node)) rb.stable = false;
    rb.setNodeState(node, NodeState::Computed);
}

void MarkAnswered(RuleBase& rb, std::uint16_t node) {
    if (!IsAnswered(rb, node)) rb.stable = false;
    rb.setNodeState(node, NodeState::Answered);
}

namespace {

// Keeps whether the node had been answered, so a reopened answered node stays distinct from one
// that was only computed.
void reopen(RuleBase& rb, std::uint16_t node) {
    rb.setNodeState(node, rb.nodeState(node) == NodeState::Answered ? NodeState::ReopenedAnswered
                                                                    : NodeState::Reopened);
}

// Walks the network from nodes already reopened: every valid output of an
// entry that reads a reopened node is reopened in turn. An entry is visited
// once per walk (a second visit would find its outputs reopened already), so
// a hostile network costs no more than its lists, and the walk needs no
// recursion however deep the chains run.
class InvalidationWalk {
  public:
    // entryDone_ holds one flag per entry and lasts only for this walk.
    explicit InvalidationWalk(RuleBase& rb) : rb_(rb), entryDone_(rb.entryCount(), false) {}

    void fromNode(std::uint16_t node) {
        pending_.push_back(node);
        run();
    }
    void fromEntry(std::uint32_t entry) {
        visit(entry);
        run();
    }

  private:
    void visit(std::uint32_t entry) {
        // Entry numbers past the network, from a damaged list, are ignored rather than read.
        if (entry >= entryDone_.size() || entryDone_[entry]) return;
        entryDone_[entry] = true;
        LogicEntry e = rb_.entry(entry);
        for (std::uint16_t i = 0; i < e.outputCount; ++i) {
            std::uint16_t node = rb_.listItem(e.outputList, i);
            // Outputs already open are neither reopened nor pushed again, which together with
            // entryDone_ bounds the pending list.
            if (!IsValid(rb_, node)) continue;
            reopen(rb_, node);
            pending_.push_back(node);
        }
    }
    void run() {
        while (!pending_.empty()) {
            std::uint16_t node = pending_.back();
            pending_.pop_back();
            // pending_ is used as a stack, so the walk goes depth first without recursion.
            const std::uint16_t list = rb_.dependentList(node);
            for (std::uint16_t i = 0, n = rb_.dependentCount(node); i < n; ++i)
                visit(rb_.listItem(list, i));
        }
    }

    RuleBase& rb_;
    std::vector<bool> entryDone_;
    std::vector<std::uint16_t> pending_;
};

} // namespace

// The node itself is reopened even when it was not valid, and then every entry reading it is
// walked.
void InvalidateNode(RuleBase& rb, std::uint16_t node) {
    if (node >= rb.nodeCount()) return;
    reopen(rb, node);
    InvalidationWalk(rb).fromNode(node);
}

// The entry's program is not rerun; only its valid outputs and what depends on them are reopened.
void InvalidateOutputs(RuleBase& rb, std::uint32_t entry) {
    if (entry >= rb.entryCount()) return;
    InvalidationWalk(rb).fromEntry(entry);
}

// Ready means some output is still open and every input is valid; an entry with no outputs is
// never ready, and one with no inputs is ready whenever an output is open.
bool RuleReady(const RuleBase& rb, std::uint32_t entry) {
    LogicEntry e = rb.entry(entry);
    bool someOutputOpen = false;
    for (std::uint16_t i = 0; i < e.outputCount && !someOutputOpen; ++i)
        someOutputOpen = !IsValid(rb, rb.listItem(e.outputList, i));
    if (!someOutputOpen) return false;
    for (std::uint16_t i = 0; i < e.inputCount; ++i)
        if (!IsValid(rb, rb.listItem(e.inputList, i))) return false;
    return true;
}

// Otherwise a screen applies until every output is Answered, so a merely computed or reopened
// output still brings it up.
bool ScreenApplies(const RuleBase& rb, std::uint32_t entry) {
    LogicEntry e = rb.entry(entry);
    if (e.outputCount == 0 || e.inputCount == 0) return true;
    for (std::uint16_t i = 0; i < e.outputCount; ++i)
        if (!IsAnswered(rb, rb.listItem(e.outputList, i))) return true;
    return false;
}

namespace {
// Rules always run with allow set and seriesEnd clear.
bool runRule(LogicMachine& m, std::uint32_t rule) {
    return m.Run(m.ruleBase().entry(rule).program, true, false);
}

// Reading an entry's lists costs steps of the evaluation, like running
// programs does, so that long shared lists cannot make a search endless.
bool chargeEntry(LogicMachine& m, std::uint32_t entry) {
    LogicEntry e = m.ruleBase().entry(entry);
    // Example: an entry with 3 inputs and 2 outputs costs 6 steps.
    m.evaluationSteps += 1u + e.inputCount + e.outputCount;
    return m.evaluationSteps <= m.evaluationStepBudget;
}

bool onePass(LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    // Set before the pass so that any MarkComputed or MarkAnswered during it can clear it.
    rb.stable = true;
    for (std::uint32_t rule = 0; rule < rb.ruleCount(); ++rule) {
        if (!chargeEntry(m, rule)) return false;
        // Rules run in index order, so a rule can use outputs of an earlier rule in the same pass;
        // a failed run ends the whole evaluation.
        if (RuleReady(rb, rule) && !runRule(m, rule)) return false;
    }
    return true;
}
} // namespace

bool RunToFixpoint(LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    m.evaluationSteps = 0;
    // Every pass after the first makes at least one more node valid, so an
    // honest network settles within its node count.
    const std::uint32_t budget = std::uint32_t(rb.nodeCount()) + LogicMachine::kExtraFixpointPasses;
    for (std::uint32_t pass = 1;; ++pass) {
        if (pass > budget) return false;
        // Published so programs can see which pass runs; cut to 16 bits.
        m.fixpointPass = static_cast<std::uint16_t>(pass);
        if (!onePass(m)) return false;
        if (rb.stable) return true;
    }
}

bool RunOnePass(LogicMachine& m) {
    // Unlike RunToFixpoint it does not reset evaluationSteps, so its charges add to the current
    // evaluation's.
    return onePass(m);
}

bool RunInitialRules(LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    m.evaluationSteps = 0;
    for (std::uint32_t rule = 0; rule < rb.ruleCount(); ++rule) {
        // Only the leading rules with no outputs run, once each and uncharged; the first rule with
        // an output ends the loop.
        if (rb.entry(rule).outputCount != 0) break;
        if (!runRule(m, rule)) return false;
    }
    return true;
}

// Reruns the rules a change to node touches, in two sweeps in index order. The first sweep runs
// each rule reading node and each later rule reading an output of a rule already hit. The second
// sweep starts afresh from the rules writing node. Hit rules run without a RuleReady check, and a
// rule earlier in order than the one that changed its input is not reached in that sweep.
bool Propagate(LogicMachine& m, std::uint16_t node) {
    RuleBase& rb = m.ruleBase();
    m.evaluationSteps = 0;
    std::vector<bool> changed(rb.nodeCount(), false);
    // Keeps node numbers past the network from indexing changed.
    auto isChanged = [&](std::uint16_t n) { return n < changed.size() && changed[n]; };
    auto sweep = [&](bool firstSweep) {
        for (std::uint32_t rule = 0; rule < rb.ruleCount(); ++rule) {
            if (!chargeEntry(m, rule)) return false;
            LogicEntry e = rb.entry(rule);
            bool hit = false;
            for (std::uint16_t i = 0; i < e.inputCount && !hit; ++i) {
                std::uint16_t in = rb.listItem(e.inputList, i);
                hit = isChanged(in) || (firstSweep && in == node);
            }
            for (std::uint16_t i = 0; !firstSweep && i < e.outputCount && !hit; ++i)
                hit = rb.listItem(e.outputList, i) == node;
            if (!hit) continue;
            for (std::uint16_t i = 0; i < e.outputCount; ++i) {
                std::uint16_t out = rb.listItem(e.outputList, i);
                if (out < changed.size()) changed[out] = true;
            }
            if (!runRule(m, rule)) return false;
        }
        return true;
    };
    if (!sweep(true)) return false;
    // Cleared so that the second sweep follows only what its own rules write.
    changed.assign(changed.size(), false);
    return sweep(false);
}

bool PrimeComputedFields(LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    // A node is asked when some screen, an entry from ruleCount on, lists it as an output.
    std::vector<bool> asked(rb.nodeCount(), false);
    for (std::uint32_t screen = rb.ruleCount(); screen < rb.entryCount(); ++screen) {
        LogicEntry e = rb.entry(screen);
        for (std::uint16_t i = 0; i < e.outputCount; ++i)
            if (std::uint16_t node = rb.listItem(e.outputList, i); node < asked.size())
                asked[node] = true;
    }
    std::vector<std::uint32_t> rules;
    std::vector<bool> written(rb.nodeCount(), false);
    for (std::uint32_t rule = 0; rule < rb.ruleCount(); ++rule) {
        LogicEntry e = rb.entry(rule);
        // A rule is chosen only when it has outputs and every one is an in-range node that no
        // screen asks.
        bool computedOnly = e.outputCount != 0;
        for (std::uint16_t i = 0; i < e.outputCount && computedOnly; ++i) {
            const std::uint16_t node = rb.listItem(e.outputList, i);
            computedOnly = node < asked.size() && !asked[node];
        }
        if (!computedOnly) continue;
        rules.push_back(rule);
        // Every output here was checked above to be in range.
        for (std::uint16_t i = 0; i < e.outputCount; ++i)
            written[rb.listItem(e.outputList, i)] = true;
    }
    // The answers of the fields these rules write, to tell when a pass
    // changed nothing.
    std::vector<const CcsiField*> fields;
    Template& t = m.getTemplate();
    for (std::size_t n = 0; n < t.fieldCount(); ++n)
        if (const CcsiField* f = t.FindFieldByNumber(static_cast<std::uint32_t>(n));
            f && f->nodeIndex < written.size() && written[f->nodeIndex])
            fields.push_back(f);
    DocumentAnswers& answers = m.answers();
    // Records at least one slot per field, so an unanswered field shows as a nullopt and a change
    // in instance count changes the vector's length.
    const auto snapshot = [&] {
        std::vector<std::optional<AnswerValue>> values;
        for (const CcsiField* f : fields)
            for (std::uint16_t i = 0,
                               n = std::max<std::uint16_t>(1, answers.CountAnswers(f->token()));
                 i < n; ++i)
                values.push_back(answers.GetAnswer(f->token(), i));
        return values;
    };
    m.evaluationSteps = 0;
    // Each pass settles at least one more rule of a chain, so the number of
    // rules bounds an honest template.
    auto before = snapshot();
    // Up to rules.size() + 1 passes, each running every chosen rule whether ready or not; with no
    // chosen rules the first pass changes nothing and returns true.
    for (std::size_t pass = 0; pass <= rules.size(); ++pass) {
        for (std::uint32_t rule : rules) {
            if (!chargeEntry(m, rule)) return false;
            if (!runRule(m, rule)) return false;
        }
        auto after = snapshot();
        if (after == before) return true;
        before = std::move(after);
    }
    return true; // rules that never settle keep the values of the last pass
}

std::optional<std::uint16_t> ProgramOf(const RuleBase& rb, std::uint32_t entry) {
    // Rule entries give no program here; only screens do.
    if (!rb.isScreen(entry)) return std::nullopt;
    return rb.entry(entry).program;
}

std::optional<std::uint16_t> FindScreen(ScreenSearch mode, LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    // Back searches start at the restored screen and are not stopped by coming round to it again.
    bool full = true;
    switch (mode) {
    case ScreenSearch::Start:
        break;
    case ScreenSearch::Next:
        // Next starts one past the current screen, which may then lie past the last entry.
        ++rb.currentScreen;
        break;
    case ScreenSearch::Back:
        if (rb.screenHistory.empty()) return std::nullopt;
        rb.currentScreen = rb.screenHistory.back();
        rb.screenHistory.pop_back();
        full = false;
        break;
    default:
        return std::nullopt;
    }
    if (!RunToFixpoint(m)) return std::nullopt;
    // Reopens what the restored screen wrote, so its outputs are no longer Answered and it applies
    // again if it has inputs and outputs.
    if (mode == ScreenSearch::Back) InvalidateOutputs(rb, rb.currentScreen);

    const std::uint32_t first = rb.ruleCount();
    const std::uint32_t total = rb.entryCount();
    if (total == first) return std::nullopt; // no screens at all
    // A current screen at or past the end wraps like one at the end.
    for (std::uint32_t i = rb.currentScreen;; ++i) {
        if (i >= total) {
            if (rb.wrapped) return std::nullopt;
            rb.wrapped = true;
            i = first;
        }
        if (i == rb.currentScreen && rb.wrapped && full) return std::nullopt;
        if (!chargeEntry(m, i)) return std::nullopt;
        if (ScreenApplies(rb, i)) {
            rb.currentScreen = i & kEntryIndexMask;
            return rb.entry(i).program;
        }
    }
}

bool StepBack(RuleBase& rb, std::uint16_t n) {
    // Fails when moving back n would land on a rule; the sum is taken in 32 bits so a large n
    // cannot wrap. Example: ruleCount 10 and current 12 allow n 2 but not n 3.
    if (rb.currentScreen < std::uint32_t(rb.ruleCount()) + n) return false;
    rb.currentScreen -= n;
    return true;
}

void PushHistory(RuleBase& rb) {
    // Stored in 16 bits, matching kEntryIndexMask.
    rb.screenHistory.push_back(static_cast<std::uint16_t>(rb.currentScreen));
}

void ResetScreens(LogicMachine& m) {
    RuleBase& rb = m.ruleBase();
    // Newest screen first; each call makes its own walk, so an entry done in one walk is visited
    // again in the next.
    for (auto it = rb.screenHistory.rbegin(); it != rb.screenHistory.rend(); ++it)
        InvalidateOutputs(rb, *it);
    rb.screenHistory.clear();
    // The first screen, so the next search begins at the top.
    rb.currentScreen = rb.ruleCount();
}

} // namespace lawcrate
