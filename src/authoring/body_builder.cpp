// The body part of a source becomes sections, paragraphs and fragments.
// Conditions become ranges governed by control fields: a bare check box or
// option governs its text itself the first time; anything else, and every
// nested condition, gets a hidden check box computed by a rule. Hidden
// fields of deeper conditions are placed before the others in the fields
// tree, because a fragment belongs to the first field (in tree order)
// whose range covers it.

#include <cstring>
#include <map>

#include "authoring/compiler_state.h"
#include "platform/encoding.h"
#include "template/doc_info.h"
#include "template/source_lines.h"

namespace lawcrate::authoring {

namespace {

// Conditions inside one another, blocks and {if}s together.
constexpr std::size_t kMaxConditionDepth = 100;

// Every distinct combination of font, inline style and dictionary link needs its own character
// style. The defaulted <=> compares the members in order, which lets this struct key the std::map
// in charStyles_.
struct CharKey {
    std::string font;
    bool bold = false, italic = false, underline = false;
    std::uint32_t link = 0;
    auto operator<=>(const CharKey&) const = default;
};

// Walks the body once, in order, creating styles, sections, paragraphs and fragments in the doc
// info. It records the governing field of each condition in st_.ranges and adds the Numbering,
// Copy and word rules to st_.rules. The conditions_ and governors_ stacks are kept in step: index
// k of governors_ is the field governing the text under conditions_[0..k].
class BodyBuilder {
  public:
    BodyBuilder(CompilerState& state, CcsiDocInfo& info) : st_(state), info_(info) {}

    // Paragraph styles must all exist before the body is walked, because paragraph() looks each
    // style up by name and fails on an unknown one.
    void build() {
        for (const auto& p : st_.src.paragraphs) {
            auto* style = static_cast<CcsiParaStyle*>(
                info_.paraStylePool.AppendChild(std::make_unique<CcsiParaStyle>()));
            const FontDecl* font = st_.fonts.at(p.font);
            // The style's default character style takes the declared font alone, with no inline
            // bold, italic, underline or link.
            fillFont(style->defaultCharStyle, *font, false, false, false, 0);
            style->alignment = p.alignment;
            style->rightIndent = ToMeasurement(p.rightIndent);
            style->indentMode = p.indentMode;
            style->pageBreakBefore = p.pageBreakBefore;
            style->keepWithNext = p.keepWithNext;
            style->restartPageNumbers = p.restartPageNumbers;
            style->letterhead = p.letterhead;
            // A style indenting its first line keeps that indent in its left
            // indent field and the left indent of its other lines in the
            // indent amount; a hanging one keeps the left indent of its
            // other lines, and how far its first line hangs out to the left.
            const bool firstLine = p.indentMode == 1;
            // Example: a first-line indent (indentMode 1) with leftIndent 36 and indentAmount 18
            // stores 18 in leftIndent and 36 in indentAmount. Any other mode stores the two values
            // as given.
            style->leftIndent = ToMeasurement(firstLine ? p.indentAmount : p.leftIndent);
            style->indentAmount = ToMeasurement(firstLine ? p.leftIndent : p.indentAmount);
            for (const Measure& m : p.tabs) {
                auto tab = std::make_unique<CTab>();
                tab->position = ToMeasurement(m);
                style->tabList.tabs.push_back(std::move(tab));
            }
            paraStyles_[p.name] = style;
        }
        if (st_.src.body.empty())
            fail(st_.src.bodyPos.line ? st_.src.bodyPos : SourcePos{1, 1},
                 "the template has no body text");
        items(st_.src.body);
        // One Numbering rule covers every {number} field of the body, in the order they appear. No
        // rule is added when the body has none.
        if (!numbered_.empty()) {
            CompiledRule r;
            r.kind = CompiledRule::Numbering;
            r.pos = st_.src.bodyPos;
            r.numbered = numbered_;
            st_.rules.push_back(std::move(r));
        }
    }

  private:
    // The declared font and the inline flag are ORed. For example, a 12-point font gives height
    // 120, and bold comes from either side. Strike-out comes only from the font declaration.
    static void fillFont(CcsiCharStyle& s, const FontDecl& f, bool bold, bool italic,
                         bool underline, std::uint32_t link) {
        s.setFaceName(utf8ToCp1252(f.face));
        s.font.height = f.size * 10;
        s.font.weight = (f.bold || bold) ? 700 : 400;
        s.font.italic = (f.italic || italic) ? 1 : 0;
        s.font.underline = (f.underline || underline) ? 1 : 0;
        s.font.strikeOut = f.strike ? 1 : 0;
        s.dictionaryLinkId = link;
    }

    // Shares one pool entry among all fragments with the same key, so the char style pool grows
    // only with distinct combinations.
    CcsiCharStyle* charStyle(const CharKey& key) {
        auto it = charStyles_.find(key);
        if (it != charStyles_.end()) return it->second;
        auto* s = static_cast<CcsiCharStyle*>(
            info_.charStylePool.AppendChild(std::make_unique<CcsiCharStyle>()));
        fillFont(*s, *st_.fonts.at(key.font), key.bold, key.italic, key.underline, key.link);
        charStyles_[key] = s;
        return s;
    }

    void items(const std::vector<BodyItem>& list) {
        for (const auto& item : list) {
            switch (item.kind) {
            case BodyItem::Paragraph:
                paragraph(item);
                break;
            case BodyItem::If:
                ifBlock(item);
                break;
            case BodyItem::Repeat:
                repeatBlock(item);
                break;
            }
        }
    }

    // The field that governs a range under the current conditions plus c.
    // Under two conditions or more, the hidden field reads the field of the
    // condition it stands in rather than all of its terms again, so that its
    // rule has the same size at every depth.
    FieldDecl* governor(const Condition& c, SourcePos pos) {
        // Counts both block {if}s and inline {if}s, since both push onto conditions_.
        if (conditions_.size() >= kMaxConditionDepth)
            fail(pos, "the conditions are nested too deeply (at most " +
                          std::to_string(kMaxConditionDepth) + " inside one another)");
        CheckCondition({c}, st_);
        FieldDecl* direct = DirectControlField(*c.expr);
        // A bare, un-negated check box or option at top level governs its text directly, but only
        // the first time. Once governs is set, later uses of it get a hidden field.
        if (conditions_.empty() && !c.negated && direct && !direct->governs) {
            direct->governs = true;
            return direct;
        }
        std::vector<Condition> terms;
        // At depth two or more, the hidden field reads the innermost governor plus c. For example,
        // at depth 3 the terms are that governor's field and c, two terms instead of four. At
        // depth 0 or 1 the enclosing conditions are repeated verbatim.
        if (conditions_.size() >= 2)
            terms.push_back({fieldExpression(*governors_.back(), pos), false});
        else
            terms = conditions_;
        terms.push_back(c);
        FieldDecl& h = ConditionField(terms, st_, true, pos);
        h.governs = true;
        // The depth is one more than the enclosing conditions. For example, a top-level condition
        // that gets a hidden field has depth 1.
        h.governDepth = static_cast<int>(conditions_.size()) + 1;
        return &h;
    }

    // An expression reading a field the compiler has resolved already.
    const Expr* fieldExpression(FieldDecl& f, SourcePos pos) {
        // The expression is owned by st_.ownedExprs, so the returned pointer stays valid as long
        // as the compiler state.
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Field;
        e->pos = pos;
        e->text = f.token;
        e->field = &f;
        st_.ownedExprs.push_back(std::move(e));
        return st_.ownedExprs.back().get();
    }

    void govern(FieldDecl* f, CcsiFragment* first, CcsiFragment* last) {
        // A later call for the same field replaces the recorded range.
        st_.ranges[f] = {first, last};
        f->governs = true;
    }

    void ifBlock(const BodyItem& item) {
        if (repeatGroup_)
            fail(item.pos, "text inside a repeated section cannot have a condition of its own");
        // The else branch reuses the same expression with negated set and gets its own governor
        // and range.
        runBlock(item.items, {item.condition.get(), false}, item.pos);
        if (!item.elseItems.empty())
            runBlock(item.elseItems, {item.condition.get(), true}, item.elsePos);
    }

    void runBlock(const std::vector<BodyItem>& list, Condition c, SourcePos pos) {
        // The governor is chosen before c is pushed, so governor() sees only the enclosing
        // conditions.
        FieldDecl* g = governor(c, pos);
        governors_.push_back(g);
        conditions_.push_back(c);
        // The index of the first fragment this block will make. A block that makes none fails
        // below.
        const std::size_t before = fragments_.size();
        items(list);
        conditions_.pop_back();
        governors_.pop_back();
        CcsiFragment* first = firstAfter(before);
        if (!first) fail(pos, "nothing is written under this condition");
        // The range ends at the last fragment made by the block's nested items, including the
        // fragments of any nested conditions.
        govern(g, first, lastFragment_);
    }

    void repeatBlock(const BodyItem& item) {
        if (repeatGroup_) fail(item.pos, "a repeated section cannot stand inside another");
        if (!conditions_.empty())
            fail(item.pos,
                 "a repeated section cannot stand inside an if; put the repeat group under "
                 "the condition's field in the fields part instead");
        FieldDecl* g = st_.findField(item.group, item.pos);
        if (g->kind != FieldKind::RepeatGroup)
            fail(item.pos, item.group + " is not a repeat group");
        if (g->governs) fail(item.pos, "the repeat group " + item.group + " is written out twice");
        // Each repeat gets a fresh section marked repeatable, so its paragraphs are separate from
        // the text before it.
        section_ =
            static_cast<CcsiSection*>(info_.body.AppendChild(std::make_unique<CcsiSection>()));
        section_->repeatable = 1;
        repeatGroup_ = g;
        const std::size_t before = fragments_.size();
        items(item.items);
        repeatGroup_ = nullptr;
        govern(g, firstAfter(before), lastFragment_);
        section_ = nullptr; // the text after it starts a new section
    }

    // The first fragment made after the first count fragments, or null.
    CcsiFragment* firstAfter(std::size_t count) const {
        // Counts index the whole body's fragments_. For example, if a block started at 5 and made
        // three fragments, this returns fragments_[5].
        return count < fragments_.size() ? fragments_[count] : nullptr;
    }

    template <class T> T* addFragment(CcsiCharStyle* style) {
        // Appends to the current paragraph, so it relies on paragraph() having set paragraph_
        // first.
        auto* f = static_cast<T*>(paragraph_->AppendChild(std::make_unique<T>()));
        f->SetStyle(style);
        fragments_.push_back(f);
        lastFragment_ = f;
        // The error is reported at the position of the paragraph being read.
        if (fragments_.size() > 60000) fail(pos_, "the body is too long for a template");
        return f;
    }

    void paragraph(const BodyItem& item) {
        auto style = paraStyles_.find(item.style);
        if (style == paraStyles_.end())
            fail(item.pos, "no paragraph style is called " + item.style);
        // Paragraphs share the current section until a repeat block ends it and resets section_.
        if (!section_)
            section_ =
                static_cast<CcsiSection*>(info_.body.AppendChild(std::make_unique<CcsiSection>()));
        paragraph_ =
            static_cast<CcsiParagraph*>(section_->AppendChild(std::make_unique<CcsiParagraph>()));
        paragraph_->SetStyle(style->second);
        font_ = st_.paragraphs.at(item.style)->font;
        pos_ = item.pos;
        // When line tracking is requested, the source line of each paragraph is recorded in body
        // order.
        if (st_.options.lines) st_.options.lines->paragraphs.push_back(item.pos.line);
        paragraphText(item.text);
    }

    // An {if} of the paragraph being read, until its {end}.
    struct OpenCondition {
        SourcePos pos;
        Condition cond;
        FieldDecl* governor;
        // Reset by {else}, so the else text gets its own range.
        std::size_t before; // fragments made before its text
        bool hadElse;
    };

    // The text of one paragraph: plain text, <b> <i> <u>, [L]term[/L] and
    // the {...} directives.
    void paragraphText(const PositionedText& t) {
        const std::string& s = t.text;
        // Inline styles and open {if}s do not carry over from one paragraph to the next.
        bold_ = italic_ = underline_ = false;
        lastIsConditional_ = false;
        open_.clear();
        const std::size_t fragmentsAtStart = fragments_.size();
        std::size_t i = 0;
        while (i < s.size()) {
            // "{{" is the escape for a literal brace and adds one "{" to the pending text.
            if (s.compare(i, 2, "{{") == 0) {
                pending_ += '{';
                i += 2;
            } else if (s[i] == '<' && styleTag(s, i)) {
            } else if (s.compare(i, 3, "[L]") == 0) {
                i = dictionaryTerm(t, i);
            } else if (s[i] == '{') {
                // The directive ends at the first "}", so a directive cannot contain one.
                const std::size_t close = s.find('}', i);
                if (close == std::string::npos) fail(t.at(i), "this { has no closing }");
                // Text before the directive becomes its own fragment, so the directive's fragment
                // or range starts cleanly after it.
                flush();
                directive(t.slice(i + 1, close), t.at(i));
                i = close + 1;
            } else {
                pending_ += s[i++];
            }
        }
        flush();
        if (!open_.empty()) fail(open_.back().pos, "this {if} has no {end}");
        // The paragraph mark belongs to the last fragment: keep it out of
        // inline conditions so that the paragraph always ends.
        if (fragments_.size() == fragmentsAtStart || lastIsConditional_)
            addFragment<CcsiTextFragment>(charStyle({font_, false, false, false, 0}));
    }

    CharKey currentStyle(std::uint32_t link = 0) const {
        return {font_, bold_, italic_, underline_, link};
    }

    // The text read so far becomes a fragment.
    void flush(std::uint32_t link = 0) {
        if (pending_.empty()) return;
        // The current inline flags go into the style key. The text is stored in Windows-1252.
        auto* f = addFragment<CcsiTextFragment>(charStyle(currentStyle(link)));
        f->text = utf8ToCp1252(pending_);
        pending_.clear();
        // Records whether this fragment lies inside an open {if}. paragraphText uses it to decide
        // whether a closing fragment is needed.
        lastIsConditional_ = !open_.empty();
    }

    // <b> </b> <i> </i> <u> </u> at i; false when another "<" stands there.
    bool styleTag(const std::string& s, std::size_t& i) {
        // Each tag is paired with a pointer to the flag it switches, so one loop handles all
        // three.
        static const std::pair<const char*, bool BodyBuilder::*> tags[] = {
            {"b>", &BodyBuilder::bold_},
            {"i>", &BodyBuilder::italic_},
            {"u>", &BodyBuilder::underline_}};
        for (auto [tag, flag] : tags) {
            const bool closing = s.compare(i + 1, 1, "/") == 0;
            // The slash shifts the comparison by one. For example, "</i>" at i matches "i>" at
            // i+2.
            if (s.compare(i + 1 + (closing ? 1 : 0), 2, tag) != 0) continue;
            flush();
            this->*flag = !closing;
            // Skips "<b>" (3 characters) or "</b>" (4).
            i += closing ? 4 : 3;
            return true;
        }
        return false;
    }

    // [L]term[/L] at i; returns the offset after it.
    std::size_t dictionaryTerm(const PositionedText& t, std::size_t i) {
        flush();
        // The term is taken raw, so tags and directives inside it are not interpreted.
        const std::size_t end = t.text.find("[/L]", i + 3);
        if (end == std::string::npos) fail(t.at(i), "this dictionary link has no closing [/L]");
        pending_ = t.text.substr(i + 3, end - i - 3);
        if (pending_.empty()) fail(t.at(i), "the dictionary link names no term");
        // The term becomes one fragment carrying the dictionary entry's link id, in the current
        // inline style.
        flush(st_.dictionaryEntry(pending_, t.at(i)));
        return end + 4;
    }

    void directive(const PositionedText& inner, SourcePos at) {
        Lexer lx(inner);
        const Token word = lx.next();
        // Keywords are checked before field tokens, so a token spelled like a keyword is read as
        // that directive.
        const std::string w = word.kind == Token::Word ? word.text : "";
        if (w == "tab") {
            endOfDirective(lx);
            addFragment<CcsiTabFragment>(charStyle(currentStyle()))->tabCount = 1;
            // A {tab} inside an open {if} marks the paragraph end as conditional, just like text.
            lastIsConditional_ = !open_.empty();
        } else if (w == "if") {
            openCondition(lx, at);
        } else if (w == "else") {
            endOfDirective(lx);
            elseCondition(at);
        } else if (w == "end") {
            endOfDirective(lx);
            // closeCondition pops the condition stacks but leaves open_, because elseCondition
            // reuses the entry. The open_ entry is removed here.
            if (open_.empty()) fail(at, "{end} without an {if} before it");
            closeCondition(at);
            open_.pop_back();
        } else if (w == "number") {
            endOfDirective(lx);
            articleNumber(at);
        } else if (w == "amount" || w == "words") {
            const Token tok = lx.next();
            endOfDirective(lx);
            numberInWords(w == "amount", tok, at);
        } else if (word.kind == Token::Word || word.kind == Token::Number) {
            endOfDirective(lx);
            answer(word, at);
        } else {
            fail(at, "unknown {" + inner.text +
                         "}; write {TOKN}, {amount TOKN}, {words TOKN}, {number}, {tab}, "
                         "{if ...}, {else} or {end}");
        }
    }

    static void endOfDirective(Lexer& lx) {
        if (!lx.atEnd()) fail(lx.pos(), "unexpected " + describe(lx.peek()));
    }

    void openCondition(Lexer& lx, SourcePos at) {
        if (repeatGroup_)
            fail(at, "text inside a repeated section cannot have a condition of its own");
        // The parsed expression is owned by st_.ownedExprs, so the condition's pointer outlives
        // this paragraph.
        st_.ownedExprs.push_back(parseExpression(lx));
        endOfDirective(lx);
        const Condition cond{st_.ownedExprs.back().get(), false};
        // The governor is computed before the condition is pushed. The entry records where the
        // conditional text's fragments begin.
        open_.push_back({at, cond, governor(cond, at), fragments_.size(), false});
        conditions_.push_back(cond);
        governors_.push_back(open_.back().governor);
    }

    void elseCondition(SourcePos at) {
        // hadElse rejects a second {else} in the same {if}.
        if (open_.empty() || open_.back().hadElse) fail(at, "{else} without an {if} before it");
        // The {if} part is governed and popped first, so the else part's governor is built under
        // the same enclosing conditions.
        closeCondition(at);
        OpenCondition& o = open_.back();
        const Condition negated{o.cond.expr, true};
        o.governor = governor(negated, at);
        o.before = fragments_.size();
        o.hadElse = true;
        conditions_.push_back(negated);
        governors_.push_back(o.governor);
    }

    // The text since the {if} or {else} is governed by its field.
    void closeCondition(SourcePos at) {
        OpenCondition& o = open_.back();
        CcsiFragment* first = firstAfter(o.before);
        // An {if} or {else} with nothing between it and its end or else fails.
        if (!first) fail(at, "the conditional text is empty");
        govern(o.governor, first, lastFragment_);
        conditions_.pop_back();
        governors_.pop_back();
    }

    void articleNumber(SourcePos at) {
        if (repeatGroup_) fail(at, "{number} cannot be used in a repeated section");
        // The 300th {number} is accepted. The next one fails.
        if (numbered_.size() == 300) fail(at, "a template numbers at most 300 articles");
        // Under the field that governs it, so that an article left out is not counted.
        FieldDecl* parent = governors_.empty() ? nullptr : governors_.back();
        FieldDecl& n = st_.generateField(FieldKind::Text, parent, false, at);
        // A computed text field of width 0, filled by the Numbering rule that build() adds.
        n.width = 0;
        n.computed = true;
        numbered_.push_back(&n);
        showField(n, false);
    }

    void numberInWords(bool amount, const Token& tok, SourcePos at) {
        FieldDecl* src = st_.findField(tok.text, tok.pos);
        // Only Number and Percentage fields can be spelled out.
        if (src->kind != FieldKind::Number && src->kind != FieldKind::Percentage)
            fail(tok.pos, std::string("{") + (amount ? "amount " : "words ") + src->token +
                              "} needs a number, and " + src->token + " is " + KindName(*src));
        checkShownHere(*src, tok.pos);
        src->read = true;
        // The text field is in the source's repeat group, so each repetition gets its own words.
        // It has width 40.
        FieldDecl& w = st_.generateField(FieldKind::Text, src->repeatGroup(), false, at);
        w.width = 40;
        w.computed = true;
        CompiledRule r;
        r.kind = amount ? CompiledRule::AmountWords : CompiledRule::NumberWords;
        r.pos = at;
        r.target = &w;
        r.source = src;
        st_.rules.push_back(std::move(r));
        showField(w, false);
    }

    void answer(const Token& word, SourcePos at) {
        FieldDecl* f = st_.findField(word.text, word.pos);
        // Check boxes, options and groups have no text and can only govern text.
        if (f->isControl())
            fail(word.pos, f->token + " is " + KindName(*f) + " and has no text to show; use {if " +
                               f->token + "} to make text depend on it");
        checkShownHere(*f, word.pos);
        // The first showing uses the field itself and links to its page when the field is asked.
        if (!f->shown) {
            showField(*f, f->asked);
            return;
        }
        // A field shows its answer in one place; a hidden copy shows it again.
        FieldDecl& copy = st_.generateField(f->kind, f->repeatGroup(), false, at);
        copy.width = f->width;
        copy.decimals = f->decimals;
        copy.justify = f->justify;
        copy.picklist = f->picklist;
        copy.computed = true;
        // The source is marked read so the Copy rule's input is counted as used. The copy never
        // links to a question page.
        f->read = true;
        CompiledRule r;
        r.kind = CompiledRule::Copy;
        r.pos = at;
        r.target = &copy;
        r.source = f;
        st_.rules.push_back(std::move(r));
        showField(copy, false);
    }

    void checkShownHere(const FieldDecl& f, SourcePos pos) {
        FieldDecl* g = f.repeatGroup();
        // Inside a repeat, only fields of that group can be shown. Outside any repeat, no field of
        // a repeat group can be shown.
        if (repeatGroup_ && g != repeatGroup_)
            fail(pos, f.token + " is not in the repeat group " + repeatGroup_->token +
                          ", so it cannot be shown in its repeated section");
        if (!repeatGroup_ && g)
            fail(pos, f.token + " is in the repeat group " + g->token +
                          "; show it inside \"repeat " + g->token + "\"");
    }

    // questionLink: the answer is highlighted in the preview and leads to its page.
    void showField(FieldDecl& f, bool questionLink) {
        auto* frag = addFragment<CcsiEntryFragment>(charStyle(currentStyle()));
        frag->questionLink = questionLink ? 1 : 0;
        f.shown = true;
        // Maps the field to its fragment, so later shows of the field can tell it already has one.
        st_.shownFragments[&f] = frag;
        lastIsConditional_ = !open_.empty();
    }

    CompilerState& st_;
    CcsiDocInfo& info_;
    std::map<std::string, CcsiParaStyle*> paraStyles_;
    std::map<CharKey, CcsiCharStyle*> charStyles_;
    // The conditions around the current text, outermost first, with governors_ holding the
    // matching governing fields.
    std::vector<Condition> conditions_;
    std::vector<FieldDecl*> governors_;
    std::vector<FieldDecl*> numbered_;
    // Every fragment of the body in creation order. Ranges are found by index into it.
    std::vector<CcsiFragment*> fragments_;
    CcsiFragment* lastFragment_ = nullptr;
    CcsiSection* section_ = nullptr;
    CcsiParagraph* paragraph_ = nullptr;
    FieldDecl* repeatGroup_ = nullptr;
    std::string font_;
    SourcePos pos_;
    // The paragraph being read.
    bool bold_ = false, italic_ = false, underline_ = false;
    std::string pending_;
    std::vector<OpenCondition> open_;
    bool lastIsConditional_ = false;
};

} // namespace

void BuildBody(CompilerState& state, CcsiDocInfo& info) {
    BodyBuilder(state, info).build();
}

// Unit 0 means whole points: the value is truncated to an integer. Any other unit is passed with
// the value to Measurement::fromFloat.
Measurement ToMeasurement(const Measure& m) {
    return m.unit == 0 ? Measurement::fromPoints(static_cast<std::int32_t>(m.value))
                       : Measurement::fromFloat(m.value, m.unit);
}

} // namespace lawcrate::authoring
