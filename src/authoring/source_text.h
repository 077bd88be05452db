#pragma once
// The text of a template source: positions for messages, the tree of lines
// that indentation makes, texts joined from continuation lines, and the
// tokens of a statement.

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate::authoring {

struct SourcePos {
    int line = 0;
    int column = 0;
};

// A mistake in the source, at a line and column (both from 1).
class CompileError : public std::runtime_error {
  public:
    CompileError(SourcePos pos, const std::string& message)
        : std::runtime_error(message), pos_(pos) {}
    SourcePos pos() const { return pos_; }

  private:
    SourcePos pos_;
};

[[noreturn]] void fail(SourcePos pos, const std::string& message);

// A text with the source position of each of its bytes, so that a mistake
// found deep inside a joined text is reported where the author wrote it.
struct PositionedText {
    std::string text;
    std::vector<SourcePos> positions; // one per byte, plus one for the end

    SourcePos at(std::size_t offset) const;
    PositionedText slice(std::size_t from, std::size_t to) const;
    void append(std::string_view more, SourcePos start);
    void appendText(const PositionedText& more);
};

// One line of the source without its indentation; blank lines and comments
// are dropped.
struct SourceLine {
    int number = 0;
    int indent = 0;
    std::string text; // UTF-8, trailing blanks removed
    SourcePos pos(std::size_t offset = 0) const;
    // The text from offset with each byte's position.
    PositionedText from(std::size_t offset) const;
};

// A line and the lines indented under it.
struct SourceNode {
    SourceLine line;
    std::vector<SourceNode> children;
};

// The largest source the compiler takes.
inline constexpr std::size_t kMaxSourceBytes = 4 * 1024 * 1024;

// The source in the stream, read no further than kMaxSourceBytes and one
// byte more: a larger source is refused there, at 1:1, as readSourceTree
// refuses it, whatever the stream still holds.
std::string readSourceText(std::istream& in);

// Checks the size and the encoding (UTF-8 holding only characters
// Windows-1252 has, no tabs or control characters) and builds the
// indentation tree.
std::vector<SourceNode> readSourceTree(std::string_view source);

// The node's text from offset with every line indented under it appended,
// each joined with a single space.
PositionedText continuedText(const SourceNode& node, std::size_t offset);

// Tokens of a statement or an expression.
struct Token {
    enum Kind { End, Word, Number, String, Symbol };
    Kind kind = End;
    std::string text; // a string's text without quotes, escapes undone
    SourcePos pos;
};

class Lexer {
  public:
    explicit Lexer(PositionedText text) : text_(std::move(text)) {}

    const Token& peek();
    Token next();
    bool atEnd() { return peek().kind == Token::End; }
    // Consumes the next token when it is this symbol or word.
    bool accept(std::string_view symbolOrWord);
    void expect(std::string_view symbol, const std::string& what);
    // The rest of the text after the current token, trimmed.
    PositionedText rest();
    SourcePos pos() { return peek().pos; }

  private:
    Token scan();
    PositionedText text_;
    std::size_t offset_ = 0;
    std::size_t tokenStart_ = 0;
    bool peeked_ = false;
    Token current_;
};

// Helpers for statements.
std::string describe(const Token& t);
long parseInteger(const Token& t, long min, long max, const std::string& what);

} // namespace lawcrate::authoring
