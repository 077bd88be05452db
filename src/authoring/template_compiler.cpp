// The compiler's steps, in order: document information and styles, pick
// lists, fields, rules, pages, body, checks that every answer is used, the
// fields tree in its final order, the rule base, and the file.

#include "authoring/template_compiler.h"

#include <algorithm>
#include <cstring>

#include "authoring/compiler_state.h"
#include "dictionary/dictionary_source.h"
#include "logic/logic_assembler.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "template/source_lines.h"
#include "template/template_file.h"

namespace lawcrate::authoring {

// --- CompilerState ---

FieldDecl* CompilerState::findField(const std::string& token, SourcePos pos) const {
    // A match whose field is generated counts as missing, so hidden fields made by the compiler
    // can never be named from the source; the same error text covers both cases.
    auto it = fieldsByToken.find(token);
    if (it == fieldsByToken.end() || it->second->generated)
        fail(pos, "no field is called " + token);
    return it->second;
}

// Appends a hidden field to the pool and registers it under a fresh token. The field hangs under
// parent when one is given; otherwise it goes to frontFields or trailingFields, which orderFields
// later places before or after the author's top-level fields.
FieldDecl& CompilerState::generateField(FieldKind kind, FieldDecl* parent, bool front,
                                        SourcePos pos) {
    FieldDecl& f = src.fieldPool.emplace_back();
    // The index is the pool size after the append, so it counts from 1: the first pooled field
    // gets index 1.
    f.index = static_cast<int>(src.fieldPool.size());
    char token[8];
    // Tokens run h001 to h999. From 1000 on, the second call replaces the token and the letter
    // steps up with each thousand. For example, generated 1234 gives 'h' + 1 = 'i' and the token
    // "i234". The limit check comes after formatting.
    std::snprintf(token, sizeof token, "h%03d", ++generated % 1000);
    if (generated > 999)
        std::snprintf(token, sizeof token, "%c%03d", 'h' + generated / 1000, generated % 1000);
    if (generated >= 9000) fail(pos, "the template needs too many hidden fields");
    f.token = token;
    f.kind = kind;
    f.generated = true;
    f.hidden = true;
    f.pos = pos;
    f.parent = parent;
    // The front flag only matters for parentless fields; a child's place comes from its parent's
    // children list.
    if (parent)
        parent->children.push_back(&f);
    else
        (front ? frontFields : trailingFields).push_back(&f);
    // Registering the token lets later lookups find it, but findField still rejects it because
    // generated is set.
    fieldsByToken[f.token] = &f;
    return f;
}

// Filler fields only occupy numbers. Unlike generateField, it neither registers them in
// fieldsByToken nor adds them to the parent's children; the number pass puts them into the list
// itself. Their tokens run _000, _001 and so on.
FieldDecl& CompilerState::fillerField(FieldDecl* parent) {
    FieldDecl& f = src.fieldPool.emplace_back();
    f.index = static_cast<int>(src.fieldPool.size());
    char token[8];
    std::snprintf(token, sizeof token, "_%03d", fillers++);
    f.token = token;
    f.kind = FieldKind::Text;
    f.generated = f.hidden = true;
    f.parent = parent;
    f.width = 0;
    return f;
}

// The lookup is case-insensitive because dictionary() stores every key lowercased the same way,
// byte by byte. For example, "Lien" and "lien" find the same entry number.
std::uint16_t CompilerState::dictionaryEntry(const std::string& term, SourcePos pos) const {
    if (!options.dictionary)
        fail(pos, "a dictionary link needs the legal dictionary (give it with --dictionary)");
    // Lowercasing goes through unsigned char, because std::tolower on a negative char value is
    // undefined behaviour.
    std::string key;
    for (char c : term)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = dictionaryWords.find(key);
    if (it == dictionaryWords.end())
        fail(pos, "the legal dictionary has no entry for \"" + term + "\"");
    return it->second;
}

namespace {

// Gives the width an entry field gets when its declaration sets none (f.width is empty). Every
// kind not listed, text included, gets 30.
std::uint16_t defaultWidth(const FieldDecl& f) {
    switch (f.kind) {
    case FieldKind::Date:
        return 20;
    case FieldKind::Number:
        return 12;
    case FieldKind::Percentage:
        return 6;
    case FieldKind::Telephone:
        return 14;
    case FieldKind::SocialSecurity:
    case FieldKind::NineDigit:
        return 11;
    case FieldKind::PickList:
        return 20;
    default:
        return 30;
    }
}

// Field numbers whose bytes include the value of SKIPIF would confuse the
// static reading of screen programs, which scans for that byte.
bool awkwardNumber(std::uint32_t n) {
    // Both the low byte and the byte above it are tested. For example, both 0x0037 and 0x3712 are
    // awkward.
    return (n & 0xFF) == 0x37 || (n >> 8) == 0x37;
}

// Runs the compile steps over one TemplateSource, keeping the shared lookups in st_ and the screen
// list, final field order and field count in its own members for the later steps.
class Compiler {
    // One entry of the screen table.
    struct ScreenInfo {
        // This stays null for the two marker entries that pages() puts around a series;
        // questionTemplates skips such entries, and screenProgram handles them before it reads
        // decl.
        const PageDecl* decl = nullptr;
        std::vector<FieldDecl*> fields;
        FieldDecl* condition = nullptr;
        bool seriesStart = false, seriesEnd = false;
        // This is set only on a series' end marker: it is the number of page screens between the
        // start marker and this one.
        std::size_t seriesPages = 0;
    };
    using PageInfo = ScreenInfo;

  public:
    Compiler(TemplateSource& src, const CompileOptions& options) : st_(src, options) {}

    // The order of the calls is load-bearing. pickLists and helpFile fill the maps that fields()
    // checks against. fields() fills fieldsByToken, which externals, ruleTargets and pages look
    // up. ruleTargets marks fields computed before page() refuses to ask them. orderFields must
    // follow every step that can create generated fields, because it numbers only what is in the
    // lists at that moment. ruleBase needs the final numbers and screens.
    std::unique_ptr<Template> build() {
        // The raw pointer info_ lets every step write into the document information before
        // ownership moves into the Template further down.
        auto info = std::make_unique<CcsiDocInfo>();
        info_ = info.get();
        documentInformation();
        styles();
        pickLists();
        dictionary();
        helpFile();
        fields();
        externals();
        ruleTargets();
        pages();
        BuildBody(st_, *info_);
        ruleExpressions();
        checkUse();
        GenerateRuleCode(st_);
        orderFields();
        buildFields();
        questionTemplates();
        auto t = std::make_unique<Template>(std::move(info));
        ruleBase(*t);
        sourceLines();
        return t;
    }

  private:
    TemplateSource& src() { return st_.src; }

    // This step is optional: it does nothing unless the options supply a lines table. Generated
    // fields are skipped because they have no line of their own in the source.
    void sourceLines() {
        TemplateSourceLines* lines = st_.options.lines;
        if (!lines) return;
        for (const FieldDecl& f : src().fieldPool)
            if (!f.generated) lines->fields[f.token] = f.pos.line;
        for (const auto& [code, pos] : pageCodes_)
            lines->pages[code] = pos.line;
        for (const RuleDecl& r : src().rules)
            lines->rules[r.target] = r.pos.line;
        lines->helpFile = src().helpFilePos.line;
        lines->signing = src().signingPos.line;
    }

    void documentInformation() {
        const TemplateSource& s = src();
        if (s.title.empty()) fail({1, 1}, "the template has no title");
        // The 60-character limit is measured on the CP1252 bytes, so a title is judged by its
        // converted length, not its UTF-8 length.
        if (utf8ToCp1252(s.title).size() > 60)
            fail(s.titlePos, "the title is longer than 60 characters");
        info_->title = utf8ToCp1252(s.title);
        info_->catalogKind = s.kind;
        info_->variantName = utf8ToCp1252(s.variant);
        info_->description = utf8ToCp1252(s.description);
        info_->searchKeywords = utf8ToCp1252(s.keywords);
        info_->helpFile = utf8ToCp1252(s.helpFile);
        info_->signingHelpContext = s.signing;
        info_->interviewMode = s.review ? 1 : 0;
        info_->templateDate = s.date;
        // The source's margins array is read in the order left, top, right, bottom.
        info_->leftMargin = ToMeasurement(s.margins[0]);
        info_->topMargin = ToMeasurement(s.margins[1]);
        info_->rightMargin = ToMeasurement(s.margins[2]);
        info_->bottomMargin = ToMeasurement(s.margins[3]);
    }

    // Fonts are registered before paragraphs so each paragraph's font can be checked. Both maps
    // hold pointers into src(), which must outlive the compiler state.
    void styles() {
        for (const auto& f : src().fonts)
            st_.fonts[f.name] = &f;
        for (const auto& p : src().paragraphs) {
            if (!st_.fonts.count(p.font)) fail(p.fontPos, "no font is called " + p.font);
            st_.paragraphs[p.name] = &p;
        }
    }

    void pickLists() {
        std::uint16_t key = 0;
        for (const auto& p : src().picklists) {
            auto list = std::make_unique<CStringList>();
            for (const auto& e : p.entries)
                list->entries.push_back(utf8ToCp1252(e));
            // Keys start at 1 in declaration order: the first pick list gets 1, the second 2. A
            // pick-list field stores this key in decimalsOrList.
            st_.picklistKeys[p.name] = ++key;
            info_->pickLists.set(key, std::move(list));
        }
    }

    // Without a dictionary this step leaves dictionaryWords empty; any [L] link then fails in
    // dictionaryEntry with the --dictionary message.
    void dictionary() {
        if (!st_.options.dictionary) return;
        for (const auto& e : st_.options.dictionary->entries) {
            auto add = [&](const std::string& word) {
                std::string key;
                for (char c : cp1252ToUtf8(word))
                    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Both the title and each alternate word point to the entry number. emplace keeps
                // the first number stored for a key, so a word that appears under two entries
                // stays with the earlier one.
                st_.dictionaryWords.emplace(key, e.number);
            };
            add(e.title);
            for (const auto& w : e.words)
                add(w);
        }
    }

    // The signing check runs even when no file reader is given. The topic checks run only when the
    // help file can actually be read; helpChecked_ records that, so fields() tests help topics
    // only then.
    void helpFile() {
        const TemplateSource& s = src();
        if (s.signing && s.helpFile.empty()) fail(s.signingPos, "a signing topic needs a helpfile");
        if (s.helpFile.empty() || !st_.options.readFile) return;
        std::optional<std::string> text = st_.options.readFile(s.helpFile);
        if (!text) fail(s.helpFilePos, "the help file " + s.helpFile + " cannot be read");
        std::size_t start = 0;
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            std::string line = text->substr(start, end - start);
            // Topic lines look like "@ 12 Signing Instructions". strtoul reads the number after "@
            // ", and the title is whatever follows the next space.
            if (line.size() > 2 && line[0] == '@' && line[1] == ' ') {
                unsigned long n = std::strtoul(line.c_str() + 2, nullptr, 10);
                const std::size_t title = line.find(' ', 2);
                std::string name = title == std::string::npos ? "" : line.substr(title + 1);
                // Trailing carriage returns and spaces are stripped, so files with CRLF line
                // endings compare equal to "Signing Instructions".
                while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
                    name.pop_back();
                // A number of 0, which is also what strtoul returns on non-digits, or one above
                // 65535 is ignored. A later line with the same number replaces the earlier title.
                if (n > 0 && n <= 65535) topics_[static_cast<std::uint16_t>(n)] = name;
            }
            start = end + 1;
        }
        if (s.signing) {
            auto it = topics_.find(s.signing);
            if (it == topics_.end())
                fail(s.signingPos, "the help file has no topic " + std::to_string(s.signing));
            if (it->second != "Signing Instructions")
                fail(s.signingPos, "topic " + std::to_string(s.signing) +
                                       " of the help file is \"" + it->second +
                                       "\", not \"Signing Instructions\"");
        }
        helpChecked_ = true;
    }

    void fields() {
        std::map<int, int> ringDefaults;
        for (FieldDecl& f : src().fieldPool) {
            // Every author field is registered before any cross-reference is checked. A duplicate
            // token is reported at the second field and names the line of the first one.
            auto [it, fresh] = st_.fieldsByToken.emplace(f.token, &f);
            if (!fresh)
                fail(f.pos, "the token " + f.token + " is already used by the field at line " +
                                std::to_string(it->second->pos.line));
            if (!f.picklist.empty() && !st_.picklistKeys.count(f.picklist))
                fail(f.picklistPos, "no pick list is called " + f.picklist);
            if (f.help && helpChecked_ && !topics_.count(f.help))
                fail(f.helpPos, "the help file has no topic " + std::to_string(f.help));
            // The counter is per choiceRing, so the second default option of the same choice is
            // the one reported.
            if (f.option && f.defaultWord && ++ringDefaults[f.choiceRing] > 1)
                fail(f.pos, "only one option of a choice can be chosen by default");
            if (f.kind == FieldKind::RepeatGroup && f.repeating())
                fail(f.pos, "a repeat group cannot stand inside another repeat group");
            if (f.kind == FieldKind::RepeatGroup && f.children.empty())
                fail(f.pos, "the repeat group " + f.token + " holds no fields");
        }
    }

    void externals() {
        std::set<std::uint32_t> numbers;
        for (auto& e : src().externals) {
            if (!numbers.insert(e.number).second)
                fail(e.pos, "external method " + std::to_string(e.number) + " is declared twice");
            auto* m = static_cast<CExternalMethod*>(
                info_->externalMethods.AppendChild(std::make_unique<CExternalMethod>()));
            m->methodNumber = e.number;
            m->methodName = utf8ToCp1252(e.name);
            for (const auto& [token, pos] : e.arguments) {
                FieldDecl* f = st_.findField(token, pos);
                // Marking the field read makes checkUse treat it as used even if no page or rule
                // uses it otherwise.
                f->read = true;
                e.argumentFields.push_back(f);
                // The method stores fields as packed tokens, while the declaration keeps the
                // FieldDecl pointers for later steps.
                m->argumentFields.push_back(tokenFromText(f->token));
            }
        }
    }

    void ruleTargets() {
        for (auto& r : src().rules) {
            r.targetField = st_.findField(r.target, r.pos);
            FieldDecl& t = *r.targetField;
            if (t.option)
                fail(r.pos,
                     t.token + " is an option of a choice and cannot be computed; use a check box");
            if (t.kind == FieldKind::RepeatGroup)
                fail(r.pos, t.token + " is a repeat group and cannot be computed");
            if (t.computed) fail(r.pos, t.token + " is already computed by another rule");
            // The computed flag both rejects a second rule for the same target here and stops
            // page() from asking the field.
            t.computed = true;
        }
    }

    void ruleExpressions() {
        for (auto& r : src().rules) {
            FieldDecl& t = *r.targetField;
            // The scope carries the target's repeat group, so the expression is checked in the
            // context of the group the target belongs to.
            ExprScope scope{t.repeatGroup(), "a rule"};
            const ValueType v = CheckExpression(*r.expr, st_, scope);
            const ValueType want = FieldValueType(t);
            // Besides an exact match, two widenings are allowed: a Number target takes a Bool
            // value, and a Text target takes a Number. For example, a number computed into a text
            // field passes, but text computed into a number field fails.
            const bool ok = want == v || (want == ValueType::Number && v == ValueType::Bool) ||
                            (want == ValueType::Text && v == ValueType::Number);
            if (!ok)
                fail(r.expr->pos, t.token + " is " + KindName(t) + " and cannot hold this value");
            CompiledRule c;
            c.kind = CompiledRule::Expression;
            c.pos = r.pos;
            c.target = &t;
            // The compiled rule points into the source's expression tree, so src() must stay alive
            // until the rule code is generated.
            c.expr = r.expr.get();
            st_.rules.push_back(std::move(c));
        }
    }

    // The field a page's condition is tested on: the field itself when it is
    // a plain check box or option, else a hidden check box computed by a rule.
    FieldDecl* conditionField(const std::vector<Condition>& conds, SourcePos pos) {
        // The conditions are checked first, so their errors are reported even when the shortcut
        // below applies.
        CheckCondition(conds, st_);
        // A lone condition that tests a control field directly reuses that field; anything else
        // gets a hidden computed check box from ConditionField.
        if (conds.size() == 1 && DirectControlField(*conds[0].expr))
            return DirectControlField(*conds[0].expr);
        return &ConditionField(conds, st_, false, pos);
    }

    // Turns one page declaration into a screen entry. series and seriesWhen are set only for pages
    // inside a series: they restrict asked fields to that group and add the series condition to
    // the page's own.
    void page(PageDecl& p, FieldDecl* series, const Expr* seriesWhen) {
        if (!pageCodes_.emplace(p.code, p.pos).second)
            fail(p.pos, "the page code " + p.code + " is used twice");
        PageInfo info;
        info.decl = &p;
        for (const auto& [token, pos] : p.ask) {
            FieldDecl* f = st_.findField(token, pos);
            if (f->hidden) fail(pos, token + " is hidden and cannot be asked");
            if (f->computed) fail(pos, token + " is computed by a rule and cannot be asked");
            if (f->kind == FieldKind::RepeatGroup)
                fail(pos, token + " is a repeat group; ask its fields in a series");
            // Each asked field is checked in turn, and the first error ends the compile, so only
            // the earliest offending token is reported.
            if (std::find(info.fields.begin(), info.fields.end(), f) != info.fields.end())
                fail(pos, token + " is asked twice on this page");
            if (f->asked) fail(pos, token + " is already asked on another page");
            // The automatic layout puts labels straight into the layout text, so these characters
            // would be read as layout codes; a page with its own layout does not use the labels
            // there.
            if (!p.layout && f->label.find_first_of("@&^~[\\$%") != std::string::npos)
                fail(f->pos, "the label of " + token +
                                 " holds a character the page layout uses (@ & ^ ~ [ \\ $ %); "
                                 "give the page a layout of its own");
            if (series && f->repeatGroup() != series)
                fail(pos, token + " is not in the repeat group " + series->token +
                              ", so it cannot be asked in its series");
            if (!series && f->repeating())
                fail(pos, token + " is in the repeat group " + f->repeatGroup()->token +
                              "; ask it in a series of that group");
            // Setting asked here is what makes a field asked on a later page fail with "already
            // asked", and checkUse reads the same flag.
            f->asked = true;
            info.fields.push_back(f);
        }
        if (series && info.fields.empty())
            fail(p.pos, "a page of a series must ask a field of its group");
        // Pages are limited to 250 asked fields.
        if (info.fields.size() > 250) fail(p.pos, "a page asks at most 250 fields");
        std::vector<Condition> conds;
        // The series condition goes first and the page's own condition second. A page with neither
        // gets no condition field, and its screen program has no skip.
        if (seriesWhen) conds.push_back({seriesWhen, false});
        if (p.when) conds.push_back({p.when.get(), false});
        if (!conds.empty()) info.condition = conditionField(conds, p.pos);
        checkShownText(p.questionText, p.question);
        for (const auto& h : p.hints)
            checkShownText(h, h.text);
        if (p.layout) {
            std::size_t places = 0;
            // The layout is scanned for two things: bracketed answer references are checked for
            // their token and then skipped whole, and each '@' outside brackets counts as a place
            // for an answer.
            for (std::size_t i = 0; i < p.layout->size(); ++i) {
                if ((*p.layout)[i] == '[') {
                    const std::size_t close = p.layout->find(']', i);
                    if (close == std::string::npos)
                        fail(p.pos, "a [ in the layout has no closing ]");
                    // An answer reference needs at least seven characters before its ']', as in
                    // "[!xBNAM:x]": the token sits at offsets 3 to 6, here "BNAM".
                    if (close - i < 7)
                        fail(p.pos, "an answer reference is written [!xTOKN:default]");
                    checkToken(p.layout->substr(i + 3, 4), p.pos);
                    // Jumping to the closing bracket keeps an '@' inside a reference's default
                    // text from being counted as a place.
                    i = close;
                } else if ((*p.layout)[i] == '@') {
                    ++places;
                }
            }
            // Places are matched to asked fields by count only. For example, a layout with two '@'
            // on a page asking three fields fails.
            if (places != info.fields.size())
                fail(p.pos, "the layout places " + std::to_string(places) +
                                " fields but the page asks " + std::to_string(info.fields.size()));
        }
        screens_.push_back(std::move(info));
    }

    // Any registered token passes this check, generated ones included, unlike findField.
    void checkToken(const std::string& token, SourcePos pos) {
        if (!st_.fieldsByToken.count(token)) fail(pos, "no field is called " + token);
    }

    // Answer references and dictionary links in a question text or hint.
    void checkShownText(const PositionedText& where, const std::string& text) {
        // text is what gets scanned; where.text is used only to turn a match back into a source
        // position for the error message.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '[') continue;
            // When the needle cannot be found in the positioned text, the error points at the
            // start of that text.
            auto posOf = [&](const std::string& needle) {
                const std::size_t at = where.text.find(needle);
                return where.at(at == std::string::npos ? 0 : at);
            };
            // A dictionary link is [L]term[/L]; the term between the tags must exist in the
            // dictionary.
            if (text.compare(i, 3, "[L]") == 0) {
                const std::size_t end = text.find("[/L]", i);
                if (end == std::string::npos)
                    fail(posOf(text.substr(i, 8)), "this dictionary link has no closing [/L]");
                const std::string term = text.substr(i + 3, end - i - 3);
                st_.dictionaryEntry(term, posOf("[L]" + term));
                // This leaves i on the ']' of "[/L]", and the loop's increment then moves past it.
                i = end + 3;
                continue;
            }
            // Dialog, help and closing tags are left alone; only i moves on, and the rest of the
            // tag is then scanned as plain text.
            if (text.compare(i, 8, "[DIALOG]") == 0 || text.compare(i, 6, "[HELP]") == 0 ||
                text.compare(i, 2, "[/") == 0)
                continue;
            const std::size_t close = text.find(']', i);
            if (close == std::string::npos || close - i < 7)
                fail(posOf(text.substr(i, 6)),
                     "an answer reference is written [!xTOKN:default text]");
            // The token is taken from the same offsets as in layouts: "[!xBNAM:the borrower]"
            // gives "BNAM".
            const std::string token = text.substr(i + 3, 4);
            if (!st_.fieldsByToken.count(token))
                fail(posOf(text.substr(i, 7)),
                     "no field is called " + token +
                         "; an answer reference is [, a tag, a modifier, the token, \":\" and the "
                         "default text, as in [!xBNAM:the borrower]");
            i = close;
        }
    }

    // Each series becomes a start marker, one screen per page, and an end marker. For example, a
    // series of two pages appended at index 5 fills indices 5 to 8, and the end marker has
    // seriesPages 2.
    void pages() {
        for (auto& s : src().screens) {
            if (s.page) {
                page(*s.page, nullptr, nullptr);
                continue;
            }
            SeriesDecl& series = *s.series;
            FieldDecl* g = st_.findField(series.group, series.pos);
            if (g->kind != FieldKind::RepeatGroup)
                fail(series.pos, series.group + " is not a repeat group");
            // A repeat group can have only one series; checkUse uses the same set to require at
            // least one.
            if (!seriesGroups_.insert(g).second)
                fail(series.pos, "the group " + g->token + " has a series already");
            ScreenInfo start;
            start.seriesStart = true;
            screens_.push_back(start);
            // first is the index of the series' first page, so the count below is exactly the page
            // screens added by this series.
            const std::size_t first = screens_.size();
            for (auto& p : series.pages)
                page(*p, g, series.when.get());
            ScreenInfo end;
            end.seriesEnd = true;
            end.seriesPages = screens_.size() - first;
            screens_.push_back(end);
        }
        if (screens_.empty()) fail({1, 1}, "the template asks nothing: it has no pages");
    }

    // Runs after the body and the rule code are built, so the shown, governs and read flags are
    // complete by then.
    void checkUse() {
        // An option is used when any option of its choice is.
        std::set<int> usedRings;
        // The first pass collects each choice in which some option governs text, is read or holds
        // children. The second pass then lets every option of those choices through, even an
        // option that does nothing by itself.
        for (const FieldDecl& f : src().fieldPool)
            if (f.option && (f.governs || f.read || !f.children.empty()))
                usedRings.insert(f.choiceRing);
        for (FieldDecl& f : src().fieldPool) {
            if (f.generated) continue;
            if (f.option && usedRings.count(f.choiceRing)) continue;
            // A data field counts as used when the body shows it or a rule or external method
            // reads it. A control field counts as used when it governs text, is read or has
            // children.
            if (f.asked && !f.isControl() && !f.shown && !f.read)
                fail(f.pos,
                     f.token + " is asked but never used: show it in the body or use it in a rule");
            if (f.asked && f.isControl() && !f.governs && !f.read && f.children.empty())
                fail(f.pos,
                     f.token + " is asked but changes nothing: use it in a condition or a rule");
            // A field that is shown needs some source for its value: it must be asked, computed or
            // given a default text.
            if (f.shown && !f.asked && !f.computed && f.defaultText.empty())
                fail(f.pos,
                     f.token +
                         " is shown in the document but never asked, computed or given a default");
            if (f.kind == FieldKind::RepeatGroup && !f.governs)
                fail(f.pos, "the repeat group " + f.token +
                                " is never written out with repeat in the body");
            if (f.kind == FieldKind::RepeatGroup && !seriesGroups_.count(&f))
                fail(f.pos, "the repeat group " + f.token + " has no series in the pages");
        }
    }

    // The fields tree in its final order: field 0 reserved, then the hidden
    // fields that govern nested text (deepest first, so that they claim
    // their text before the fields around them), the author's fields, and
    // the other hidden fields. Numbers follow the preorder.
    void orderFields() {
        // Deeper governing fields come first; stable_sort keeps fields of equal depth in the order
        // they were generated.
        std::stable_sort(
            st_.frontFields.begin(), st_.frontFields.end(),
            [](const FieldDecl* a, const FieldDecl* b) { return a->governDepth > b->governDepth; });
        // The filler placed first takes number 0, so no real field is ever numbered 0.
        order_.push_back(&st_.fillerField(nullptr));
        order_.insert(order_.end(), st_.frontFields.begin(), st_.frontFields.end());
        order_.insert(order_.end(), src().topFields.begin(), src().topFields.end());
        order_.insert(order_.end(), st_.trailingFields.begin(), st_.trailingFields.end());
        std::uint32_t next = 0;
        number(order_, nullptr, next);
        // The limit applies to the total after numbering, so it includes the fillers inserted for
        // awkward numbers.
        if (next > 0x3600) fail({1, 1}, "the template has too many fields");
        fieldCount_ = next;
    }

    // Numbers the list in preorder: a field, then its whole subtree, then its next sibling. The
    // list is then replaced by one with fillers slotted in wherever the next number is awkward.
    void number(std::vector<FieldDecl*>& list, FieldDecl* parent, std::uint32_t& next) {
        std::vector<FieldDecl*> out;
        for (FieldDecl* f : list) {
            // For example, if next is 0x37 (55) when field f comes up, a filler takes 55 and f
            // gets 56.
            while (awkwardNumber(next)) {
                FieldDecl& filler = st_.fillerField(parent);
                filler.number = static_cast<std::uint16_t>(next++);
                out.push_back(&filler);
            }
            f->number = static_cast<std::uint16_t>(next++);
            out.push_back(f);
            number(f->children, f, next);
        }
        // Fillers are created with the same parent as their siblings, and this rewrite puts them
        // into that level's list, so buildField emits them at those positions.
        list = std::move(out);
    }

    // strings shares one pool string among fields with the same default text. The ring maps
    // collect the members of each choice and each address group, so they can be linked once all
    // fields are built.
    void buildFields() {
        std::map<std::string, CcsiString*> strings;
        std::map<int, std::vector<FieldDecl*>> choiceRings, addressRings;
        for (FieldDecl* f : order_)
            buildField(*f, &info_->fields, strings, choiceRings, addressRings);
        // Members are linked in a circle in build order: with options a, b and c, a points to b, b
        // to c and c back to a. A choice with one option points to itself.
        for (auto& [ring, members] : choiceRings)
            for (std::size_t i = 0; i < members.size(); ++i)
                static_cast<CcsiControlField*>(members[i]->built)->nextChoice =
                    static_cast<CcsiControlField*>(members[(i + 1) % members.size()]->built);
        for (auto& [ring, members] : addressRings)
            for (std::size_t i = 0; i < members.size(); ++i)
                static_cast<CcsiPiEntryField*>(members[i]->built)->nextInGroup =
                    static_cast<CcsiPiEntryField*>(members[(i + 1) % members.size()]->built);
    }

    void buildField(FieldDecl& f, CTnode* parent, std::map<std::string, CcsiString*>& strings,
                    std::map<int, std::vector<FieldDecl*>>& choiceRings,
                    std::map<int, std::vector<FieldDecl*>>& addressRings) {
        std::unique_ptr<CcsiField> built;
        if (f.isControl()) {
            auto c = std::make_unique<CcsiControlField>();
            c->defaultWord = f.defaultWord;
            // ranges gives the first and last governed positions for fields that govern text; a
            // control field with no entry keeps its defaults.
            auto range = st_.ranges.find(&f);
            if (range != st_.ranges.end()) {
                c->firstGoverned = range->second.first;
                c->lastGoverned = range->second.second;
            }
            if (f.option) choiceRings[f.choiceRing].push_back(&f);
            built = std::move(c);
        } else {
            std::unique_ptr<CcsiEntryField> e;
            if (f.addressProperty) {
                auto pi = std::make_unique<CcsiPiEntryField>();
                pi->addressProperty = f.addressProperty;
                addressRings[f.addressRing].push_back(&f);
                e = std::move(pi);
            } else {
                e = std::make_unique<CcsiEntryField>();
            }
            // A width given in the source wins; otherwise the kind's default applies, for example
            // 12 for a number field.
            e->width = static_cast<std::uint16_t>(f.width.value_or(defaultWidth(f)));
            // One slot holds two meanings: for a pick list it is the key from pickLists, otherwise
            // the decimals count.
            e->decimalsOrList = f.kind == FieldKind::PickList
                                    ? st_.picklistKeys.at(f.picklist)
                                    : static_cast<std::uint16_t>(f.decimals);
            if (f.defaultText.empty()) {
                e->SetDefaultText(nullptr);
            } else {
                // The map entry is a reference to a pointer, so the first field with a given text
                // creates the pool string and later fields reuse it.
                CcsiString*& s = strings[f.defaultText];
                if (!s) {
                    s = static_cast<CcsiString*>(
                        info_->stringPool.AppendChild(std::make_unique<CcsiString>()));
                    s->text = utf8ToCp1252(f.defaultText);
                }
                e->SetDefaultText(s);
            }
            // The fragment and the entry field are linked both ways, so each can find the other in
            // the built document.
            auto shown = st_.shownFragments.find(&f);
            if (shown != st_.shownFragments.end()) {
                e->shownFragment = shown->second;
                shown->second->shownField = e.get();
            }
            built = std::move(e);
        }
        built->fieldToken.value = tokenFromText(f.token);
        built->kind = static_cast<std::uint16_t>(f.kind);
        built->helpContext = f.help;
        // The flags word ORs the justification value, the list-only and multi-line bits and the
        // address role together, so these values must not overlap.
        built->flags = static_cast<std::uint16_t>(f.justify) |
                       (f.listOnly ? CcsiField::ListOnly : 0) |
                       (f.multiline ? CcsiField::MultiLine : 0) | f.addressRole;
        built->nodeIndex = f.number;
        built->repeating = f.repeating() ? 1 : 0;
        built->profileItem = f.profile;
        // The node is appended before its children are built, so the built tree follows the same
        // preorder as the numbers.
        f.built = static_cast<CcsiField*>(parent->AppendChild(std::move(built)));
        for (FieldDecl* child : f.children)
            buildField(*child, f.built, strings, choiceRings, addressRings);
    }

    // Builds a layout for a page that gives none, with one asked field per line, joined by a
    // backslash and 'n'. A control field is written as '@' and its label. An entry field is
    // written as its label, a space and '@', or "$@" for money. For example, text field Name and
    // check box Agree give "Name @", backslash-n, "@Agree".
    static std::string autoLayout(const std::vector<FieldDecl*>& fields) {
        std::string layout;
        for (const FieldDecl* f : fields) {
            if (!layout.empty()) layout += "\\n";
            if (f->isControl())
                layout += "@" + f->label;
            else
                layout += f->label + (f->label.empty() ? "" : " ") + (f->money ? "$@" : "@");
        }
        return layout;
    }

    void questionTemplates() {
        for (const ScreenInfo& s : screens_) {
            // Series markers have no declaration and get no question template.
            if (!s.decl) continue;
            const PageDecl& p = *s.decl;
            auto t = std::make_unique<CIVQTemplate>();
            t->questionText = utf8ToCp1252(p.question);
            t->screenLayout = utf8ToCp1252(p.layout ? *p.layout : autoLayout(s.fields));
            for (const auto& h : p.hints)
                t->hints.push_back(utf8ToCp1252(h.text));
            t->questionCode.setText(p.code);
            // The four guide values are copied in their array order: category, section, topic and
            // Q&A id.
            t->guideCategory = p.guide[0];
            t->guideSection = p.guide[1];
            t->guideTopic = p.guide[2];
            t->guideQnAId = p.guide[3];
            t->expertTopic = p.expert;
            info_->questionTemplates.set(p.code, std::move(t));
        }
    }

    std::string screenProgram(const ScreenInfo& s) {
        ProgramText out;
        // A series start marker's program just returns. The end marker jumps back to this point
        // for each further instance.
        if (s.seriesStart) {
            out.op("RETURN");
            out.op("END");
            return out.text();
        }
        if (s.seriesEnd) {
            // The flow steps back this count plus two screens, onto the
            // series' start, for the next instance.
            out.pushW(static_cast<std::uint16_t>(s.seriesPages - 1));
            out.op("RETVAL");
            out.op("END");
            return out.text();
        }
        const PageDecl& p = *s.decl;
        // pageBytes must equal what pushS, the pushF calls, pushW and PAGE emit below, or the jump
        // over the page misses END. For code "P1" with two fields it comes to 1 + 2 + 1 + 6 + 3 +
        // 1 = 14.
        std::size_t pageBytes = 1 + utf8ToCp1252(p.code).size() + 1 + 3 * s.fields.size() + 3 + 1;
        if (s.condition) {
            // condition; SKIPIF; a four-byte way out to END; the page.
            EmitTruth(*s.condition, out);
            out.op("SKIPIF");
            // The target is counted from the current size: four bytes for this jump and the NOP,
            // then the page's bytes, which leaves it on END.
            out.gotoOffset(out.size() + 4 + pageBytes);
            out.op("NOP");
        }
        out.pushS(p.code);
        for (const FieldDecl* f : s.fields)
            out.pushF(*f);
        out.pushW(static_cast<std::uint16_t>(s.fields.size()));
        out.op("PAGE");
        out.op("END");
        return out.text();
    }

    void ruleBase(Template& t) {
        // dependents is indexed by field number, which is below fieldCount_ because orderFields
        // set the count to the next unused number.
        std::vector<std::vector<std::size_t>> dependents(fieldCount_);
        for (std::size_t i = 0; i < st_.rules.size(); ++i)
            for (FieldDecl* in : st_.rules[i].inputs)
                dependents[in->number].push_back(i);
        // The assembler reads this text: a header of counts, a dependents line per node, each rule
        // with its inputs, outputs and code, and then the screens.
        std::string text = "nodes " + std::to_string(fieldCount_) + " rules " +
                           std::to_string(st_.rules.size()) + " screens " +
                           std::to_string(screens_.size()) + "\n";
        for (std::uint32_t n = 0; n < fieldCount_; ++n) {
            text += "node " + std::to_string(n) + " dependents";
            // Sorting makes the text the same from run to run whatever order the rules were
            // collected in.
            std::sort(dependents[n].begin(), dependents[n].end());
            for (std::size_t d : dependents[n])
                text += " " + std::to_string(d);
            text += "\n";
        }
        for (std::size_t i = 0; i < st_.rules.size(); ++i) {
            const CompiledRule& r = st_.rules[i];
            std::vector<std::uint16_t> inputs;
            for (FieldDecl* in : r.inputs)
                inputs.push_back(in->number);
            std::sort(inputs.begin(), inputs.end());
            text += "rule " + std::to_string(i) + " inputs";
            for (auto n : inputs)
                text += " " + std::to_string(n);
            text += " outputs";
            for (FieldDecl* out : r.outputs)
                text += " " + std::to_string(out->number);
            text += "\n" + r.code;
        }
        for (std::size_t i = 0; i < screens_.size(); ++i) {
            // Screens are numbered after the rules. For example, with three rules the first screen
            // is 3.
            text += "screen " + std::to_string(st_.rules.size() + i) + " inputs outputs\n";
            text += screenProgram(screens_[i]);
        }
        // Counts above 0xFFFF are rejected, because the assembled rule base holds them as 16-bit
        // values, like the (uint16_t) field numbers.
        if (st_.rules.size() + screens_.size() > 0xFFFF || fieldCount_ > 0xFFFF)
            fail({1, 1}, "the template has too many rules and pages");
        AssembleResult result = AssembleRuleBase(text, t);
        if (!result.ok())
            fail({1, 1}, "the template's logic does not fit the format of a template (" +
                             result.error + ")");
        t.info().ruleBase.set(std::move(result.ruleBase.image), result.ruleBase.nodes,
                              result.ruleBase.rules, result.ruleBase.screens);
    }

    CompilerState st_;
    CcsiDocInfo* info_ = nullptr;
    // Topic titles by number, read from the help file by helpFile().
    std::map<std::uint16_t, std::string> topics_;
    // This is true only when the help file was actually read, so a missing reader skips the
    // help-topic checks in fields().
    bool helpChecked_ = false;
    // Page codes with where they were declared; it detects duplicates, and sourceLines reuses it.
    std::map<std::string, SourcePos> pageCodes_;
    std::set<FieldDecl*> seriesGroups_;
    // Screens in flow order, series markers included; each index becomes a screen after the rules
    // in the rule base.
    std::vector<ScreenInfo> screens_;
    // The top-level fields in final order; their children hang beneath them, already reordered by
    // number().
    std::vector<FieldDecl*> order_;
    // This equals the number of field numbers handed out, fillers included.
    std::uint32_t fieldCount_ = 0;
};

} // namespace

// The Compiler holds a reference to this local source, so it is built and used within this one
// expression.
std::unique_ptr<Template> BuildTemplate(std::string_view source, const CompileOptions& options) {
    TemplateSource src = parseTemplateSource(source);
    return Compiler(src, options).build();
}

CompileResult CompileTemplate(std::string_view source, const CompileOptions& options) {
    CompileResult result;
    try {
        std::unique_ptr<Template> t = BuildTemplate(source, options);
        auto file = CompoundFile::createInMemory();
        // The template is written to an in-memory compound file, and those bytes become the
        // result.
        StoreTemplate(t->info(), file->root());
        const auto bytes = file->toBytes();
        result.bytes.assign(bytes.begin(), bytes.end());
        // Whatever the compiler writes, the loader must read.
        auto check = CompoundFile::fromBytes(bytes);
        LoadTemplate(check->root());
    } catch (const CompileError& e) {
        result.bytes.clear();
        result.pos = e.pos();
        result.message = e.what();
    } catch (const std::exception& e) {
        result.bytes.clear();
        result.pos = {1, 1};
        result.message = std::string("the template cannot be written: ") + e.what();
    }
    return result;
}

// The result reads file:line:column: message, for example "loan.tpl:12:5: no field is called
// BNAM".
std::string FormatCompileError(const std::string& fileName, const CompileResult& result) {
    return fileName + ":" + std::to_string(result.pos.line) + ":" +
           std::to_string(result.pos.column) + ": " + result.message;
}

} // namespace lawcrate::authoring
