/*
 * Turns a template source into checked, positioned pieces. readSourceText reads the bytes under a
 * size limit. readSourceTree checks every character, splits the source into indented lines and
 * nests them into a tree. continuedText joins a node with the lines under it into one
 * PositionedText, which keeps one SourcePos per byte plus one for its end so that slicing and
 * appending keep positions aligned with bytes. The Lexer scans such a text into tokens on demand
 * with one token of lookahead, and every mistake goes through fail at a source position.
 */
#include "authoring/source_text.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/encoding.h"
#include "platform/unicode.h"

namespace lawcrate::authoring {

void fail(SourcePos pos, const std::string& message) {
    throw CompileError(pos, message);
}

// Offsets past the end clamp to the last entry, the end position, so at(text.size()) and any
// larger offset both give where the text stops; an empty positions list gives the zero position.
SourcePos PositionedText::at(std::size_t offset) const {
    if (positions.empty()) return {};
    return positions[std::min(offset, positions.size() - 1)];
}

// Both bounds clamp to the text and to never falls below from, so a reversed range yields an empty
// text; the bytes' positions are copied and at(to) becomes the new end entry, e.g. slicing "abc"
// from 1 to 2 gives "b" with the positions of b and c.
PositionedText PositionedText::slice(std::size_t from, std::size_t to) const {
    PositionedText out;
    from = std::min(from, text.size());
    to = std::min(std::max(to, from), text.size());
    out.text = text.substr(from, to - from);
    out.positions.assign(positions.begin() + from, positions.begin() + to);
    out.positions.push_back(at(to));
    return out;
}

void PositionedText::append(std::string_view more, SourcePos start) {
    // The old end entry is dropped because the appended bytes take its place.
    if (!positions.empty()) positions.pop_back();
    SourcePos p = start;
    for (std::size_t i = 0; i < more.size(); ++i) {
        text += more[i];
        positions.push_back(p);
        // Columns count characters: continuation bytes share their lead's column.
        if (i + 1 < more.size() && (static_cast<unsigned char>(more[i + 1]) & 0xC0) != 0x80)
            ++p.column;
    }
    // The end entry sits one column past the last character; with nothing appended it stays at
    // start.
    if (!more.empty()) ++p.column;
    positions.push_back(p);
}

// Takes more's entries including its end entry; when more has no positions, a zero position is
// pushed so the text still ends with an end entry.
void PositionedText::appendText(const PositionedText& more) {
    if (!positions.empty()) positions.pop_back();
    text += more.text;
    positions.insert(positions.end(), more.positions.begin(), more.positions.end());
    if (more.positions.empty()) positions.push_back({});
}

// Counts characters, not bytes, before offset by skipping UTF-8 continuation bytes, starting at
// indent + 1 since the stripped indentation filled the first columns; indent 4 and offset 2 in
// "ab" gives column 7.
SourcePos SourceLine::pos(std::size_t offset) const {
    int column = indent + 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return {number, column};
}

PositionedText SourceLine::from(std::size_t offset) const {
    PositionedText out;
    // An offset past the text yields an empty text whose end entry is at the line's end.
    offset = std::min(offset, text.size());
    out.append(std::string_view(text).substr(offset), pos(offset));
    return out;
}

namespace {

// The limit concerns the whole file, so both the reader and the checker report it at 1:1.
[[noreturn]] void sourceTooLarge() {
    fail({1, 1}, "the source is larger than 4 MB");
}

void checkCharacters(std::string_view source) {
    if (source.size() > kMaxSourceBytes) sourceTooLarge();
    int line = 1, column = 1;
    std::size_t pos = 0;
    // Each character is decoded before it is checked, so an invalid byte sequence is reported
    // before any tab or control check, and columns count characters.
    while (pos < source.size()) {
        const std::size_t start = pos;
        const char32_t cp = unicode::decodeUtf8(source, pos);
        if (cp == '\n') {
            ++line;
            column = 1;
            continue;
        }
        if (cp == unicode::kInvalid) fail({line, column}, "the file is not valid UTF-8 text");
        if (cp == '\t')
            fail({line, column}, "a tab character; indent with spaces and write {tab} for a tab in "
                                 "the document");
        // A carriage return is allowed only directly before a line feed; a lone one is refused as
        // a control character.
        const bool lineEnd = cp == '\r' && pos < source.size() && source[pos] == '\n';
        if ((cp < 0x20 && !lineEnd) || cp == 0x7F)
            fail({line, column}, "a control character that cannot stand in a template");
        // Any non-ASCII character that utf8ToCp1252 turns into "?" is refused, with its code point
        // in the message.
        if (cp >= 0x80 && utf8ToCp1252(source.substr(start, pos - start)) == "?") {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            fail({line, column}, std::string("the character ") + code +
                                     " cannot be stored in a template (Windows-1252 has no such "
                                     "character)");
        }
        ++column;
    }
}

std::vector<SourceLine> splitLines(std::string_view source) {
    std::vector<SourceLine> lines;
    // Every physical line is counted, dropped ones included, so number matches the file's line
    // numbers.
    int number = 0;
    std::size_t start = 0;
    // Running while start <= size takes a last line that has no newline; the break ends the loop
    // after it.
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        ++number;
        std::string_view raw = source.substr(start, end - start);
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' '))
            raw.remove_suffix(1);
        std::size_t indent = 0;
        while (indent < raw.size() && raw[indent] == ' ')
            ++indent;
        if (indent < raw.size() && raw[indent] != '#') {
            // The depth check applies only to kept lines, before the indent is narrowed to int.
            if (indent > 1000) fail({number, 1}, "the line is indented too deeply");
            lines.push_back({number, static_cast<int>(indent), std::string(raw.substr(indent))});
        }
        if (end == source.size()) break;
        start = end + 1;
    }
    return lines;
}

// Children of the node at lines[i] are the following lines indented deeper.
std::vector<SourceNode> buildTree(const std::vector<SourceLine>& lines, std::size_t& i,
                                  int parentIndent, int depth) {
    std::vector<SourceNode> nodes;
    // Lines are consumed from i while they are deeper than parentIndent; the first sibling fixes
    // the level, so lines at indents 0, 4 and 2 fail at the 2, which is deeper than 0 but differs
    // from its sibling's 4.
    while (i < lines.size() && lines[i].indent > parentIndent) {
        if (depth > 100) fail(lines[i].pos(), "the lines are nested too deeply");
        const int indent = lines[i].indent;
        if (!nodes.empty() && indent != nodes.front().line.indent)
            fail(lines[i].pos(), "this line is indented differently from the lines before it at "
                                 "the same level");
        SourceNode node{lines[i], {}};
        ++i;
        node.children = buildTree(lines, i, indent, depth + 1);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace

std::string readSourceText(std::istream& in) {
    std::string text;
    char chunk[64 * 1024];
    // Only the gcount bytes actually read are appended; the loop ends when the short read at the
    // end of the stream fails it, or on the first chunk that takes the total past the limit.
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxSourceBytes) sourceTooLarge();
    }
    return text;
}

std::vector<SourceNode> readSourceTree(std::string_view source) {
    // Characters are checked first, so splitting and tree building see only valid text.
    checkCharacters(source);
    const std::vector<SourceLine> lines = splitLines(source);
    if (!lines.empty() && lines.front().indent != 0)
        fail(lines.front().pos(), "the first statement must not be indented");
    std::size_t i = 0;
    return buildTree(lines, i, -1, 0); // takes every line: each is deeper than -1
}

namespace {
void appendContinuation(PositionedText& out, const std::vector<SourceNode>& children) {
    // Depth first: each child line and then its own children, each after a space placed at out's
    // current end, so nested lines join in source order.
    for (const auto& child : children) {
        out.append(" ", out.at(out.text.size()));
        out.appendText(child.line.from(0));
        appendContinuation(out, child.children);
    }
}
} // namespace

PositionedText continuedText(const SourceNode& node, std::size_t offset) {
    PositionedText out = node.line.from(offset);
    appendContinuation(out, node.children);
    return out;
}

// --- Lexer ---

const Token& Lexer::peek() {
    // peeked_ tells whether current_ holds a scanned token not yet consumed, so repeated peeks
    // scan once.
    if (!peeked_) {
        current_ = scan();
        peeked_ = true;
    }
    return current_;
}

Token Lexer::next() {
    peek();
    peeked_ = false;
    return current_;
}

bool Lexer::accept(std::string_view s) {
    const Token& t = peek();
    // Only symbols and words match, so a quoted string "x" never satisfies accept("x").
    if ((t.kind == Token::Symbol || t.kind == Token::Word) && t.text == s) {
        next();
        return true;
    }
    return false;
}

void Lexer::expect(std::string_view symbol, const std::string& what) {
    if (!accept(symbol)) fail(pos(), "expected " + what + ", found " + describe(peek()));
}

PositionedText Lexer::rest() {
    // A token peeked but not consumed belongs to the rest, so the rest starts at its start; the
    // lexer then stands at the end and yields End from now on.
    std::size_t from = peeked_ ? tokenStart_ : offset_;
    while (from < text_.text.size() && text_.text[from] == ' ')
        ++from;
    peeked_ = false;
    offset_ = text_.text.size();
    return text_.slice(from, text_.text.size());
}

Token Lexer::scan() {
    const std::string& s = text_.text;
    while (offset_ < s.size() && s[offset_] == ' ')
        ++offset_;
    // tokenStart_ records where this token begins for rest.
    tokenStart_ = offset_;
    Token t;
    t.pos = text_.at(offset_);
    // At the end an End token is returned carrying the end position.
    if (offset_ >= s.size()) return t;
    const char c = s[offset_];
    auto isWordChar = [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' ||
               (static_cast<unsigned char>(ch) & 0x80);
    };
    // A number starts with a digit or a dot before a digit and takes every letter, digit and dot
    // after it, so "0x1F" and "1.5" are single tokens judged later by parseInteger.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && offset_ + 1 < s.size() &&
         std::isdigit(static_cast<unsigned char>(s[offset_ + 1])))) {
        t.kind = Token::Number;
        while (offset_ < s.size() &&
               (std::isalnum(static_cast<unsigned char>(s[offset_])) || s[offset_] == '.'))
            t.text += s[offset_++];
        return t;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
        (static_cast<unsigned char>(c) & 0x80)) {
        t.kind = Token::Word;
        while (offset_ < s.size() && isWordChar(s[offset_])) {
            // A hyphen joins lower-case words (first-line, upper-roman); between
            // tokens, which are capitals, it is a minus.
            if (s[offset_] == '-' && !(std::islower(static_cast<unsigned char>(s[offset_ - 1])) &&
                                       offset_ + 1 < s.size() &&
                                       std::islower(static_cast<unsigned char>(s[offset_ + 1]))))
                break;
            t.text += s[offset_++];
        }
        return t;
    }
    if (c == '"') {
        t.kind = Token::String;
        ++offset_;
        while (true) {
            if (offset_ >= s.size()) fail(t.pos, "this text has no closing quote");
            char ch = s[offset_++];
            if (ch == '"') break;
            if (ch == '\\' && offset_ < s.size() && (s[offset_] == '"' || s[offset_] == '\\'))
                ch = s[offset_++];
            t.text += ch;
        }
        return t;
    }
    t.kind = Token::Symbol;
    // The two-character operators are tried before single characters, so "<=" is one symbol rather
    // than "<" and "=".
    static const char* const two[] = {"<>", "<=", ">="};
    for (const char* op : two)
        if (s.compare(offset_, 2, op) == 0) {
            t.text = op;
            offset_ += 2;
            return t;
        }
    t.text = std::string(1, c);
    ++offset_;
    return t;
}

std::string describe(const Token& t) {
    switch (t.kind) {
    case Token::End:
        return "the end of the line";
    case Token::String:
        return "the text \"" + t.text + "\"";
    default:
        return "\"" + t.text + "\"";
    }
}

long parseInteger(const Token& t, long min, long max, const std::string& what) {
    long value = 0;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // A "0x" or "0X" prefix with at least one digit after it is parsed in base 16, so "0x10" gives
    // 16; other text is decimal.
    bool hex = t.text.size() > 2 && t.text[0] == '0' && (t.text[1] == 'x' || t.text[1] == 'X');
    auto r =
        hex ? std::from_chars(first + 2, last, value, 16) : std::from_chars(first, last, value);
    // from_chars stops at the first byte it cannot use, so r.ptr != last refuses "1.5" or "12ab".
    if (t.kind != Token::Number || r.ec == std::errc::invalid_argument || r.ptr != last)
        fail(t.pos, what + " must be a whole number, not " + describe(t));
    // An out-of-range parse reaches this check and gets the range message rather than the
    // whole-number one.
    if (r.ec == std::errc::result_out_of_range || value < min || value > max)
        fail(t.pos, what + " must be between " + std::to_string(min) + " and " +
                        std::to_string(max) + ", not " + t.text);
    return value;
}

} // namespace lawcrate::authoring
