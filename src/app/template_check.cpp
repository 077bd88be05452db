/*
 * Checks a compiled template for defects and gathers the findings into a report. A Checker pairs
 * the template with a TemplateReachability, which answers whether pages can be shown and whether
 * governing fields can be turned on. run calls the passes in a fixed order: readBody collects the
 * body's paragraphs, governing and shown fields and dictionary links, fieldUse collects what
 * rules, pages and question texts read, and later passes rely on both. Each finding carries a
 * severity, whether its verdict is certain, a kind, a message and a source line, which is 0 when
 * no source lines are given.
 */
#include "app/template_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "app/page_layout.h"
#include "app/template_reachability.h"
#include "dictionary/dictionary_source.h"
#include "document/help_topics.h"
#include "interview/screen_layout.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "template/source_lines.h"
#include "template/template_file.h"

namespace lawcrate {

// A value outside the three enumerators falls through to "error".
const char* SeverityName(CheckFinding::Severity severity) {
    switch (severity) {
    case CheckFinding::Severity::Error:
        return "error";
    case CheckFinding::Severity::Warning:
        return "warning";
    case CheckFinding::Severity::Hint:
        return "hint";
    }
    return "error";
}

// Counts by scanning every finding; the report keeps no tallies.
std::size_t TemplateCheckReport::count(CheckFinding::Severity severity) const {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [severity](const CheckFinding& f) { return f.severity == severity; }));
}

namespace {

using Severity = CheckFinding::Severity;

// Sizes of the rule base's tables as its 16-bit words allow them.
constexpr std::size_t kWordLimit = 0xFFFF;
// A table this full is worth a warning.
constexpr double kNearLimit = 0.8;

// Plural names for the control-pool message. The two pick-list kinds share one name, as do check
// boxes and check-list boxes, and None gets the generic word.
std::string controlName(EntryControlType type) {
    switch (type) {
    case EntryControlType::TextBox:
        return "text boxes";
    case EntryControlType::MultiLineBox:
        return "multi-line boxes";
    case EntryControlType::MaskedBox:
        return "masked boxes";
    case EntryControlType::DateBox:
        return "date boxes";
    case EntryControlType::NumberBox:
        return "number boxes";
    case EntryControlType::PickListFree:
    case EntryControlType::PickListOnly:
        return "pick lists";
    case EntryControlType::AddressList:
        return "address lists";
    case EntryControlType::RadioButton:
        return "options";
    case EntryControlType::CheckBox:
    case EntryControlType::CheckListBox:
        return "check lists";
    case EntryControlType::None:
        break;
    }
    return "controls";
}

// Words of a text, lower case: letters, digits and apostrophes.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0xC0 up are kept as letters, while other bytes above 0x7F split words.
        // Example: "Power-of-Attorney's" gives power, of, attorney's.
        if (std::isalnum(b) || c == '\'' || b >= 0xC0) {
            word += static_cast<char>(std::tolower(b));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Joining with single spaces lets a dictionary term and a run of body words compare equal after
// both go through wordsOf.
std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// One body paragraph: its fragments in order, its source line (0 when unknown), and the joined
// text of its text fragments only.
struct Paragraph {
    std::vector<const CcsiFragment*> fragments;
    int line = 0;
    std::string text; // Windows-1252
};

class Checker {
  public:
    // Members are built in declaration order. answers_ takes store_ before store_ is opened here,
    // and file_ is declared before store_, so store_ is destroyed first. ParseScreenLayout in
    // questionTexts reads through answers_.
    Checker(Template& t, const TemplateCheckInput& input)
        : t_(t), in_(input), reach_(t), answers_(store_) {
        file_ = CompoundFile::createInMemory();
        store_.OpenStore(file_->root());
    }

    TemplateCheckReport run() {
        // The order matters. fieldUse needs the shown and governing fields from readBody, and
        // unreadRuleOutputs needs read_ from fieldUse. pages hands the never-shown pages to reach_
        // before bodyText queries it, and dictionary needs the question links that questionTexts
        // collects.
        limits();
        readBody();
        fieldUse();
        pages();
        bodyText();
        unreadRuleOutputs();
        questionTexts();
        dictionary();
        help();
        // Asked only after every pass has made its reachability queries.
        if (reach_.exhausted())
            add(Severity::Warning, false, "logic-too-slow",
                "the template's rules took too long to run for every question to be decided; "
                "what could not be decided is reported as a warning",
                0);
        std::stable_sort(
            report_.findings.begin(), report_.findings.end(),
            [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
        report_.combinationsTried = reach_.evaluations();
        // report_ is moved out; CheckTemplate calls run once, on a temporary Checker.
        return std::move(report_);
    }

  private:
    // Every finding goes through here, in pass order, before the final sort.
    void add(Severity severity, bool certain, std::string kind, std::string message, int line) {
        report_.findings.push_back({severity, certain, std::move(kind), std::move(message), line});
    }

    // These three lookups return 0 when the input has no source lines. Field and rule lines are
    // found by the field's token, page lines by the page code converted to UTF-8.
    int fieldLine(const CcsiField& f) const {
        return in_.lines ? TemplateSourceLines::find(in_.lines->fields, tokenText(f.token())) : 0;
    }
    int pageLine(const std::string& code) const {
        return in_.lines ? TemplateSourceLines::find(in_.lines->pages, cp1252ToUtf8(code)) : 0;
    }
    int ruleLine(const CcsiField& f) const {
        return in_.lines ? TemplateSourceLines::find(in_.lines->rules, tokenText(f.token())) : 0;
    }
    static std::string name(const CcsiField& f) { return cp1252ToUtf8(tokenText(f.token())); }
    // The compiler's own fields: conditions and copies ("h001") and fillers ("_000").
    static bool generated(const CcsiField& f) {
        const std::string token = tokenText(f.token());
        // Example: "h001" and "_000" are generated, but "hA01" and "a001" are not. Only a leading
        // underscore, or a letter from h to z followed by digits alone, counts.
        return token[0] == '_' || (token[0] >= 'h' && token[0] <= 'z' &&
                                   std::all_of(token.begin() + 1, token.end(), [](char c) {
                                       return std::isdigit(static_cast<unsigned char>(c));
                                   }));
    }
    CcsiField* field(std::uint16_t node) const { return t_.FindFieldByNumber(node); }

    void limits() {
        const RuleBase& rb = t_.info().ruleBase;
        RuleBaseFigures& f = report_.figures;
        f.nodes = rb.nodeCount();
        f.rules = rb.ruleCount();
        f.screens = rb.screenCount();
        f.imageBytes = rb.image().size();
        // Rules and pages are counted together as one table. Above 65535 a table cannot be
        // addressed, which is an error; above 0.8 of that, 52428, a warning is given. Example:
        // 60000 nodes warns, 70000 is an error.
        const std::pair<const char*, std::size_t> tables[] = {
            {"fields (nodes)", f.nodes},
            {"rules and pages", f.rules + f.screens},
            {"bytes of logic", f.imageBytes}};
        for (const auto& [what, used] : tables) {
            if (used > kWordLimit)
                add(Severity::Error, true, "logic-limits",
                    "the rule base holds " + std::to_string(used) + " " + what +
                        ", more than its 16-bit tables can address (" + std::to_string(kWordLimit) +
                        ")",
                    0);
            else if (static_cast<double>(used) > kNearLimit * kWordLimit)
                add(Severity::Warning, true, "logic-limits",
                    "the rule base holds " + std::to_string(used) + " " + what + " of at most " +
                        std::to_string(kWordLimit),
                    0);
        }
    }

    void readBody() {
        std::size_t index = 0;
        // Only sections directly under the body and paragraphs directly under a section are
        // walked. index counts those paragraphs, so the n-th paragraph takes the n-th source line,
        // or 0 beyond the list.
        for (CTleaf* s = t_.info().body.FirstChild(); s; s = s->next()) {
            auto* section = dynamic_cast<CcsiSection*>(s);
            if (!section) continue;
            for (CTleaf* p = section->FirstChild(); p; p = p->next()) {
                auto* paragraph = dynamic_cast<CcsiParagraph*>(p);
                if (!paragraph) continue;
                Paragraph para;
                if (in_.lines && index < in_.lines->paragraphs.size())
                    para.line = in_.lines->paragraphs[index];
                ++index;
                for (CTleaf* n = paragraph->FirstChild(); n; n = n->next())
                    if (auto* fragment = dynamic_cast<CcsiFragment*>(n)) {
                        para.fragments.push_back(fragment);
                        if (auto* text = dynamic_cast<CcsiTextFragment*>(fragment))
                            para.text += text->text;
                        // A governing field marks text that shows only when the field is on;
                        // bodyText later asks whether each one can be.
                        if (fragment->governingField) governing_.insert(fragment->governingField);
                        if (auto* entry = dynamic_cast<CcsiEntryFragment*>(fragment);
                            entry && entry->shownField)
                            shown_.insert(entry->shownField);
                        // Each dictionary link keeps its paragraph's line for the message in
                        // dictionary().
                        if (fragment->GetStyle() && fragment->GetStyle()->dictionaryLinkId)
                            links_.push_back({fragment->GetStyle()->dictionaryLinkId, para.line});
                    }
                paragraphs_.push_back(std::move(para));
            }
        }
    }

    // What reads a field besides the body: rules, page conditions, external
    // methods, answer references in question texts.
    void collectReads() {
        // Rule inputs and page conditions count as reads. The fields a page asks and the rules'
        // outputs are kept apart, because they decide whether a field gets an answer at all.
        for (const LogicRuleFacts& r : reach_.rules())
            for (std::uint16_t n : r.inputs)
                read_.insert(n);
        for (const LogicScreenFacts& s : reach_.pages()) {
            for (std::uint16_t n : s.conditionReads)
                read_.insert(n);
            for (std::uint16_t n : s.asked)
                asked_.insert(n);
        }
        for (const LogicRuleFacts& r : reach_.rules())
            for (std::uint16_t n : r.outputs)
                computed_.insert(n);
        for (CTleaf* m = t_.info().externalMethods.FirstChild(); m; m = m->next())
            if (auto* method = dynamic_cast<CExternalMethod*>(m))
                for (std::uint32_t token : method->argumentFields)
                    if (CcsiField* f = t_.FindFieldByToken(token)) read_.insert(f->nodeIndex);
        // Question texts and hints are scanned with questionText set, layouts without it, matching
        // how tags reads them.
        for (const auto& [code, q] : t_.info().questionTemplates.templates()) {
            referenced(q->questionText, true);
            referenced(q->screenLayout, false);
            for (const std::string& h : q->hints)
                referenced(h, true);
        }
    }

    // The fields a question text, hint or layout shows the answer of.
    void referenced(const std::string& text, bool questionText) {
        for (std::size_t i = text.find('['); i != std::string::npos; i = text.find('[', i + 1)) {
            // In question texts and hints, [L and [/ begin dictionary-link tags, not references.
            if (questionText && i + 1 < text.size() && (text[i + 1] == 'L' || text[i + 1] == '/'))
                continue;
            if (const std::string token = referenceToken(text, i); !token.empty())
                if (CcsiField* f = t_.FindFieldByToken(tokenFromText(token)))
                    read_.insert(f->nodeIndex);
        }
    }

    // A field is used when something reads it, the text shows it or it
    // governs text; an address field of the writer or a recipient is also
    // read by the envelope printed after a letter.
    bool used(const CcsiField& f) const {
        // A field with children counts as used, as do writer and recipient address fields even
        // when nothing else touches them.
        return read_.count(f.nodeIndex) || shown_.count(&f) || governing_.count(&f) ||
               f.FirstChild() ||
               (f.flags & (CcsiField::WriterAddress | CcsiField::RecipientAddress));
    }

    // Whether the choice an option belongs to is used through any of its options.
    bool choiceUsed(const CcsiField& f) const {
        // Choice fields are linked in a ring through nextChoice. The walk stops back at c, at a
        // null link or after 256 steps, so a ring that never returns to c still ends.
        const auto* c = dynamic_cast<const CcsiControlField*>(&f);
        if (!c || f.fieldKind() != FieldKind::Choice) return used(f);
        const CcsiControlField* o = c;
        std::size_t guard = 0;
        do {
            if (used(*o)) return true;
            o = o->nextChoice;
        } while (o && o != c && ++guard < 256);
        return false;
    }

    void fieldUse() {
        collectReads();
        // Numbers run from 1 to fieldCount-1; numbers that find no field, and generated fields,
        // are passed over.
        for (std::size_t n = 1; n < t_.fieldCount(); ++n) {
            const CcsiField* f = t_.FindFieldByNumber(static_cast<std::uint32_t>(n));
            if (!f || generated(*f)) continue;
            const bool asked = asked_.count(f->nodeIndex) > 0;
            const bool computed = computed_.count(f->nodeIndex) > 0;
            const auto* entry = dynamic_cast<const CcsiEntryField*>(f);
            const auto* control = dynamic_cast<const CcsiControlField*>(f);
            // An entry field has a default when its default text is non-empty, and a control field
            // when its defaultWord is non-zero.
            const bool hasDefault =
                entry ? entry->GetDefaultText() && !entry->GetDefaultText()->text.empty()
                      : control && control->defaultWord;
            const bool answered = asked || computed || hasDefault;
            // The branches are exclusive, so each field gets at most one finding, in this
            // priority. A field shown in the text that has a default and is not asked gets none.
            // Without a default or a computing rule, it is the shown-but-unanswered error. Repeat
            // groups and choices are exempt from the read-but-unanswered warning, and choices also
            // from the unused-field one.
            if (asked && !choiceUsed(*f))
                add(Severity::Error, true, "unused-answer",
                    name(*f) + " is asked but no text, condition or rule uses its answer",
                    fieldLine(*f));
            else if (shown_.count(f) && !answered)
                add(Severity::Error, true, "unanswered-field",
                    name(*f) + " is shown in the document but no page asks it, no rule computes it "
                               "and it has no default",
                    fieldLine(*f));
            else if (!answered && (read_.count(f->nodeIndex) || governing_.count(f)) &&
                     f->fieldKind() != FieldKind::RepeatGroup &&
                     f->fieldKind() != FieldKind::Choice)
                add(Severity::Warning, true, "unanswered-field",
                    name(*f) + " is read by the template's logic but no page asks it and no rule "
                               "computes it",
                    fieldLine(*f));
            else if (!answered && !used(*f) && f->fieldKind() != FieldKind::Choice)
                add(Severity::Warning, true, "unused-field",
                    name(*f) + " is never asked, computed, shown or read", fieldLine(*f));
        }
    }

    void pages() {
        const auto& pages = reach_.pages();
        std::set<std::size_t> never;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Never is proved, so it gives a certain error. NotFound means none of the answers
            // tried reached the page, so that warning is marked uncertain. Any other verdict adds
            // nothing.
            const Reach r = reach_.canShow(i);
            const std::string code = cp1252ToUtf8(pages[i].code);
            if (r == Reach::Never) {
                never.insert(i);
                add(Severity::Error, true, "unreachable-page",
                    "page " + code + " can never be shown: no answers meet its condition",
                    pageLine(pages[i].code));
            } else if (r == Reach::NotFound) {
                add(Severity::Warning, false, "unreachable-page",
                    "page " + code +
                        " may never be shown: none of the answers tried met its "
                        "condition",
                    pageLine(pages[i].code));
            }
        }
        // Pages proved never shown go to reach_ before bodyText asks about the text they govern.
        reach_.setPagesNeverShown(never);
    }

    static std::string excerpt(const std::string& cp1252) {
        std::string s = cp1252ToUtf8(cp1252);
        for (char& c : s)
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        while (!s.empty() && s.front() == ' ')
            s.erase(s.begin());
        // Over 60 bytes, 57 are kept and "..." is added. The cut backs off continuation bytes
        // (10xxxxxx), so a UTF-8 sequence is never split. Example: a 70-byte ASCII text becomes 57
        // bytes plus "...", 60 in all.
        if (s.size() > 60) {
            std::size_t cut = 57;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
                --cut;
            s = s.substr(0, cut) + "...";
        }
        return s;
    }

    // Text governed by a field that can never be on: reported once per
    // governing field, at the first paragraph it governs.
    void bodyText() {
        std::map<const CcsiField*, Reach> verdicts;
        std::set<const CcsiField*> reported;
        for (const Paragraph& p : paragraphs_) {
            for (const CcsiFragment* fragment : p.fragments) {
                const CcsiField* g = fragment->governingField;
                if (!g || reported.count(g)) continue;
                auto it = verdicts.find(g);
                // Each governing field is queried once, and its verdict is cached for later
                // fragments.
                if (it == verdicts.end()) it = verdicts.emplace(g, reach_.canBeOn({g})).first;
                if (it->second == Reach::Possible) continue;
                reported.insert(g);
                std::string text;
                if (auto* t = dynamic_cast<const CcsiTextFragment*>(fragment)) text = t->text;
                // A fragment without visible text of its own is quoted by its paragraph's text
                // instead.
                if (text.find_first_not_of(" \r\n\t") == std::string::npos) text = p.text;
                const std::string what =
                    g->fieldKind() == FieldKind::RepeatGroup
                        ? "the text repeated for each " + name(*g) + " (\"" + excerpt(text) + "\")"
                        : "the text \"" + excerpt(text) + "\"";
                // A generated governor stands for a condition, so its message speaks of the
                // condition instead of turning on a named field.
                if (it->second == Reach::Never)
                    add(Severity::Error, true, "unreachable-text",
                        what + " can never be shown: " +
                            (generated(*g) ? "no answers make its condition true"
                                           : "no answers turn on " + name(*g)),
                        p.line);
                else
                    add(Severity::Warning, false, "unreachable-text",
                        what + " may never be shown: " +
                            (generated(*g) ? "none of the answers tried made its condition true"
                                           : "none of the answers tried turned on " + name(*g)),
                        p.line);
            }
        }
    }

    void unreadRuleOutputs() {
        std::set<std::uint16_t> reported;
        for (const LogicRuleFacts& r : reach_.rules())
            for (std::uint16_t n : r.outputs) {
                const CcsiField* f = field(n);
                // Each output field is reported once even when several rules compute it. used()
                // also covers fields the body shows or that govern text.
                if (!f || generated(*f) || used(*f) || !reported.insert(n).second) continue;
                add(Severity::Warning, true, "unread-rule",
                    "the rule computing " + name(*f) + " is wasted: nothing reads " + name(*f),
                    ruleLine(*f) ? ruleLine(*f) : fieldLine(*f));
            }
    }

    // Layout markers against the page's fields, the controls a page needs,
    // and the tags and answer references of question texts and hints.
    void questionTexts() {
        const auto& pages = reach_.pages();
        for (const LogicScreenFacts& s : pages) {
            const int line = pageLine(s.code);
            const std::string code = cp1252ToUtf8(s.code);
            const CIVQTemplate* q = t_.info().questionTemplates.FindQuestionTemplate(s.code);
            // A page without a question template is reported, and none of its other checks run.
            if (!q) {
                add(Severity::Error, true, "missing-question",
                    "page " + code + " has no question text", line);
                continue;
            }
            std::vector<const CcsiField*> fields;
            // Asked node numbers that find no field are left out of the count compared with the
            // layout.
            for (std::uint16_t n : s.asked)
                if (const CcsiField* f = field(n)) fields.push_back(f);
            tags(q->screenLayout, "the layout of page " + code, line, false);
            tags(q->questionText, "the question of page " + code, line, true);
            for (const std::string& h : q->hints)
                tags(h, "a hint of page " + code, line, true);
            // An information page asks nothing and needs no hint.
            if (!s.asked.empty() &&
                (q->hints.empty() ||
                 std::all_of(q->hints.begin(), q->hints.end(), [](const std::string& h) {
                     // A hint of only blanks counts as no hint.
                     return h.find_first_not_of(" \r\n\t") == std::string::npos;
                 })))
                add(Severity::Warning, true, "missing-hint", "page " + code + " has no hint", line);
            // The layout is parsed against the template and the answers store; its Field items are
            // the markers counted next.
            const ScreenLayout layout = ParseScreenLayout(q->screenLayout, t_, answers_);
            const std::size_t places = static_cast<std::size_t>(
                std::count_if(layout.items.begin(), layout.items.end(), [](const LayoutItem& i) {
                    return i.kind == LayoutItem::Kind::Field;
                }));
            // Only more markers than asked fields is reported; fewer is not an error here.
            if (places > fields.size())
                add(Severity::Error, true, "layout-markers",
                    "the layout of page " + code + " places " + std::to_string(places) +
                        " fields but the page asks " + std::to_string(fields.size()),
                    line);
            const PageArrangement arranged = ArrangePage(layout, fields);
            // Fields left off are tallied by control type, giving one error per type with its
            // count.
            std::map<EntryControlType, std::size_t> over;
            for (EntryControlType type : arranged.leftOffTypes)
                ++over[type];
            for (const auto& [type, count] : over)
                add(Severity::Error, true, "control-pool",
                    "page " + code + " needs more " + controlName(type) +
                        " than one page of the interview holds (" +
                        std::to_string(ControlPoolSize(type)) + "): " + std::to_string(count) +
                        " of its fields cannot be asked",
                    line);
        }
    }

    // Dictionary links ([L]term[/L]) and answer references ([!xTOKN:text])
    // as the interview reads them: in a question or hint, a "[" that is not
    // followed by "L" or "/" starts a reference; a link's term runs to the
    // next "[", which must be its "[/L]". In a layout every "[" starts a
    // reference. A reference runs to its "]", or to the end of the text.
    void tags(const std::string& text, const std::string& where, int line, bool questionText) {
        std::size_t i = 0;
        while ((i = text.find('[', i)) != std::string::npos) {
            // Stepping past the [ is enough, because the rest of these two tags holds no [.
            if (questionText &&
                (text.compare(i, 8, "[DIALOG]") == 0 || text.compare(i, 6, "[HELP]") == 0)) {
                ++i;
                continue;
            }
            if (questionText && text.compare(i, 3, "[L]") == 0) {
                // A link's term runs to the next [. If that is not [/L], the error is reported and
                // the scan resumes at that [, so the tag there is still checked. Example: "[L]will
                // [!xABCD]" reports the open link and then checks the reference.
                const std::size_t end = text.find('[', i + 3);
                if (end == std::string::npos || text.compare(end, 4, "[/L]") != 0) {
                    add(Severity::Error, true, "unbalanced-tag",
                        where + " opens a dictionary link with [L] and never closes it with [/L]",
                        line);
                    if (end == std::string::npos) return;
                    i = end;
                    continue;
                }
                // The term stays Windows-1252 and is looked up in dictionary().
                questionLinks_.push_back({text.substr(i + 3, end - i - 3), line, where});
                i = end + 4;
                continue;
            }
            if (questionText && text.compare(i, 4, "[/L]") == 0) {
                add(Severity::Warning, true, "unbalanced-tag",
                    where + " closes a dictionary link that was never opened; [/L] shows as it is",
                    line);
                i += 4;
                continue;
            }
            // Any other [L or [/ tag is shown as written and not checked.
            if (questionText && i + 1 < text.size() && (text[i + 1] == 'L' || text[i + 1] == '/')) {
                ++i; // shown as it is
                continue;
            }
            const std::size_t close = text.find(']', i);
            // Without a ], the rest of the text is one reference, so nothing after it can be
            // checked.
            if (close == std::string::npos) {
                add(Severity::Error, true, "unbalanced-tag",
                    where + " has a [ without its closing ]: the rest of the text is taken as "
                            "an answer reference",
                    line);
                return;
            }
            // Both cases are errors, and either way the scan continues after the ].
            if (const std::string token = referenceToken(text, i); token.empty())
                add(Severity::Error, true, "answer-reference",
                    where + " has an answer reference too short to name a field "
                            "(it is written [!xTOKN:text])",
                    line);
            else if (!t_.FindFieldByToken(tokenFromText(token)))
                add(Severity::Error, true, "answer-reference",
                    where + " refers to the answer of " + cp1252ToUtf8(token) +
                        ", but no field is called that",
                    line);
            i = close + 1;
        }
    }

    // The token of the reference that starts at i, or empty when it is too short.
    static std::string referenceToken(const std::string& text, std::size_t i) {
        const std::size_t close = text.find(']', i);
        const std::size_t end = close == std::string::npos ? text.size() : close;
        // The reference needs at least six characters inside its brackets, and the token is the
        // four that start three after the [. Example: "[!xABCD]" has six inside and gives "ABCD",
        // while "[!xABC]" gives empty. Without a ], the reference runs to the end of the text.
        return end - i - 1 >= 6 ? text.substr(i + 3, 4) : "";
    }

    void dictionary() {
        // Without a dictionary, the link and term checks are skipped.
        if (!in_.dictionary) return;
        std::set<std::uint16_t> numbers;
        std::unordered_map<std::string, std::uint16_t> byWord;
        for (const DictionarySourceEntry& e : in_.dictionary->entries) {
            numbers.insert(e.number);
            // Titles and words are matched lower case. emplace keeps the first entry that gives a
            // word, so a duplicate word maps to the earlier entry's number.
            byWord.emplace(asciiLower(e.title), e.number);
            for (const std::string& w : e.words)
                byWord.emplace(asciiLower(w), e.number);
        }
        std::set<std::uint32_t> linked;
        for (const auto& [number, line] : links_) {
            linked.insert(number);
            // The cast to 16 bits could map a larger number onto an existing entry, as 65537 onto
            // 1, so numbers over 0xFFFF are refused on their own.
            if (!numbers.count(static_cast<std::uint16_t>(number)) || number > 0xFFFF)
                add(Severity::Error, true, "dictionary-link",
                    "the text links to dictionary entry " + std::to_string(number) +
                        ", which the legal dictionary does not have",
                    line);
        }
        for (const QuestionLink& l : questionLinks_) {
            auto it = byWord.find(asciiLower(l.term));
            if (it == byWord.end())
                add(Severity::Error, true, "dictionary-link",
                    l.where + " links to \"" + cp1252ToUtf8(l.term) +
                        "\", which the legal dictionary does not have",
                    l.line);
            else
                linked.insert(it->second);
        }
        unlinkedTerms(byWord, linked);
    }

    // Words of the body that are dictionary terms the template never links.
    void unlinkedTerms(const std::unordered_map<std::string, std::uint16_t>& byWord,
                       const std::set<std::uint32_t>& linked) {
        constexpr std::size_t kLongestTerm = 5; // words
        std::unordered_map<std::string, std::size_t> firstParagraph;
        // Every run of one to five consecutive words, joined by single spaces, maps to the first
        // paragraph containing it; terms longer than five words are never found.
        for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
            const std::vector<std::string> words = wordsOf(paragraphs_[p].text);
            for (std::size_t i = 0; i < words.size(); ++i)
                for (std::size_t n = 1; n <= kLongestTerm && i + n <= words.size(); ++n)
                    firstParagraph.emplace(
                        joined({words.begin() + static_cast<std::ptrdiff_t>(i),
                                words.begin() + static_cast<std::ptrdiff_t>(i + n)}),
                        p);
        }
        std::map<std::uint16_t, std::pair<std::size_t, std::string>> found;
        for (const auto& [word, number] : byWord) {
            // An entry linked anywhere, by a body link or a question link, is skipped, as are
            // words under four bytes.
            if (linked.count(number) || word.size() < 4) continue;
            // The term goes through wordsOf and joined, so its case and punctuation compare like
            // the body's. Example: "Power of Attorney" becomes "power of attorney" and matches a
            // three-word run.
            auto it = firstParagraph.find(joined(wordsOf(word)));
            if (it == firstParagraph.end()) continue;
            // One hint per dictionary entry. When several of its words occur, the one found in the
            // earliest paragraph is named.
            auto [at, fresh] = found.emplace(number, std::make_pair(it->second, word));
            if (!fresh && it->second < at->second.first) at->second = {it->second, word};
        }
        for (const auto& [number, where] : found)
            add(Severity::Hint, true, "unlinked-term",
                "\"" + cp1252ToUtf8(where.second) +
                    "\" is a term of the legal dictionary, but the template never links it",
                paragraphs_[where.first].line);
    }

    void help() {
        const CcsiDocInfo& info = t_.info();
        const int helpLine = in_.lines ? in_.lines->helpFile : 0;
        // Without a help file, only a signing topic gives a finding; field and page topics are not
        // checked.
        if (info.helpFile.empty()) {
            if (info.signingHelpContext)
                add(Severity::Error, true, "help-topic",
                    "the template names a signing topic but no help file",
                    in_.lines ? in_.lines->signing : 0);
            return;
        }
        // An unreadable help file stops all topic checks after one warning.
        if (!in_.helpText) {
            add(Severity::Warning, true, "help-file",
                "the help file " + cp1252ToUtf8(info.helpFile) + " cannot be read", helpLine);
            return;
        }
        // Topic numbers map to titles; for a repeated number, the first title is kept.
        std::map<int, std::string> topics;
        for (const HelpTopic& topic : ReadHelpTopics(*in_.helpText))
            topics.emplace(topic.number, topic.title);
        const std::string file = cp1252ToUtf8(info.helpFile);
        if (info.signingHelpContext) {
            const int line = in_.lines ? in_.lines->signing : 0;
            // A missing signing topic is an error; one present under a title other than
            // kSigningInstructionsTopic is only a warning.
            auto it = topics.find(info.signingHelpContext);
            if (it == topics.end())
                add(Severity::Error, true, "help-topic",
                    "the signing topic " + std::to_string(info.signingHelpContext) +
                        " is not in the help file " + file,
                    line);
            else if (it->second != kSigningInstructionsTopic)
                add(Severity::Warning, true, "help-topic",
                    "the signing topic " + std::to_string(info.signingHelpContext) +
                        " is titled \"" + it->second + "\"; printing looks for \"" +
                        kSigningInstructionsTopic + "\"",
                    line);
        }
        // Field topics are checked for named fields only, over the same numbers as fieldUse.
        for (std::size_t n = 1; n < t_.fieldCount(); ++n) {
            const CcsiField* f = t_.FindFieldByNumber(static_cast<std::uint32_t>(n));
            if (!f || generated(*f)) continue;
            if (f->helpContext && !topics.count(f->helpContext))
                add(Severity::Error, true, "help-topic",
                    name(*f) + " names help topic " + std::to_string(f->helpContext) +
                        ", which the help file " + file + " does not have",
                    fieldLine(*f));
        }
        for (const LogicScreenFacts& s : reach_.pages()) {
            // A node that finds no field counts as naming no topic. Pages that ask nothing are not
            // reported.
            const bool anyTopic = std::any_of(s.asked.begin(), s.asked.end(), [&](std::uint16_t n) {
                const CcsiField* f = field(n);
                return f && f->helpContext;
            });
            if (!s.asked.empty() && !anyTopic)
                add(Severity::Hint, true, "help-topic",
                    "page " + cp1252ToUtf8(s.code) +
                        " asks fields none of which names a help topic",
                    pageLine(s.code));
        }
    }

    // A dictionary term linked from a question text or hint, with where it was found, for the
    // message.
    struct QuestionLink {
        std::string term; // Windows-1252
        int line = 0;
        std::string where;
    };

    Template& t_;
    const TemplateCheckInput& in_;
    // Built from the template in the constructor, it answers every reachability query, and its
    // evaluation count goes into the report.
    TemplateReachability reach_;
    std::unique_ptr<CompoundFile> file_;
    AnswerStore store_;
    DocumentAnswers answers_;
    TemplateCheckReport report_;
    std::vector<Paragraph> paragraphs_;
    // Filled by readBody, these sets and links_ must be complete before fieldUse calls used().
    std::set<const CcsiField*> governing_, shown_;
    std::set<std::uint16_t> read_, asked_, computed_;
    // Numbers are kept 32-bit so that values beyond 16 bits can still be reported.
    std::vector<std::pair<std::uint32_t, int>> links_; // entry, line
    std::vector<QuestionLink> questionLinks_;
};

} // namespace

TemplateCheckReport CheckTemplate(Template& t, const TemplateCheckInput& input) {
    // The Checker lives only for this call.
    return Checker(t, input).run();
}

} // namespace lawcrate
