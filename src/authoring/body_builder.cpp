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

namespace lawcrate::authoring {

namespace {

struct CharKey {
    std::string font;
    bool bold = false, italic = false, underline = false;
    std::uint32_t link = 0;
    auto operator<=>(const CharKey&) const = default;
};

// One condition of the conditions around a piece of text.
struct Condition {
    const Expr* expr;
    bool negated;
};

class BodyBuilder {
  public:
    BodyBuilder(CompilerState& state, CcsiDocInfo& info) : st_(state), info_(info) {}

    void build() {
        for (const auto& p : st_.src.paragraphs) {
            auto* style = static_cast<CcsiParaStyle*>(
                info_.paraStylePool.AppendChild(std::make_unique<CcsiParaStyle>()));
            const FontDecl* font = st_.fonts.at(p.font);
            fillFont(style->defaultCharStyle, *font, false, false, false, 0);
            style->alignment = p.alignment;
            style->leftIndent = ToMeasurement(p.leftIndent);
            style->rightIndent = ToMeasurement(p.rightIndent);
            style->indentMode = p.indentMode;
            style->indentAmount = ToMeasurement(p.indentAmount);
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
        if (!numbered_.empty()) {
            CompiledRule r;
            r.kind = CompiledRule::Numbering;
            r.pos = st_.src.bodyPos;
            r.numbered = numbered_;
            st_.rules.push_back(std::move(r));
        }
    }

  private:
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
    FieldDecl* governor(const Condition& c, SourcePos pos) {
        ExprScope scope{nullptr, "a condition"};
        ValueType t = CheckExpression(const_cast<Expr&>(*c.expr), st_, scope);
        if (t != ValueType::Bool) {
            if (c.expr->kind == Expr::Field)
                fail(c.expr->pos, c.expr->field->token + " is " + KindName(*c.expr->field) +
                                      "; a condition needs a check box, an option or a comparison");
            fail(c.expr->pos, "a condition must be yes or no");
        }
        FieldDecl* direct = DirectControlField(*c.expr);
        if (conditions_.empty() && !c.negated && direct && !direct->governs) {
            direct->governs = true;
            return direct;
        }
        FieldDecl& h = st_.generateField(FieldKind::CheckBox, nullptr, true, pos);
        h.governs = true;
        h.governDepth = static_cast<int>(conditions_.size()) + 1;
        CompiledRule r;
        r.kind = CompiledRule::Conjunction;
        r.pos = pos;
        r.target = &h;
        for (const auto& outer : conditions_)
            r.terms.emplace_back(outer.expr, outer.negated);
        r.terms.emplace_back(c.expr, c.negated);
        st_.rules.push_back(std::move(r));
        h.computed = true;
        return &h;
    }

    void govern(FieldDecl* f, CcsiFragment* first, CcsiFragment* last) {
        st_.ranges[f] = {first, last};
        f->governs = true;
    }

    void ifBlock(const BodyItem& item) {
        if (repeatGroup_)
            fail(item.pos, "text inside a repeated section cannot have a condition of its own");
        runBlock(item.items, {item.condition.get(), false}, item.pos);
        if (!item.elseItems.empty())
            runBlock(item.elseItems, {item.condition.get(), true}, item.elsePos);
    }

    void runBlock(const std::vector<BodyItem>& list, Condition c, SourcePos pos) {
        FieldDecl* g = governor(c, pos);
        governors_.push_back(g);
        conditions_.push_back(c);
        const std::size_t before = fragments_.size();
        items(list);
        conditions_.pop_back();
        governors_.pop_back();
        CcsiFragment* first = firstAfter(before);
        if (!first) fail(pos, "nothing is written under this condition");
        govern(g, first, lastFragment_);
    }

    void repeatBlock(const BodyItem& item) {
        if (!conditions_.empty())
            fail(item.pos,
                 "a repeated section cannot stand inside an if; put the repeat group under "
                 "the condition's field in the fields part instead");
        FieldDecl* g = st_.findField(item.group, item.pos);
        if (g->kind != FieldKind::RepeatGroup)
            fail(item.pos, item.group + " is not a repeat group");
        if (g->governs) fail(item.pos, "the repeat group " + item.group + " is written out twice");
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
        return count < fragments_.size() ? fragments_[count] : nullptr;
    }

    template <class T> T* addFragment(CcsiCharStyle* style) {
        auto* f = static_cast<T*>(paragraph_->AppendChild(std::make_unique<T>()));
        f->SetStyle(style);
        fragments_.push_back(f);
        lastFragment_ = f;
        if (fragments_.size() > 60000) fail(pos_, "the body is too long for a template");
        return f;
    }

    void paragraph(const BodyItem& item) {
        auto style = paraStyles_.find(item.style);
        if (style == paraStyles_.end())
            fail(item.pos, "no paragraph style is called " + item.style);
        if (!section_)
            section_ =
                static_cast<CcsiSection*>(info_.body.AppendChild(std::make_unique<CcsiSection>()));
        paragraph_ =
            static_cast<CcsiParagraph*>(section_->AppendChild(std::make_unique<CcsiParagraph>()));
        paragraph_->SetStyle(style->second);
        font_ = st_.src.paragraphs.empty() ? "" : paragraphDecl(item.style)->font;
        pos_ = item.pos;
        inline_(item.text);
    }

    const ParagraphDecl* paragraphDecl(const std::string& name) const {
        return st_.paragraphs.at(name);
    }

    // The text of one paragraph.
    void inline_(const PositionedText& t) {
        const std::string& s = t.text;
        bool bold = false, italic = false, underline = false;
        std::string pending;
        SourcePos pendingPos = t.at(0);
        struct Open {
            SourcePos pos;
            Condition cond;
            FieldDecl* governor;
            std::size_t before;
            bool hadElse;
        };
        std::vector<Open> open;
        bool lastIsConditional = false;
        std::size_t fragmentsAtStart = fragments_.size();

        auto flush = [&](std::uint32_t link = 0) {
            if (pending.empty()) return;
            auto* f =
                addFragment<CcsiTextFragment>(charStyle({font_, bold, italic, underline, link}));
            f->text = utf8ToCp1252(pending);
            pending.clear();
            lastIsConditional = !open.empty();
        };
        auto closeRange = [&](Open& o, SourcePos pos) {
            CcsiFragment* first = firstAfter(o.before);
            if (!first) fail(pos, "the conditional text is empty");
            govern(o.governor, first, lastFragment_);
        };
        std::size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == '{' && i + 1 < s.size() && s[i + 1] == '{') {
                pending += '{';
                i += 2;
                continue;
            }
            if (c == '<') {
                static const std::pair<const char*, int> tags[] = {
                    {"<b>", 1}, {"</b>", -1}, {"<i>", 2}, {"</i>", -2}, {"<u>", 3}, {"</u>", -3}};
                bool matched = false;
                for (auto [tag, which] : tags) {
                    const std::size_t n = std::strlen(tag);
                    if (s.compare(i, n, tag) != 0) continue;
                    flush();
                    bool& flag = std::abs(which) == 1   ? bold
                                 : std::abs(which) == 2 ? italic
                                                        : underline;
                    flag = which > 0;
                    i += n;
                    matched = true;
                    break;
                }
                if (matched) continue;
            }
            if (s.compare(i, 3, "[L]") == 0) {
                flush();
                const std::size_t end = s.find("[/L]", i + 3);
                if (end == std::string::npos)
                    fail(t.at(i), "this dictionary link has no closing [/L]");
                const std::string term = s.substr(i + 3, end - i - 3);
                pending = term;
                flush(st_.dictionaryEntry(term, t.at(i + 3)));
                i = end + 4;
                continue;
            }
            if (c != '{') {
                if (pending.empty()) pendingPos = t.at(i);
                pending += c;
                ++i;
                continue;
            }
            const std::size_t close = s.find('}', i);
            if (close == std::string::npos) fail(t.at(i), "this { has no closing }");
            PositionedText inner = t.slice(i + 1, close);
            const SourcePos at = t.at(i);
            i = close + 1;
            flush();
            Lexer lx(inner);
            Token word = lx.next();
            if (word.kind == Token::Word && word.text == "tab") {
                auto* f =
                    addFragment<CcsiTabFragment>(charStyle({font_, bold, italic, underline, 0}));
                f->tabCount = 1;
                lastIsConditional = !open.empty();
            } else if (word.kind == Token::Word && word.text == "if") {
                if (repeatGroup_)
                    fail(at, "text inside a repeated section cannot have a condition of its own");
                Condition cond{nullptr, false};
                st_.ownedExprs.push_back(parseExpression(lx));
                cond.expr = st_.ownedExprs.back().get();
                if (!lx.atEnd()) fail(lx.pos(), "unexpected " + describe(lx.peek()));
                open.push_back({at, cond, governor(cond, at), fragments_.size(), false});
                conditions_.push_back(cond);
                governors_.push_back(open.back().governor);
            } else if (word.kind == Token::Word && word.text == "else") {
                if (open.empty() || open.back().hadElse)
                    fail(at, "{else} without an {if} before it");
                closeRange(open.back(), at);
                conditions_.pop_back();
                governors_.pop_back();
                Condition neg{open.back().cond.expr, true};
                open.back().governor = governor(neg, at);
                open.back().before = fragments_.size();
                open.back().hadElse = true;
                conditions_.push_back(neg);
                governors_.push_back(open.back().governor);
            } else if (word.kind == Token::Word && word.text == "end") {
                if (open.empty()) fail(at, "{end} without an {if} before it");
                closeRange(open.back(), at);
                conditions_.pop_back();
                governors_.pop_back();
                open.pop_back();
            } else if (word.kind == Token::Word && word.text == "number") {
                if (repeatGroup_) fail(at, "{number} cannot be used in a repeated section");
                if (numbered_.size() == 300) fail(at, "a template numbers at most 300 articles");
                FieldDecl* parent = governors_.empty() ? nullptr : governors_.back();
                FieldDecl& n = st_.generateField(FieldKind::Text, parent, false, at);
                n.width = 0;
                n.computed = true;
                numbered_.push_back(&n);
                showField(n, at, bold, italic, underline, false);
                lastIsConditional = !open.empty();
            } else if (word.kind == Token::Word &&
                       (word.text == "amount" || word.text == "words")) {
                Token tok = lx.next();
                if (!lx.atEnd()) fail(lx.pos(), "unexpected " + describe(lx.peek()));
                FieldDecl* src = st_.findField(tok.text, tok.pos);
                if (src->kind != FieldKind::Number && src->kind != FieldKind::Percentage)
                    fail(tok.pos, "{" + word.text + " " + src->token + "} needs a number, and " +
                                      src->token + " is " + KindName(*src));
                checkShownHere(*src, tok.pos);
                src->read = true;
                FieldDecl& w = st_.generateField(FieldKind::Text, src->repeatGroup(), false, at);
                w.width = 40;
                w.computed = true;
                CompiledRule r;
                r.kind =
                    word.text == "amount" ? CompiledRule::AmountWords : CompiledRule::NumberWords;
                r.pos = at;
                r.target = &w;
                r.source = src;
                st_.rules.push_back(std::move(r));
                showField(w, at, bold, italic, underline, false);
                lastIsConditional = !open.empty();
            } else if (word.kind == Token::Word || word.kind == Token::Number) {
                if (!lx.atEnd()) fail(lx.pos(), "unexpected " + describe(lx.peek()));
                FieldDecl* f = st_.findField(word.text, word.pos);
                if (f->isControl())
                    fail(word.pos, f->token + " is " + KindName(*f) +
                                       " and has no text to show; use {if " + f->token +
                                       "} to make text depend on it");
                checkShownHere(*f, word.pos);
                if (!f->shown) {
                    showField(*f, at, bold, italic, underline, f->asked);
                } else {
                    // A field shows its answer in one place; a hidden copy shows it again.
                    FieldDecl& copy = st_.generateField(f->kind, f->repeatGroup(), false, at);
                    copy.width = f->width;
                    copy.decimals = f->decimals;
                    copy.justify = f->justify;
                    copy.picklist = f->picklist;
                    copy.computed = true;
                    f->read = true;
                    CompiledRule r;
                    r.kind = CompiledRule::Copy;
                    r.pos = at;
                    r.target = &copy;
                    r.source = f;
                    st_.rules.push_back(std::move(r));
                    showField(copy, at, bold, italic, underline, false);
                }
                lastIsConditional = !open.empty();
            } else {
                fail(at, "unknown {" + inner.text +
                             "}; write {TOKN}, {amount TOKN}, {words TOKN}, "
                             "{number}, {tab}, {if ...}, {else} or {end}");
            }
        }
        flush();
        if (!open.empty()) fail(open.back().pos, "this {if} has no {end}");
        // The paragraph mark belongs to the last fragment: keep it out of
        // inline conditions so the paragraph always ends.
        if (fragments_.size() == fragmentsAtStart || lastIsConditional) {
            auto* f = addFragment<CcsiTextFragment>(charStyle({font_, false, false, false, 0}));
            (void)f;
        }
    }

    void checkShownHere(const FieldDecl& f, SourcePos pos) {
        FieldDecl* g = f.repeatGroup();
        if (repeatGroup_ && g != repeatGroup_)
            fail(pos, f.token + " is not in the repeat group " + repeatGroup_->token +
                          ", so it cannot be shown in its repeated section");
        if (!repeatGroup_ && g)
            fail(pos, f.token + " is in the repeat group " + g->token +
                          "; show it inside \"repeat " + g->token + "\"");
    }

    void showField(FieldDecl& f, SourcePos, bool bold, bool italic, bool underline, bool link) {
        auto* frag = addFragment<CcsiEntryFragment>(charStyle({font_, bold, italic, underline, 0}));
        frag->questionLink = link ? 1 : 0;
        f.shown = true;
        st_.shownFragments[&f] = frag;
    }

    CompilerState& st_;
    CcsiDocInfo& info_;
    std::map<std::string, CcsiParaStyle*> paraStyles_;
    std::map<CharKey, CcsiCharStyle*> charStyles_;
    std::vector<Condition> conditions_;
    std::vector<FieldDecl*> governors_;
    std::vector<FieldDecl*> numbered_;
    std::vector<CcsiFragment*> fragments_;
    CcsiFragment* lastFragment_ = nullptr;
    CcsiSection* section_ = nullptr;
    CcsiParagraph* paragraph_ = nullptr;
    FieldDecl* repeatGroup_ = nullptr;
    std::string font_;
    SourcePos pos_;
};

} // namespace

void BuildBody(CompilerState& state, CcsiDocInfo& info) {
    BodyBuilder(state, info).build();
}

CMeasurement ToMeasurement(const Measure& m) {
    return m.unit == 0 ? CMeasurement::fromPoints(static_cast<std::int32_t>(m.value))
                       : CMeasurement::fromFloat(m.value, m.unit);
}

} // namespace lawcrate::authoring
