#include "app/template_reachability.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "answers/field_defaults.h"
#include "document/composition.h"
#include "logic/logic_machine.h"
#include "platform/compound_file.h"
#include "template/logic_decoder.h"
#include "template/pick_lists.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

namespace {

// Every combination is tried up to this many; beyond it, this many drawn at random.
constexpr std::size_t kExhaustiveCombinations = 4096;
constexpr std::size_t kSampledCombinations = 1024;
// Values tried for one number, date or text answer.
constexpr std::size_t kValuesPerAnswer = 16;
// A question that depends on more answers than this is not searched.
constexpr std::size_t kMostVariables = 64;
// Instances of a repeat group tried: none, one, two, and the counts its
// rules compare with (and one more), up to this many.
constexpr std::uint16_t kMostInstances = 20;
// A run of a rule that takes more steps than this has gone wrong.
constexpr std::uint64_t kStepsPerRun = 100'000;
// All the runs of one check together; a template whose rules need more is
// not decided further.
constexpr std::uint64_t kStepsInAll = 100'000'000;

// The constants a program compares answers with.
struct ProgramConstants {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool opaque = false; // holds an instruction the search cannot vary
};

// The commas of "X in \"a,b,c\"" separate the values compared with.
void addTexts(const std::string& text, std::vector<std::string>& texts) {
    auto add = [&](const std::string& t) {
        if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    };
    add(text);
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos;
         start = comma + 1, comma = text.find(',', start))
        add(text.substr(start, comma - start));
    if (start > 0) add(text.substr(start));
}

void collectConstants(const LogicInstruction& in, ProgramConstants& out) {
    switch (static_cast<Opcode>(in.opcode)) {
    case Opcode::PUSHW:
        out.numbers.push_back(in.value);
        break;
    case Opcode::PUSHN: {
        char* end = nullptr;
        const double v = std::strtod(in.text.c_str(), &end);
        if (end != in.text.c_str()) out.numbers.push_back(v);
        break;
    }
    case Opcode::PUSHS:
        addTexts(in.text, out.texts);
        break;
    default:
        break;
    }
}

// Instructions whose result the search cannot vary: a method the check does
// not call, lookups and page-wide operations, and the family-document
// opcodes that read answers the program does not name.
bool opaque(const LogicInstruction& in) {
    switch (static_cast<Opcode>(in.opcode)) {
    case Opcode::CALLEXT:
    case Opcode::LOOKUPSUM:
    case Opcode::LOOKUPSUM1:
    case Opcode::SYNC:
    case Opcode::EXCLUSIVE:
        return true;
    default:
        return in.info && in.opcode >= static_cast<std::uint8_t>(Opcode::ZERO);
    }
}

} // namespace

// The answer store the rules run on, apart from any document.
struct TemplateReachability::Machine {
    explicit Machine(Template& t) : file(CompoundFile::createInMemory()), answers(store) {
        store.OpenStore(file->root());
        logic = std::make_unique<LogicMachine>(t, answers);
        logic->stepBudget = kStepsPerRun;
    }
    std::unique_ptr<CompoundFile> file;
    AnswerStore store;
    DocumentAnswers answers;
    std::unique_ptr<LogicMachine> logic;
    std::vector<ProgramConstants> ruleConstants;
    std::vector<ProgramConstants> pageConstants;
};

// One answer the search varies: a field, or the options of one choice,
// with the values it takes.
struct TemplateReachability::Variable {
    std::vector<std::uint16_t> nodes;
    // A repeat group: the value is its number of instances.
    bool instances = false;
    // Per value, the answer of each node.
    std::vector<std::vector<std::optional<AnswerValue>>> values;
};

struct TemplateReachability::Search {
    std::vector<std::size_t> rules;     // ascending: producers before their readers
    std::vector<std::uint16_t> cleared; // every node the search sets or computes
    std::vector<Variable> variables;
    bool complete = true; // the values of every variable are all it can take
};

TemplateReachability::TemplateReachability(Template& t)
    : t_(t), machine_(std::make_unique<Machine>(t)) {
    const RuleBase& rb = t.info().ruleBase;
    const auto& image = rb.image();
    const std::size_t nodes = rb.nodeCount();
    producers_.resize(nodes);
    askedOn_.resize(nodes);
    auto addUnique = [&](std::vector<std::uint16_t>& list, std::uint16_t node) {
        if (node < nodes && std::find(list.begin(), list.end(), node) == list.end())
            list.push_back(node);
    };
    for (std::uint32_t i = 0; i < rb.ruleCount(); ++i) {
        const LogicEntry e = rb.entry(i);
        LogicRuleFacts r;
        r.program = e.program;
        for (std::uint16_t k = 0; k < e.inputCount; ++k)
            addUnique(r.inputs, rb.listItem(e.inputList, k));
        for (std::uint16_t k = 0; k < e.outputCount; ++k)
            addUnique(r.outputs, rb.listItem(e.outputList, k));
        ProgramConstants constants;
        for (const LogicInstruction& in : DecodeProgram(t, image, e.program).instructions) {
            if (in.data) continue;
            if (static_cast<Opcode>(in.opcode) == Opcode::PUSHF) addUnique(r.inputs, in.value);
            collectConstants(in, constants);
            constants.opaque = constants.opaque || opaque(in);
        }
        // The code names the fields it writes too; those are not read.
        std::erase_if(r.inputs, [&](std::uint16_t n) {
            return std::find(r.outputs.begin(), r.outputs.end(), n) != r.outputs.end();
        });
        for (std::uint16_t out : r.outputs)
            producers_[out].push_back(rules_.size());
        rules_.push_back(std::move(r));
        machine_->ruleConstants.push_back(std::move(constants));
    }
    // A page's program: its condition, then PUSHS code, PUSHF per field,
    // PUSHW count, PAGE.
    for (std::uint32_t i = rb.ruleCount(); i < rb.entryCount(); ++i) {
        const LogicEntry e = rb.entry(i);
        const DecodedProgram p = DecodeProgram(t, image, e.program);
        const auto& ins = p.instructions;
        auto page = std::find_if(ins.begin(), ins.end(), [](const LogicInstruction& in) {
            return !in.data && static_cast<Opcode>(in.opcode) == Opcode::PAGE;
        });
        if (page == ins.end()) continue;
        LogicScreenFacts s;
        s.program = e.program;
        const std::size_t at = static_cast<std::size_t>(page - ins.begin());
        std::size_t first = at;
        if (at >= 1 && static_cast<Opcode>(ins[at - 1].opcode) == Opcode::PUSHW) {
            const std::size_t count = ins[at - 1].value;
            first = at - 1;
            while (first > 0 && at - 1 - first < count &&
                   static_cast<Opcode>(ins[first - 1].opcode) == Opcode::PUSHF)
                --first;
            for (std::size_t k = first; k < at - 1; ++k)
                s.asked.push_back(ins[k].value);
            if (first > 0 && static_cast<Opcode>(ins[first - 1].opcode) == Opcode::PUSHS) {
                s.code = ins[first - 1].text;
                --first;
            }
        }
        ProgramConstants constants;
        for (std::size_t k = 0; k < first; ++k) {
            if (ins[k].data) continue;
            if (static_cast<Opcode>(ins[k].opcode) == Opcode::PUSHF)
                addUnique(s.conditionReads, ins[k].value);
            collectConstants(ins[k], constants);
            constants.opaque = constants.opaque || opaque(ins[k]);
        }
        for (std::uint16_t node : s.asked)
            if (node < nodes) askedOn_[node].push_back(pages_.size());
        pages_.push_back(std::move(s));
        machine_->pageConstants.push_back(std::move(constants));
    }
    pageNeverShown_.assign(pages_.size(), false);
    // What proofs rest on: every field's node is its number, as the machine
    // reads both, and every rule comes after the rules it reads from, so one
    // pass in order computes everything. A template written otherwise is
    // still searched, but what is not found stays unproven.
    for (std::size_t n = 0; n < t.fieldCount(); ++n)
        if (const CcsiField* f = t.FindFieldByNumber(static_cast<std::uint32_t>(n));
            f && f->nodeIndex != n)
            provable_ = false;
    for (std::size_t r = 0; r < rules_.size(); ++r)
        for (std::uint16_t in : rules_[r].inputs)
            for (std::size_t p : producers_[in])
                if (p >= r) provable_ = false;
}

TemplateReachability::~TemplateReachability() = default;

bool TemplateReachability::exhausted() const {
    return steps_ > kStepsInAll;
}

void TemplateReachability::setPagesNeverShown(const std::set<std::size_t>& pages) {
    for (std::size_t p : pages)
        if (p < pageNeverShown_.size()) pageNeverShown_[p] = true;
}

bool TemplateReachability::asked(std::uint16_t node) const {
    if (node >= askedOn_.size()) return false;
    for (std::size_t p : askedOn_[node])
        if (!pageNeverShown_[p]) return true;
    return false;
}

Reach TemplateReachability::canBeOn(const std::vector<const CcsiField*>& fields) {
    std::vector<std::uint16_t> targets;
    for (const CcsiField* f : fields)
        for (const CcsiField* g = f; g; g = g->ParentField())
            if (std::find(targets.begin(), targets.end(), g->nodeIndex) == targets.end())
                targets.push_back(g->nodeIndex);
    return search(targets, nullptr);
}

Reach TemplateReachability::canShow(std::size_t page) {
    if (page >= pages_.size()) return Reach::Never;
    const LogicScreenFacts& s = pages_[page];
    return search(s.conditionReads, &s);
}

std::vector<TemplateReachability::Variable>
TemplateReachability::variablesFor(const std::vector<std::uint16_t>& leaves,
                                   const std::vector<std::size_t>& rules,
                                   const LogicScreenFacts* screen, bool& complete) {
    // The constants of the rules involved, with their neighbours.
    std::vector<double> numbers{0};
    std::vector<std::string> texts;
    auto addConstants = [&](const ProgramConstants& c) {
        for (double n : c.numbers)
            for (double v : {n - 1, n, n + 1})
                if (std::find(numbers.begin(), numbers.end(), v) == numbers.end())
                    numbers.push_back(v);
        for (const std::string& s : c.texts)
            if (std::find(texts.begin(), texts.end(), s) == texts.end()) texts.push_back(s);
    };
    for (std::size_t r : rules)
        addConstants(machine_->ruleConstants[r]);
    if (screen)
        addConstants(machine_->pageConstants[static_cast<std::size_t>(screen - pages_.data())]);
    texts.push_back("x"); // any other text

    std::vector<Variable> variables;
    std::vector<const CcsiField*> groups;
    std::set<std::uint16_t> done;
    for (std::uint16_t node : leaves) {
        if (done.count(node)) continue;
        const CcsiField* f = t_.FindFieldByNumber(node);
        Variable v;
        if (!f) {
            v.nodes = {node};
            v.values = {{std::nullopt}};
            variables.push_back(std::move(v));
            done.insert(node);
            continue;
        }
        const auto* control = dynamic_cast<const CcsiControlField*>(f);
        const FieldKind kind = f->fieldKind();
        if (control && kind == FieldKind::Choice && control->nextChoice) {
            // The options of one choice: none chosen, or one of them.
            std::vector<const CcsiField*> ring;
            const CcsiControlField* c = control;
            do {
                ring.push_back(c);
                c = c->nextChoice;
            } while (c && c != control && ring.size() < 256);
            for (const CcsiField* member : ring) {
                v.nodes.push_back(member->nodeIndex);
                done.insert(member->nodeIndex);
            }
            std::vector<std::optional<AnswerValue>> none(ring.size(), AnswerValue::word(0));
            v.values.push_back(none);
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const auto* member = static_cast<const CcsiControlField*>(ring[k]);
                if (!asked(member->nodeIndex) && !member->defaultWord) continue;
                auto chosen = none;
                chosen[k] = AnswerValue::word(1);
                v.values.push_back(std::move(chosen));
            }
            variables.push_back(std::move(v));
            continue;
        }
        if (kind == FieldKind::RepeatGroup) {
            groups.push_back(f);
            continue;
        }
        done.insert(node);
        v.nodes = {node};
        // A field the personal profile fills may hold anything too.
        const bool answerable = asked(node) || f->profileItem >= 0;
        const auto* entry = dynamic_cast<const CcsiEntryField*>(f);
        const CStringList* list =
            entry && kind == FieldKind::PickList && (f->flags & CcsiField::ListOnly)
                ? t_.info().pickLists.FindPickList(entry->decimalsOrList)
                : nullptr;
        if (!answerable) {
            v.values.push_back({DefaultAnswer(*f, systemClock(), true)});
        } else if (isControlKind(kind)) {
            v.values = {{AnswerValue::word(0)}, {AnswerValue::word(1)}};
        } else if (list) {
            // A list that takes nothing else: its entries are every answer.
            v.values.push_back({std::nullopt});
            for (const std::string& item : list->entries)
                v.values.push_back({AnswerValue::text(item)});
            if (v.values.size() > kValuesPerAnswer * 4) {
                complete = false;
                v.values.resize(kValuesPerAnswer * 4);
            }
        } else if (kind == FieldKind::Date) {
            // Dates are compared with today, and with each other in days.
            complete = false;
            const std::int32_t today = Today().julianDay();
            v.values = {{std::nullopt}, {AnswerValue::date(today)}};
            for (double n : numbers) {
                if (v.values.size() >= kValuesPerAnswer) break;
                if (n > 0 && n < 200'000)
                    v.values.push_back({AnswerValue::date(today - static_cast<std::int32_t>(n))});
            }
        } else if (isNumberKind(kind)) {
            complete = false;
            v.values.push_back({std::nullopt});
            for (double n : numbers) {
                if (v.values.size() >= kValuesPerAnswer) break;
                v.values.push_back({AnswerValue::number(n)});
            }
        } else {
            complete = false;
            v.values.push_back({std::nullopt});
            for (const std::string& s : texts) {
                if (v.values.size() >= kValuesPerAnswer) break;
                v.values.push_back({AnswerValue::text(s)});
            }
        }
        if (const CcsiField* g = f->EnclosingRepeatGroup()) {
            complete = false;
            groups.push_back(g);
        }
        variables.push_back(std::move(v));
    }
    // The instances of every repeat group a varied answer stands in.
    std::set<std::uint16_t> counts{0, 1, 2};
    for (double n : numbers)
        if (n > 2 && n <= kMostInstances) counts.insert(static_cast<std::uint16_t>(n));
    for (const CcsiField* g : groups)
        if (done.insert(g->nodeIndex).second) variables.push_back(groupVariable(*g, counts));
    return variables;
}

TemplateReachability::Variable
TemplateReachability::groupVariable(const CcsiField& group,
                                    const std::set<std::uint16_t>& counts) const {
    // A group has instances once its series is entered: a page asks a field in it.
    bool answerable = false;
    for (CTleaf* n = group.FirstChild(); n && !answerable; n = NextInTree(&group, n))
        if (auto* child = dynamic_cast<const CcsiField*>(n)) answerable = asked(child->nodeIndex);
    Variable v;
    v.nodes = {group.nodeIndex};
    v.instances = true;
    if (!answerable) {
        // The instances a new document starts with: one, unless the group's
        // default says none.
        const auto* control = dynamic_cast<const CcsiControlField*>(&group);
        v.values.push_back({AnswerValue::word(control && control->defaultWord ? 1 : 0)});
        return v;
    }
    for (std::uint16_t count : counts)
        v.values.push_back({AnswerValue::word(count)});
    return v;
}

Reach TemplateReachability::search(const std::vector<std::uint16_t>& targets,
                                   const LogicScreenFacts* screen) {
    if (exhausted()) return Reach::NotFound;
    // The rules the targets depend on, back to the answers a user gives.
    Search s;
    std::vector<std::uint16_t> leaves;
    std::set<std::uint16_t> seen;
    std::set<std::size_t> ruleSet;
    std::vector<std::uint16_t> pending(targets.begin(), targets.end());
    while (!pending.empty()) {
        const std::uint16_t node = pending.back();
        pending.pop_back();
        if (!seen.insert(node).second) continue;
        s.cleared.push_back(node);
        if (node >= producers_.size()) continue;
        const bool computed = !producers_[node].empty();
        if (!computed || asked(node)) {
            leaves.push_back(node);
            if (!computed) continue;
        }
        for (std::size_t r : producers_[node])
            if (ruleSet.insert(r).second)
                for (std::uint16_t in : rules_[r].inputs)
                    pending.push_back(in);
    }
    s.rules.assign(ruleSet.begin(), ruleSet.end());
    for (std::size_t r : s.rules)
        if (machine_->ruleConstants[r].opaque) s.complete = false;
    if (screen && machine_->pageConstants[static_cast<std::size_t>(screen - pages_.data())].opaque)
        s.complete = false;
    // The rule's result replaces what the user answered: the answer itself
    // is never tried.
    for (std::uint16_t leaf : leaves)
        if (!producers_[leaf].empty()) s.complete = false;
    if (leaves.size() > kMostVariables) return Reach::NotFound;
    std::sort(leaves.begin(), leaves.end());
    s.variables = variablesFor(leaves, s.rules, screen, s.complete);

    double combinations = 1;
    for (const Variable& v : s.variables)
        combinations *= static_cast<double>(v.values.size());
    std::vector<std::size_t> choice(s.variables.size(), 0);
    runFailed_ = false;
    if (combinations <= static_cast<double>(kExhaustiveCombinations)) {
        for (;;) {
            if (evaluate(s, choice, targets, screen)) return Reach::Possible;
            std::size_t k = 0;
            while (k < choice.size() && ++choice[k] == s.variables[k].values.size())
                choice[k++] = 0;
            if (k == choice.size()) break;
        }
        return s.complete && provable_ && !runFailed_ && !exhausted() ? Reach::Never
                                                                      : Reach::NotFound;
    }
    // Too many to try them all: every variable at its most "on" value
    // first, then combinations drawn at random, the same ones every run.
    for (std::size_t k = 0; k < choice.size(); ++k)
        choice[k] = s.variables[k].values.size() - 1;
    if (evaluate(s, choice, targets, screen)) return Reach::Possible;
    std::mt19937 random(static_cast<std::uint32_t>(targets.empty() ? 0 : targets.front()) *
                        2654435761u);
    for (std::size_t n = 0; n < kSampledCombinations; ++n) {
        for (std::size_t k = 0; k < choice.size(); ++k)
            choice[k] = random() % s.variables[k].values.size();
        if (evaluate(s, choice, targets, screen)) return Reach::Possible;
    }
    return Reach::NotFound;
}

bool TemplateReachability::evaluate(const Search& s, const std::vector<std::size_t>& choice,
                                    const std::vector<std::uint16_t>& targets,
                                    const LogicScreenFacts* screen) {
    if (exhausted()) {
        runFailed_ = true;
        return false;
    }
    ++evaluations_;
    DocumentAnswers& answers = machine_->answers;
    LogicMachine& logic = *machine_->logic;
    for (std::uint16_t node : s.cleared)
        if (const CcsiField* f = t_.FindFieldByNumber(node))
            while (answers.CountAnswers(f->token()) > 0)
                if (answers.DeleteAnswer(f->token(), 0) != kStoreOk) break;
    std::size_t stored = 0;
    std::map<const CcsiField*, std::uint16_t> instances;
    for (std::size_t k = 0; k < s.variables.size(); ++k) {
        const Variable& v = s.variables[k];
        if (!v.instances) continue;
        const std::uint16_t count = v.values[choice[k]][0]->asWord();
        const CcsiField* group = t_.FindFieldByNumber(v.nodes[0]);
        if (!group) continue;
        instances[group] = count;
        for (std::uint16_t i = 0; i < count; ++i, ++stored)
            answers.StoreAnswer(AnswerValue::word(1), group->token(), i);
    }
    for (std::size_t k = 0; k < s.variables.size(); ++k) {
        const Variable& v = s.variables[k];
        if (v.instances) continue;
        const auto& values = v.values[choice[k]];
        for (std::size_t n = 0; n < v.nodes.size(); ++n) {
            const CcsiField* f = t_.FindFieldByNumber(v.nodes[n]);
            if (!f || !values[n]) continue;
            std::uint16_t count = 1;
            if (auto it = instances.find(f->EnclosingRepeatGroup()); it != instances.end())
                count = it->second;
            for (std::uint16_t i = 0; i < count; ++i, ++stored)
                answers.StoreAnswer(*values[n], f->token(), i);
        }
    }
    logic.evaluationSteps = 0;
    for (std::size_t r : s.rules)
        if (!logic.Run(rules_[r].program)) runFailed_ = true;
    bool shown = false;
    if (screen) {
        if (!logic.Run(screen->program)) runFailed_ = true;
        shown = logic.pageFlag;
    }
    // Clearing and storing answers costs time too.
    steps_ += logic.evaluationSteps + s.cleared.size() + stored;
    if (screen) return shown;
    for (std::uint16_t node : targets) {
        const CcsiField* f = t_.FindFieldByNumber(node);
        if (!f || FieldOffAt(*f, 0, answers)) return false;
    }
    return true;
}

} // namespace lawcrate
