#pragma once
// What the compiler's steps share while one source is compiled: the
// source, the fields by token, the rules (the author's and the ones the
// compiler adds), and the lookups into styles, pick lists and the dictionary.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "authoring/template_compiler.h"
#include "authoring/template_source.h"

namespace lawcrate {
class CcsiDocInfo;
class CcsiCharStyle;
class CcsiEntryFragment;
class CcsiFragment;
class Measurement;
} // namespace lawcrate

namespace lawcrate::authoring {

enum class ValueType { Bool, Number, Text };

// Sets of fields in declaration order, so that the output never depends on
// where fields happen to lie in memory.
struct ByDeclaration {
    bool operator()(const FieldDecl* a, const FieldDecl* b) const { return a->index < b->index; }
};
using FieldSet = std::set<FieldDecl*, ByDeclaration>;

// Program text for the assembler, with the size in bytes of what it holds,
// so that jumps can be placed.
class ProgramText {
  public:
    void op(const std::string& name, std::size_t bytes = 1);
    void pushW(std::uint16_t w);
    void pushN(const std::string& decimal);
    void pushS(const std::string& utf8);
    void pushF(const FieldDecl& f);
    void gotoOffset(std::size_t offset);
    std::size_t size() const { return size_; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t size_ = 0;
};

struct CompiledRule {
    enum Kind { Expression, Conjunction, Copy, AmountWords, NumberWords, Numbering };
    Kind kind = Expression;
    SourcePos pos;
    FieldDecl* target = nullptr;
    const Expr* expr = nullptr;                      // Expression
    std::vector<std::pair<const Expr*, bool>> terms; // Conjunction: condition, negated
    FieldDecl* source = nullptr;                     // Copy, AmountWords, NumberWords
    std::vector<FieldDecl*> numbered;                // Numbering, in document order
    FieldSet inputs;
    std::vector<FieldDecl*> outputs;
    std::string code;
};

struct CompilerState {
    CompilerState(TemplateSource& s, const CompileOptions& o) : src(s), options(o) {}

    TemplateSource& src;
    const CompileOptions& options;
    std::map<std::string, FieldDecl*> fieldsByToken;
    std::vector<CompiledRule> rules;
    std::vector<FieldDecl*> frontFields;    // generated fields that govern text
    std::vector<FieldDecl*> trailingFields; // other generated top-level fields
    std::map<std::string, std::uint16_t> picklistKeys;
    std::map<std::string, const FontDecl*> fonts;
    std::map<std::string, const ParagraphDecl*> paragraphs;
    std::map<std::string, std::uint16_t> dictionaryWords; // lower case -> entry
    std::vector<ExprPtr> ownedExprs;                      // conditions written inside body text
    std::map<FieldDecl*, CcsiEntryFragment*> shownFragments;
    std::map<FieldDecl*, std::pair<CcsiFragment*, CcsiFragment*>> ranges;
    int generated = 0;
    int fillers = 0;

    // A field the author declared; the compiler's own fields cannot be named.
    FieldDecl* findField(const std::string& token, SourcePos pos) const;
    // A field the compiler adds; parent null puts it at the top level, in
    // front of the author's fields when front is set.
    FieldDecl& generateField(FieldKind kind, FieldDecl* parent, bool front, SourcePos pos);
    FieldDecl& fillerField(FieldDecl* parent);
    std::uint16_t dictionaryEntry(const std::string& term, SourcePos pos) const;
};

// Expressions: resolving their fields, their type, and their code.
struct ExprScope {
    FieldDecl* group = nullptr; // worked out per instance of this repeat group
    std::string purpose;        // for messages: "a condition", "a rule"
};
ValueType CheckExpression(Expr& e, CompilerState& state, const ExprScope& scope);
// Emits code leaving the value on the stack; adds the fields read to inputs.
void EmitExpression(const Expr& e, ProgramText& out, FieldSet& inputs);
// A yes/no field as a word 0 or 1, even when it has no answer: on only when
// the check boxes and options it stands under are on too.
void EmitTruth(const FieldDecl& f, ProgramText& out);
ValueType FieldValueType(const FieldDecl& f);
std::string KindName(const FieldDecl& f);
// A bare check box or option, under no other, that can govern text or a
// page itself; null otherwise.
FieldDecl* DirectControlField(const Expr& e);

// A condition: the conditions it stands under and its own, each possibly
// negated, all of which must hold.
struct Condition {
    const Expr* expr;
    bool negated;
};
// Checks that every term is a yes/no value that reads no repeated field.
void CheckCondition(const std::vector<Condition>& terms, CompilerState& state);
// A hidden check box computed by a rule to be on exactly when every term
// holds.
FieldDecl& ConditionField(const std::vector<Condition>& terms, CompilerState& state, bool front,
                          SourcePos pos);

// The rules' programs and their order.
void GenerateRuleCode(CompilerState& state);

// Builds the body tree into info from the source's body part.
void BuildBody(CompilerState& state, CcsiDocInfo& info);
Measurement ToMeasurement(const Measure& m);

} // namespace lawcrate::authoring
