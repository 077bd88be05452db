#pragma once
// What a template's logic lets a user reach: whether some answers put a set
// of check boxes, choices and groups on together, and whether a page can be
// shown. Decided by running the template's own rules, on an answer store of
// its own, over the answers that matter to the question: every combination
// of the check boxes and choices it depends on, and for numbers, dates and
// texts the values its rules compare them with (and their neighbours).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lawcrate {

class CcsiField;
class Template;

enum class Reach {
    Possible, // some answers do it
    Never,    // no answers can: every combination that matters was tried
    NotFound, // none of the answers tried did, but not every answer could be tried
};

// A rule of the rule base: its program and the nodes it reads and writes.
struct LogicRuleFacts {
    std::uint16_t program = 0;
    std::vector<std::uint16_t> inputs; // the entry's inputs and every field its code names
    std::vector<std::uint16_t> outputs;
};

// A screen of the rule base that shows a page.
struct LogicScreenFacts {
    std::uint16_t program = 0;
    std::string code;                          // the page's question code, Windows-1252
    std::vector<std::uint16_t> asked;          // the fields the page asks, in order
    std::vector<std::uint16_t> conditionReads; // fields its condition reads
};

class TemplateReachability {
  public:
    explicit TemplateReachability(Template& t);
    ~TemplateReachability();
    TemplateReachability(const TemplateReachability&) = delete;
    TemplateReachability& operator=(const TemplateReachability&) = delete;

    const std::vector<LogicRuleFacts>& rules() const { return rules_; }
    const std::vector<LogicScreenFacts>& pages() const { return pages_; }

    // Whether the fields (and the groups they stand in) can all be on at once.
    Reach canBeOn(const std::vector<const CcsiField*>& fields);
    // Whether the page (an index into pages()) can be shown.
    Reach canShow(std::size_t page);
    // From now on, fields asked only on these pages count as never answered.
    void setPagesNeverShown(const std::set<std::size_t>& pages);

    // Answer combinations run so far.
    std::size_t evaluations() const { return evaluations_; }
    // The rules have taken all the steps one check allows: what is not yet
    // decided stays undecided (NotFound).
    bool exhausted() const;

  private:
    struct Variable;
    struct Search;
    Reach search(const std::vector<std::uint16_t>& targets, const LogicScreenFacts* screen);
    std::vector<Variable> variablesFor(const std::vector<std::uint16_t>& leaves,
                                       const std::vector<std::size_t>& rules,
                                       const LogicScreenFacts* screen, bool& complete);
    bool asked(std::uint16_t node) const;
    Variable groupVariable(const CcsiField& group, const std::set<std::uint16_t>& counts) const;
    bool evaluate(const Search& s, const std::vector<std::size_t>& choice,
                  const std::vector<std::uint16_t>& targets, const LogicScreenFacts* screen);

    Template& t_;
    struct Machine;
    std::unique_ptr<Machine> machine_;
    std::vector<LogicRuleFacts> rules_;
    std::vector<LogicScreenFacts> pages_;
    std::vector<std::vector<std::size_t>> producers_; // node -> rules writing it
    std::vector<std::vector<std::size_t>> askedOn_;   // node -> pages asking it
    std::vector<bool> pageNeverShown_;
    std::size_t evaluations_ = 0;
    std::uint64_t steps_ = 0;
    bool provable_ = true;   // see the constructor
    bool runFailed_ = false; // a rule's run failed during the current search
};

} // namespace lawcrate
