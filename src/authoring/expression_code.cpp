// Expressions of rules and conditions: their fields, their types and the
// logic machine code that computes them.
//
// Every field is read so that a missing answer gives a sound value: numbers
// and dates are read as "field + 0" (a missing one counts 0), yes/no fields
// as "field > 0" (a missing one counts no), so no operator ever meets two
// unanswered operands.

#include <algorithm>
#include <cstdio>
#include <functional>

#include "authoring/compiler_state.h"
#include "platform/encoding.h"

namespace lawcrate::authoring {

// --- ProgramText ---

void ProgramText::op(const std::string& name, std::size_t bytes) {
    // Lines are indented and end in a newline, and size_ grows by the byte count the caller gives,
    // not by the text's length. A bare opcode counts one byte, so size() always tells where the
    // next instruction will start, which is what gotoOffset targets are built from.
    text_ += "  " + name + "\n";
    size_ += bytes;
}

void ProgramText::pushW(std::uint16_t w) {
    // Counted as three bytes: the opcode's one plus the two of the 16-bit word.
    op("PUSHW " + std::to_string(w), 3);
}

void ProgramText::pushN(const std::string& decimal) {
    // The number goes in as its decimal text, and its size is the digits plus two. For example,
    // pushN("0") counts 3 bytes and pushN("1250") counts 6.
    op("PUSHN \"" + decimal + "\"", decimal.size() + 2);
}

void ProgramText::pushS(const std::string& utf8) {
    // The size counts the bytes after conversion, not the UTF-8 length of the argument.
    const std::string bytes = utf8ToCp1252(utf8);
    std::string quoted = "\"";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Escaping a quote or backslash keeps the quoted text readable for the assembler; it
        // changes only the text, never the counted size.
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            quoted += hex;
        } else {
            quoted += c;
        }
    }
    // The size is the converted length plus two, whatever the escapes. A plain "ab" counts 4.
    op("PUSHS " + quoted + "\"", bytes.size() + 2);
}

void ProgramText::pushF(const FieldDecl& f) {
    // The field is named by its token, and three bytes are counted as for PUSHW.
    op("PUSHF " + f.token, 3);
}

void ProgramText::gotoOffset(std::size_t offset) {
    // The offset is absolute, counted in the same bytes size() reports.
    op("GOTO " + std::to_string(offset), 3);
}

// --- Types ---

ValueType FieldValueType(const FieldDecl& f) {
    // Dates and percentages compute as numbers. Choice groups and repeat groups count as yes/no,
    // and any other kind counts as text.
    switch (f.kind) {
    case FieldKind::Date:
    case FieldKind::Number:
    case FieldKind::Percentage:
        return ValueType::Number;
    case FieldKind::CheckBox:
    case FieldKind::Choice:
    case FieldKind::ChoiceGroup:
    case FieldKind::RepeatGroup:
        return ValueType::Bool;
    default:
        return ValueType::Text;
    }
}

std::string KindName(const FieldDecl& f) {
    switch (f.kind) {
    case FieldKind::Date:
        return "a date";
    case FieldKind::Number:
        return "a number";
    case FieldKind::Percentage:
        return "a percentage";
    case FieldKind::CheckBox:
        return "a check box";
    case FieldKind::Choice:
        return "an option";
    case FieldKind::RepeatGroup:
        return "a repeat group";
    default:
        return "a text field";
    }
}

namespace {
// Only check boxes and options count here, even though FieldValueType also treats choice groups
// and repeat groups as yes/no.
bool isYesNoField(const FieldDecl* f) {
    return f->kind == FieldKind::CheckBox || f->kind == FieldKind::Choice;
}
} // namespace

FieldDecl* DirectControlField(const Expr& e) {
    if (e.kind != Expr::Field || !e.field || !isYesNoField(e.field)) return nullptr;
    // Any yes/no field above it, at whatever height, rules it out, because its truth would then
    // also hang on that ancestor.
    for (const FieldDecl* p = e.field->parent; p; p = p->parent)
        if (isYesNoField(p)) return nullptr;
    return e.field;
}

void CheckCondition(const std::vector<Condition>& terms, CompilerState& state) {
    for (const Condition& c : terms) {
        // No repeat group is in scope, so a term that reads a repeated field outside sum() is
        // refused.
        ExprScope scope{nullptr, "a condition"};
        // The const_cast is needed because checking writes the resolved field into the expression,
        // which the emitting code later relies on.
        if (CheckExpression(const_cast<Expr&>(*c.expr), state, scope) == ValueType::Bool) continue;
        if (c.expr->kind == Expr::Field)
            fail(c.expr->pos, c.expr->field->token + " is " + KindName(*c.expr->field) +
                                  "; a condition needs a check box, an option or a comparison");
        fail(c.expr->pos, "a condition must be yes or no");
    }
}

FieldDecl& ConditionField(const std::vector<Condition>& terms, CompilerState& state, bool front,
                          SourcePos pos) {
    // The check box has no parent, so it lies at the top level, before the author's fields when
    // front is set.
    FieldDecl& h = state.generateField(FieldKind::CheckBox, nullptr, front, pos);
    h.computed = true;
    // The rule keeps only pointers to the terms' expressions, so these must live as long as the
    // state. Its inputs stay empty until GenerateRuleCode emits its code.
    CompiledRule r;
    r.kind = CompiledRule::Conjunction;
    r.pos = pos;
    r.target = &h;
    for (const Condition& c : terms)
        r.terms.emplace_back(c.expr, c.negated);
    state.rules.push_back(std::move(r));
    return h;
}

namespace {

const char* typeName(ValueType t) {
    switch (t) {
    case ValueType::Bool:
        return "a yes/no value";
    case ValueType::Number:
        return "a number";
    default:
        return "a text";
    }
}

// Yes/no values count as numbers, since they are read as 0 or 1. A flag can therefore be added to
// a number or compared with one.
bool numeric(ValueType t) {
    return t == ValueType::Number || t == ValueType::Bool;
}

ValueType check(Expr& e, CompilerState& state, const ExprScope& scope, bool insideSum);

// The message joins the need and what was found, for example "not needs a yes/no value, not a
// text".
void needType(Expr& e, ValueType got, bool ok, const std::string& what) {
    if (!ok) fail(e.pos, what + ", not " + typeName(got));
}

ValueType checkCall(Expr& e, CompilerState& state, const ExprScope& scope) {
    // The message reads, for example, "upper() takes 1 argument".
    auto arity = [&](std::size_t n) {
        if (e.args.size() != n)
            fail(e.pos,
                 e.text + "() takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    };
    if (e.text == "words" || e.text == "amount") {
        arity(1);
        ValueType t = check(*e.args[0], state, scope, false);
        needType(*e.args[0], t, numeric(t), e.text + "() needs a number");
        return ValueType::Text;
    }
    if (e.text == "upper") {
        arity(1);
        ValueType t = check(*e.args[0], state, scope, false);
        needType(*e.args[0], t, t == ValueType::Text, "upper() needs a text");
        return ValueType::Text;
    }
    // sum() takes only a bare field, and never in per-instance scope. It is checked with insideSum
    // set, so that repeated fields and repeat groups pass the field check; the repeat group itself
    // is then refused below.
    if (e.text == "sum") {
        arity(1);
        Expr& a = *e.args[0];
        if (a.kind != Expr::Field) fail(a.pos, "sum() adds up the instances of one field");
        if (scope.group)
            fail(e.pos, "sum() cannot be used in a rule worked out for every instance");
        check(a, state, scope, true);
        if (!a.field->repeating())
            fail(a.pos,
                 a.field->token + " is not inside a repeat group, so it has nothing to add up");
        if (!numeric(FieldValueType(*a.field)) || a.field->kind == FieldKind::RepeatGroup)
            fail(a.pos, "sum() adds numbers and check boxes, and " + a.field->token + " is " +
                            KindName(*a.field));
        return ValueType::Number;
    }
    if (e.text == "call") {
        arity(1);
        Expr& a = *e.args[0];
        // Only digits are accepted, five at most, so stoul below cannot fail or overflow.
        if (a.kind != Expr::Number || a.text.find_first_not_of("0123456789") != std::string::npos ||
            a.text.size() > 5)
            fail(a.pos, "call() takes the number of an external method");
        const std::uint32_t n = static_cast<std::uint32_t>(std::stoul(a.text));
        // There is no break, so when several externals share a number, the last one declared is
        // used.
        for (auto& ext : state.src.externals)
            if (ext.number == n) e.external = &ext;
        if (!e.external) fail(a.pos, "no external method " + a.text + " is declared");
        return ValueType::Number;
    }
    fail(e.pos,
         "unknown function " + e.text + "(); the functions are words, amount, upper, sum and call");
}

ValueType check(Expr& e, CompilerState& state, const ExprScope& scope, bool insideSum) {
    switch (e.kind) {
    case Expr::Number:
        return ValueType::Number;
    case Expr::Text:
        return ValueType::Text;
    case Expr::Bool:
        return ValueType::Bool;
    case Expr::Field: {
        // Only author-declared fields are found, so an expression can never name a generated
        // field.
        FieldDecl* f = state.findField(e.text, e.pos);
        e.field = f;
        // This marks the field as read by some expression.
        f->read = true;
        if (f->kind == FieldKind::RepeatGroup && !insideSum)
            fail(e.pos, e.text + " is a repeat group; it has no value of its own");
        // In per-instance scope, any field outside that exact group is refused, top-level fields
        // included.
        if (scope.group) {
            if (f->repeatGroup() != scope.group)
                fail(e.pos,
                     scope.purpose + " for a field of the repeat group " + scope.group->token +
                         " is worked out for every instance and can only read fields of that "
                         "group; " +
                         f->token + " is not in it");
        } else if (f->repeating() && !insideSum) {
            fail(e.pos, f->token + " is inside the repeat group " + f->repeatGroup()->token +
                            "; use sum(" + f->token + ") or compute a field inside the group");
        }
        return FieldValueType(*f);
    }
    case Expr::Not: {
        ValueType t = check(*e.args[0], state, scope, false);
        needType(*e.args[0], t, t == ValueType::Bool, "not needs a yes/no value");
        return ValueType::Bool;
    }
    case Expr::Negate: {
        ValueType t = check(*e.args[0], state, scope, false);
        needType(*e.args[0], t, numeric(t), "a minus sign needs a number");
        return ValueType::Number;
    }
    case Expr::Call:
        return checkCall(e, state, scope);
    case Expr::Binary:
        break;
    }
    // Both operands are checked, left then right, before the operator is looked at.
    const ValueType l = check(*e.args[0], state, scope, false);
    const ValueType r = check(*e.args[1], state, scope, false);
    const std::string& op = e.text;
    if (op == "and" || op == "or") {
        needType(*e.args[0], l, l == ValueType::Bool, op + " joins yes/no values");
        needType(*e.args[1], r, r == ValueType::Bool, op + " joins yes/no values");
        return ValueType::Bool;
    }
    // The list must be a single quoted literal such as "a,b,c", not a field or another expression.
    if (op == "in") {
        needType(*e.args[0], l, l == ValueType::Text, "in looks for a text");
        if (e.args[1]->kind != Expr::Text)
            fail(e.args[1]->pos, "in needs a list of texts in quotes, such as \"a,b,c\"");
        return ValueType::Bool;
    }
    // Either both sides are text or neither is, so comparing a number with a yes/no value, as in 1
    // = flag, is allowed.
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
        const bool ok = (l == ValueType::Text) == (r == ValueType::Text);
        if (!ok) fail(e.pos, std::string("cannot compare ") + typeName(l) + " with " + typeName(r));
        return ValueType::Bool;
    }
    // Two texts joined by + give text. Every other operator, and + on mixed types, needs numbers
    // or yes/no values on both sides.
    if (op == "+" && l == ValueType::Text && r == ValueType::Text) return ValueType::Text;
    needType(*e.args[0], l, numeric(l), "\"" + op + "\" needs numbers");
    needType(*e.args[1], r, numeric(r), "\"" + op + "\" needs numbers");
    return ValueType::Number;
}

} // namespace

ValueType CheckExpression(Expr& e, CompilerState& state, const ExprScope& scope) {
    return check(e, state, scope, false);
}

// The net effect is one value on the stack. For an option B under a check box A, the code pushes B
// > 0, then A > 0, then AND, giving 1 only when both have answers above 0.
void EmitTruth(const FieldDecl& f, ProgramText& out) {
    out.pushF(f);
    out.pushN("0");
    out.op("GT");
    // Up to the repeat group: what lies above it has answers at instance 0
    // only, and the instance rules read every field at their own instance.
    for (const FieldDecl* p = f.parent; p && p->kind != FieldKind::RepeatGroup; p = p->parent) {
        if (!isYesNoField(p)) continue;
        out.pushF(*p);
        out.pushN("0");
        out.op("GT");
        out.op("AND");
    }
}

void EmitExpression(const Expr& e, ProgramText& out, FieldSet& inputs) {
    switch (e.kind) {
    case Expr::Number:
        out.pushN(e.text);
        return;
    case Expr::Text:
        out.pushS(e.text);
        return;
    case Expr::Bool:
        out.pushW(e.text == "yes" ? 1 : 0);
        return;
    case Expr::Field: {
        // The yes/no ancestors up to the repeat group become inputs whatever the field's type, so
        // the rules that compute them run first.
        inputs.insert(e.field);
        for (FieldDecl* p = e.field->parent; p && p->kind != FieldKind::RepeatGroup; p = p->parent)
            if (isYesNoField(p)) inputs.insert(p);
        switch (FieldValueType(*e.field)) {
        case ValueType::Bool:
            EmitTruth(*e.field, out);
            return;
        case ValueType::Number:
            out.pushF(*e.field);
            out.pushN("0");
            out.op("ADD");
            return;
        case ValueType::Text:
            out.pushF(*e.field);
            return;
        }
        return;
    }
    case Expr::Not:
        // Logical not is computed as "value = 0".
        EmitExpression(*e.args[0], out, inputs);
        out.pushW(0);
        out.op("EQ");
        return;
    case Expr::Negate:
        // A minus sign is computed as 0 minus the value.
        out.pushN("0");
        EmitExpression(*e.args[0], out, inputs);
        out.op("SUB");
        return;
    case Expr::Call: {
        if (e.text == "sum") {
            // Only the repeated field becomes an input; its ancestors do not.
            inputs.insert(e.args[0]->field);
            out.pushF(*e.args[0]->field);
            out.op("SUMFIELD");
            return;
        }
        if (e.text == "call") {
            const auto number = static_cast<std::uint16_t>(std::stoul(e.args[0]->text));
            // The method works from its argument fields: the rule reads them.
            for (FieldDecl* f : e.external->argumentFields)
                inputs.insert(f);
            out.pushW(number);
            out.op("CALLEXT");
            return;
        }
        // The remaining functions are words, amount and upper: the argument is computed first,
        // then its opcode is applied.
        EmitExpression(*e.args[0], out, inputs);
        out.op(e.text == "words" ? "WORDS" : e.text == "amount" ? "AMOUNT" : "UCASE");
        return;
    }
    case Expr::Binary:
        break;
    }
    // The left operand is pushed before the right. For in, the text comes first and then the
    // quoted list.
    EmitExpression(*e.args[0], out, inputs);
    EmitExpression(*e.args[1], out, inputs);
    static const std::map<std::string, std::string> ops = {
        {"and", "AND"}, {"or", "OR"}, {"in", "INLIST"}, {"=", "EQ"},  {"<>", "NE"},
        {"<", "LT"},    {">", "GT"},  {"<=", "LE"},     {">=", "GE"}, {"+", "ADD"},
        {"-", "SUB"},   {"*", "MUL"}, {"/", "DIV"}};
    out.op(ops.at(e.text));
}

// --- Rules ---

namespace {

// Worst-case bytes of the value stack while e is computed.
std::size_t stackBytes(const Expr& e) {
    // A value on the stack is counted as 11 bytes, and a text literal as its length plus 3. For
    // the sum of two numbers, each number counts max(11, 0) + 16 = 27. The second one is computed
    // with the first's 11 bytes below it, giving 38, and the total is max(11, 38) + 16 = 54.
    std::size_t own = e.kind == Expr::Text ? e.text.size() + 3 : 11;
    std::size_t deepest = 0, below = 0;
    for (const auto& a : e.args) {
        deepest = std::max(deepest, below + stackBytes(*a));
        below += 11 + (a->kind == Expr::Text ? a->text.size() : 0);
    }
    return std::max(own, deepest) + 16;
}

void emitRuleBody(CompiledRule& r, ProgramText& out) {
    switch (r.kind) {
    case CompiledRule::Expression:
        EmitExpression(*r.expr, out, r.inputs);
        break;
    case CompiledRule::Conjunction:
        // Every term after the first is ANDed with what came before, so n terms give n − 1 ANDs. A
        // negated term is flipped with "= 0" before its AND.
        for (std::size_t i = 0; i < r.terms.size(); ++i) {
            EmitExpression(*r.terms[i].first, out, r.inputs);
            if (r.terms[i].second) {
                out.pushW(0);
                out.op("EQ");
            }
            if (i > 0) out.op("AND");
        }
        break;
    case CompiledRule::Copy:
        // Only numbers get the "+ 0" that turns a missing answer into 0; text and yes/no values
        // are copied as read.
        r.inputs.insert(r.source);
        out.pushF(*r.source);
        if (FieldValueType(*r.source) == ValueType::Number) {
            out.pushN("0");
            out.op("ADD");
        }
        break;
    case CompiledRule::AmountWords:
    case CompiledRule::NumberWords:
        // The "+ 0" makes a missing source read as zero before it is turned into words.
        r.inputs.insert(r.source);
        out.pushF(*r.source);
        out.pushN("0");
        out.op("ADD");
        out.op(r.kind == CompiledRule::AmountWords ? "AMOUNT" : "WORDS");
        break;
    case CompiledRule::Numbering:
        break;
    }
}

void emitRule(CompiledRule& r, std::uint16_t numberingStyle) {
    ProgramText out;
    if (r.kind == CompiledRule::Numbering) {
        // NUMBER takes the fields in pop order, so the first goes on last.
        for (auto it = r.numbered.rbegin(); it != r.numbered.rend(); ++it) {
            out.pushF(**it);
            r.outputs.push_back(*it);
            for (FieldDecl* p = (*it)->parent; p; p = p->parent)
                r.inputs.insert(p);
        }
        out.pushW(static_cast<std::uint16_t>(r.numbered.size()));
        out.pushW(numberingStyle);
        out.op("NUMBER");
        out.op("END");
        r.code = out.text();
        return;
    }
    FieldDecl* group = r.target->repeatGroup();
    if (group) {
        // Once per instance of the group: FOREACH reruns the program with
        // every field read and written at that instance. Both ways out of
        // its four-byte skip continue at the same place.
        out.pushF(*group);
        out.op("FOREACH");
        // At this point the size is 4: PUSHF counts 3 and FOREACH 1. The jump goes to 8, just past
        // the GOTO (bytes 4 to 6) and the NOP (byte 7), where the rule body begins.
        out.gotoOffset(out.size() + 4);
        out.op("NOP");
        // The group becomes an input so that any rule computing it runs first.
        r.inputs.insert(group);
    }
    emitRuleBody(r, out);
    out.pushF(*r.target);
    out.op("SET");
    out.op("END");
    r.outputs = {r.target};
    // This catches only a rule that reads its own target directly. Loops through other rules are
    // caught by the ordering below.
    if (r.inputs.count(r.target)) fail(r.pos, r.target->token + " cannot be computed from itself");
    r.code = out.text();
}

} // namespace

void GenerateRuleCode(CompilerState& state) {
    // The error points at index 5000, which is the 5001st rule.
    if (state.rules.size() > 5000) fail(state.rules[5000].pos, "a template has at most 5000 rules");
    for (auto& r : state.rules) {
        // Only expression rules are measured against the 900-byte stack limit.
        if (r.kind == CompiledRule::Expression && stackBytes(*r.expr) > 900)
            fail(r.pos,
                 "this expression is too long for the logic machine; split it into several rules");
        // Emitting fills in each rule's inputs and outputs, which the ordering below depends on.
        emitRule(r, state.src.numberingStyle);
    }
    // Producers run before the rules that read what they compute.
    std::map<FieldDecl*, std::size_t> producer;
    for (std::size_t i = 0; i < state.rules.size(); ++i)
        for (FieldDecl* out : state.rules[i].outputs) {
            // Each field may have at most one producer. Fields no rule computes, such as answers
            // the user gives, never enter the map.
            auto [it, fresh] = producer.emplace(out, i);
            if (!fresh)
                fail(state.rules[i].pos, out->token + " is already computed by another rule");
        }
    // Each rule is marked 0 when unseen, 1 while its producers are being visited, and 2 once it
    // has been placed. Meeting a 1 again means a loop.
    std::vector<int> mark(state.rules.size(), 0);
    std::vector<CompiledRule> ordered;
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        if (mark[i] == 2) return;
        if (mark[i] == 1)
            fail(state.rules[i].pos, "this rule depends on its own result through other rules");
        mark[i] = 1;
        for (FieldDecl* in : state.rules[i].inputs) {
            auto it = producer.find(in);
            if (it != producer.end()) visit(it->second);
        }
        mark[i] = 2;
        // Placing a rule only after its producers keeps the rules' own order wherever nothing
        // forces another. A moved-out rule is marked 2, so it is never read again.
        ordered.push_back(std::move(state.rules[i]));
    };
    for (std::size_t i = 0; i < state.rules.size(); ++i)
        visit(i);
    state.rules = std::move(ordered);
}

} // namespace lawcrate::authoring
