#pragma once
// What a template source says, as read by the parser and before the compiler
// turns it into the template's own object trees.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/source_text.h"
#include "template/fields.h"

namespace lawcrate::authoring {

struct FieldDecl;
struct ExternalDecl;

// An expression of a rule or a condition.
struct Expr {
    enum Kind { Number, Text, Bool, Field, Not, Negate, Binary, Call };
    Kind kind = Number;
    SourcePos pos;
    std::string text;                 // number text, text, operator, function name, field token
    FieldDecl* field = nullptr;       // Field, resolved by the compiler
    ExternalDecl* external = nullptr; // Call of an external method, resolved by the compiler
    std::vector<std::unique_ptr<Expr>> args;
};
using ExprPtr = std::unique_ptr<Expr>;

ExprPtr parseExpression(Lexer& lexer);

struct FieldDecl {
    SourcePos pos;
    int index = 0;     // order of declaration, for a stable order of sets of fields
    std::string token; // UTF-8 as written; four ASCII characters
    FieldKind kind = FieldKind::Text;
    bool option = false; // a choice of a ring
    bool generated = false;
    std::string label;
    std::optional<int> width;
    int decimals = 0;
    std::string defaultText;
    std::uint16_t defaultWord = 0;
    std::uint16_t help = 0;
    SourcePos helpPos;
    std::string picklist;
    SourcePos picklistPos;
    bool listOnly = false, multiline = false, money = false, hidden = false;
    int justify = 0;
    std::int32_t profile = -1;
    std::uint16_t addressProperty = 0;
    std::uint16_t addressRole = 0; // CcsiField::WriterAddress or RecipientAddress
    int choiceRing = -1;
    int addressRing = -1;
    FieldDecl* parent = nullptr;
    std::vector<FieldDecl*> children;

    // Worked out by the compiler.
    bool asked = false;
    bool computed = false;
    bool shown = false;
    bool read = false;
    bool governs = false;
    int governDepth = 0;
    std::uint16_t number = 0;
    CcsiField* built = nullptr;

    bool isControl() const { return isControlKind(kind); }
    bool repeating() const;
    FieldDecl* repeatGroup() const; // nearest enclosing repeat group
};

struct FontDecl {
    SourcePos pos;
    std::string name, face;
    int size = 12;
    bool bold = false, italic = false, underline = false, strike = false;
};

struct Measure {
    float value = 0;
    std::uint32_t unit = 0; // 0 points, 1 picas, 2 inches
};

struct ParagraphDecl {
    SourcePos pos;
    std::string name, font;
    SourcePos fontPos;
    std::uint32_t alignment = 0;
    Measure leftIndent, rightIndent, indentAmount;
    std::uint32_t indentMode = 0;
    std::vector<Measure> tabs;
    bool pageBreakBefore = false, keepWithNext = false, restartPageNumbers = false,
         letterhead = false;
};

struct PickListDecl {
    SourcePos pos;
    std::string name;
    std::vector<std::string> entries;
};

struct RuleDecl {
    SourcePos pos;
    std::string target;
    FieldDecl* targetField = nullptr;
    ExprPtr expr;
};

struct ExternalDecl {
    SourcePos pos;
    std::uint32_t number = 0;
    std::string name;
    std::vector<std::pair<std::string, SourcePos>> arguments;
    std::vector<FieldDecl*> argumentFields; // resolved by the compiler
};

struct PageDecl {
    SourcePos pos;
    std::string code;
    std::vector<std::pair<std::string, SourcePos>> ask;
    ExprPtr when;
    std::string question;
    PositionedText questionText;
    std::optional<std::string> layout;
    std::vector<PositionedText> hints;
    std::array<std::uint32_t, 4> guide{};
    std::uint32_t expert = 0;
};

struct SeriesDecl;

// One entry of the pages part: a page, or a series of pages.
struct ScreenDecl {
    std::unique_ptr<PageDecl> page;
    std::unique_ptr<SeriesDecl> series;
};

struct SeriesDecl {
    SourcePos pos;
    std::string group;
    ExprPtr when;
    std::vector<std::unique_ptr<PageDecl>> pages;
};

struct BodyItem {
    enum Kind { Paragraph, If, Repeat };
    Kind kind = Paragraph;
    SourcePos pos;
    std::string style;               // Paragraph
    PositionedText text;             // Paragraph
    ExprPtr condition;               // If
    std::string group;               // Repeat
    std::vector<BodyItem> items;     // If (then), Repeat
    std::vector<BodyItem> elseItems; // If
    SourcePos elsePos;
};

struct TemplateSource {
    std::string title;
    SourcePos titlePos{1, 1};
    std::uint16_t kind = 4;
    std::string variant, description, keywords;
    std::string helpFile;
    SourcePos helpFilePos;
    std::uint16_t signing = 0;
    SourcePos signingPos;
    std::array<Measure, 4> margins{{{1, 2}, {1, 2}, {1, 2}, {1, 2}}};
    std::uint64_t date = 0; // FILETIME
    bool review = false;
    std::uint16_t numberingStyle = 208;

    std::vector<FontDecl> fonts;
    std::vector<ParagraphDecl> paragraphs;
    std::vector<PickListDecl> picklists;
    std::deque<FieldDecl> fieldPool; // owns every field, stable addresses
    std::vector<FieldDecl*> topFields;
    std::vector<RuleDecl> rules;
    std::vector<ExternalDecl> externals;
    std::vector<ScreenDecl> screens;
    std::vector<BodyItem> body;
    SourcePos bodyPos;
    int rings = 0;
};

// Reads a whole source; throws CompileError at the first mistake.
TemplateSource parseTemplateSource(std::string_view source);

} // namespace lawcrate::authoring
