// Reads the statements of a template source into a TemplateSource.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "authoring/template_source.h"
#include "template/fields.h"

namespace lawcrate::authoring {

// Walks the indented statement tree from readSourceTree and fills one TemplateSource: a fresh
// Parser takes the top-level nodes in order and picks a handler by each line's first word.
// Handlers read the rest of a line with a Lexer, check it at once and stop through fail at the
// first error, while statements such as fields, rules, pages and body read the indented lines
// under them. Fields are built in a pool and linked by parent pointers, which the repeating and
// repeatGroup queries walk upward. Conditions and rule formulas go to parseExpression, and name
// sets in the Parser reject duplicate statements, fonts, styles and pick lists.
bool FieldDecl::repeating() const {
    return repeatGroup() != nullptr;
}

// Starts at the parent, so a repeat group counts as repeating only inside another group; the
// nearest enclosing group is returned.
FieldDecl* FieldDecl::repeatGroup() const {
    for (FieldDecl* p = parent; p; p = p->parent)
        if (p->kind == FieldKind::RepeatGroup) return p;
    return nullptr;
}

namespace {

// The first word of a line and the offset after it.
std::pair<std::string, std::size_t> keyword(const SourceLine& line) {
    // Stops at a space or a colon: "title Lease" gives ("title", 5), "Body: text" gives ("Body",
    // 4), and a line with neither gives the whole line.
    std::size_t end = 0;
    while (end < line.text.size() && line.text[end] != ' ' && line.text[end] != ':')
        ++end;
    return {line.text.substr(0, end), end};
}

// Used by statements that take no indented lines; the error points at the first child line.
void noChildren(const SourceNode& node) {
    if (!node.children.empty())
        fail(node.children.front().line.pos(), "this line is indented under a statement that "
                                               "takes nothing more");
}

// Only leading spaces are cut; the rest stays as continuedText returns it.
std::string restText(const SourceNode& node, std::size_t offset) {
    PositionedText t = continuedText(node, offset);
    std::size_t i = 0;
    while (i < t.text.size() && t.text[i] == ' ')
        ++i;
    return t.text.substr(i);
}

// "\n" in texts that the interview shows starts a new line.
std::string unescapeLines(const std::string& s) {
    // Only a backslash followed by n is replaced, so a backslash-n pair in "a\nb" yields two
    // lines, while any other backslash, a final one included, is copied.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

Measure parseMeasure(const Token& t, const std::string& what) {
    if (t.kind != Token::Number) fail(t.pos, what + " must be a length such as 1in, 72pt or 6pc");
    std::size_t i = 0;
    while (i < t.text.size() &&
           (std::isdigit(static_cast<unsigned char>(t.text[i])) || t.text[i] == '.'))
        ++i;
    const std::string number = t.text.substr(0, i), unit = t.text.substr(i);
    Measure m;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), m.value);
    // from_chars must consume the whole number part, so "1..5in" or a bare "in" fails.
    if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size())
        fail(t.pos, what + " must be a length such as 1in, 72pt or 6pc");
    // Unit codes are 2 for inches, 1 for picas and 0 for points; a plain 0 with no unit counts as
    // points.
    if (unit == "in")
        m.unit = 2;
    else if (unit == "pc")
        m.unit = 1;
    else if (unit == "pt" || (unit.empty() && m.value == 0))
        m.unit = 0;
    else
        fail(t.pos, what + " needs a unit: in, pt or pc");
    // The limit is 100 inches in the measure's own unit, at 72 points or 6 picas per inch: 7200pt,
    // 600pc and 100in pass, 101in fails.
    if (!(m.value >= 0 && m.value <= 100 * (m.unit == 0 ? 72 : m.unit == 1 ? 6 : 1)))
        fail(t.pos, what + " is longer than a page");
    // Points must be whole, so 1.5pt fails while 1.5in or 1.5pc pass.
    if (m.unit == 0 && m.value != std::floor(m.value)) fail(t.pos, "points are whole numbers");
    return m;
}

// Gives the date's midnight as a count of 100-nanosecond ticks since 1601-01-01.
std::uint64_t parseDate(const Token& t, const std::string& text) {
    int y = 0, mo = 0, d = 0;
    char extra = 0;
    // sscanf returns 3 only when nothing follows the day; a trailing character is read into extra
    // and makes the count 4.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &extra) != 3 || y < 1601 ||
        y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31)
        fail(t.pos, "the date must be written YYYY-MM-DD");
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 and 2024 are leap years and 1900 is not, so 1900-02-29 fails.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[mo - 1] + (mo == 2 && leap ? 1 : 0)) fail(t.pos, "there is no such day");
    // Days from 1601-01-01 by the civil calendar.
    auto daysFromCivil = [](long yy, long mm, long dd) {
        // Counting years from March puts February 29 at a year's end, so every 400-year era has
        // the same 146097 days.
        yy -= mm <= 2;
        const long era = (yy >= 0 ? yy : yy - 399) / 400;
        const long yoe = yy - era * 400;
        const long doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe;
    };
    const long days1601 = daysFromCivil(y, mo, d) - daysFromCivil(1601, 1, 1);
    // 86400 seconds a day times 10^7 ticks a second: 1601-01-02 gives 864000000000, and 9999-12-31
    // gives about 2.65e18, within std::uint64_t.
    return static_cast<std::uint64_t>(days1601) * 86400ULL * 10000000ULL;
}

// Holds the TemplateSource being built and the name sets for duplicate checks; parse moves src_
// out, so one Parser serves one source.
class Parser {
  public:
    TemplateSource parse(const std::vector<SourceNode>& top) {
        for (const auto& node : top)
            statement(node);
        return std::move(src_);
    }

  private:
    // The lexer starts right after the first word, so each branch reads only the line's remaining
    // tokens.
    void statement(const SourceNode& node) {
        const auto [word, end] = keyword(node.line);
        Lexer lx(node.line.from(end));
        // Statements in single may appear once; seen_ records each as it is met, so a second one
        // fails.
        static const std::set<std::string> single = {
            "title",   "kind",    "variant", "description", "keywords",  "helpfile",
            "signing", "margins", "date",    "review",      "numbering", "body"};
        // Statements in bare take no indented lines, and this runs before the branch, so such
        // lines fail whatever the statement.
        static const std::set<std::string> bare = {"kind", "signing",   "margins",
                                                   "date", "review",    "numbering",
                                                   "font", "paragraph", "external"};
        if (single.count(word) && !seen_.insert(word).second)
            fail(node.line.pos(), "\"" + word + "\" is given twice");
        if (bare.count(word)) noChildren(node);
        if (word == "title") {
            src_.title = restText(node, end);
            src_.titlePos = node.line.pos();
        } else if (word == "kind") {
            src_.kind = static_cast<std::uint16_t>(parseInteger(lx.next(), 0, 65535, "the kind"));
            endOfLine(lx);
            noChildren(node);
        } else if (word == "variant") {
            src_.variant = restText(node, end);
        } else if (word == "description") {
            src_.description = unescapeLines(restText(node, end));
        } else if (word == "keywords") {
            src_.keywords = restText(node, end);
        } else if (word == "helpfile") {
            // The help file position is taken one past the keyword, where the name text starts.
            src_.helpFilePos = node.line.pos(end + 1);
            src_.helpFile = restText(node, end);
            // Slashes, backslashes, ".." and an empty name are refused, so the name has no folder
            // part.
            if (src_.helpFile.find('/') != std::string::npos ||
                src_.helpFile.find('\\') != std::string::npos ||
                src_.helpFile.find("..") != std::string::npos || src_.helpFile.empty())
                fail(src_.helpFilePos, "the help file is named without a folder");
        } else if (word == "signing") {
            // Taken before the number is read, so the position points at the topic number.
            src_.signingPos = lx.pos();
            src_.signing =
                static_cast<std::uint16_t>(parseInteger(lx.next(), 1, 65535, "the topic"));
            endOfLine(lx);
        } else if (word == "margins") {
            // One measure per element of src_.margins, in order; a missing token reaches
            // parseMeasure as a non-number and fails.
            for (auto& m : src_.margins)
                m = parseMeasure(lx.next(), "a margin");
            endOfLine(lx);
        } else if (word == "date") {
            // The whole rest of the line goes to sscanf, which rejects trailing text, so endOfLine
            // is not needed; the peeked token only gives the error position.
            Token t = lx.peek();
            src_.date = parseDate(t, lx.rest().text);
        } else if (word == "review") {
            Token t = lx.next();
            if (t.text != "yes" && t.text != "no") fail(t.pos, "review is yes or no");
            src_.review = t.text == "yes";
            endOfLine(lx);
        } else if (word == "numbering") {
            // Each style word maps to the code stored in numberingStyle; any other word fails.
            static const std::map<std::string, std::uint16_t> styles = {{"upper-roman", 208},
                                                                        {"lower-roman", 209},
                                                                        {"upper-letter", 204},
                                                                        {"lower-letter", 203},
                                                                        {"decimal", 0}};
            Token t = lx.next();
            auto it = styles.find(t.text);
            if (it == styles.end())
                fail(
                    t.pos,
                    "numbering is upper-roman, lower-roman, upper-letter, lower-letter or decimal");
            src_.numberingStyle = it->second;
            endOfLine(lx);
        } else if (word == "font") {
            font(node, lx);
        } else if (word == "paragraph") {
            paragraph(node, lx);
        } else if (word == "picklist") {
            picklist(node, lx);
        } else if (word == "fields") {
            // fields, rules, pages and body take nothing more on their own line; their content is
            // the lines indented under them.
            endOfLine(lx);
            // Top-level fields have no parent and no address ring.
            for (const auto& child : node.children)
                field(child, nullptr, -1);
        } else if (word == "rules") {
            endOfLine(lx);
            for (const auto& child : node.children)
                rule(child);
        } else if (word == "external") {
            external(node, lx);
        } else if (word == "pages") {
            endOfLine(lx);
            for (const auto& child : node.children)
                screen(child);
        } else if (word == "body") {
            endOfLine(lx);
            src_.bodyPos = node.line.pos();
            // Read recursively, since if, else and repeat hold further items.
            src_.body = bodyItems(node.children);
        } else {
            fail(node.line.pos(), "unknown statement \"" + word + "\"");
        }
    }

    // Any token left on the line is an error naming that token.
    static void endOfLine(Lexer& lx) {
        if (!lx.atEnd()) fail(lx.pos(), "unexpected " + describe(lx.peek()));
    }

    // The token must be a Word, so quoted or numeric names fail.
    static std::string name(Lexer& lx, const std::string& what) {
        Token t = lx.next();
        if (t.kind != Token::Word) fail(t.pos, what + " needs a name, found " + describe(t));
        return t.text;
    }

    // Expects a name, a quoted face of 1 to 31 characters, a size of 1 to 400, then style flags in
    // any order; repeating a flag is accepted.
    void font(const SourceNode& node, Lexer& lx) {
        noChildren(node);
        FontDecl f;
        f.pos = node.line.pos();
        f.name = name(lx, "a font");
        if (!fontNames_.insert(f.name).second)
            fail(f.pos, "the font " + f.name + " is defined twice");
        // The name is inserted before the limit check, so the 1001st font fails.
        if (fontNames_.size() > 1000) fail(f.pos, "a template has at most 1000 fonts");
        Token face = lx.next();
        if (face.kind != Token::String) fail(face.pos, "the face name goes in double quotes");
        if (face.text.empty() || face.text.size() > 31)
            fail(face.pos, "a face name has 1 to 31 characters");
        f.face = face.text;
        f.size = static_cast<int>(parseInteger(lx.next(), 1, 400, "the font size"));
        while (!lx.atEnd()) {
            Token t = lx.next();
            if (t.text == "bold")
                f.bold = true;
            else if (t.text == "italic")
                f.italic = true;
            else if (t.text == "underline")
                f.underline = true;
            else if (t.text == "strike")
                f.strike = true;
            else
                fail(t.pos, "a font may be bold, italic, underline or strike, not " + describe(t));
        }
        src_.fonts.push_back(f);
    }

    // Expects a style name, a font name and then settings in any order; the font name is only
    // recorded, with fontPos, and not looked up here.
    void paragraph(const SourceNode& node, Lexer& lx) {
        noChildren(node);
        ParagraphDecl p;
        p.pos = node.line.pos();
        p.name = name(lx, "a paragraph style");
        if (!styleNames_.insert(p.name).second)
            fail(p.pos, "the paragraph style " + p.name + " is defined twice");
        if (styleNames_.size() > 1000) fail(p.pos, "a template has at most 1000 paragraph styles");
        p.fontPos = lx.pos();
        p.font = name(lx, "the paragraph style's font");
        while (!lx.atEnd()) {
            Token t = lx.next();
            if (t.text == "align") {
                Token a = lx.next();
                if (a.text == "left")
                    p.alignment = 0;
                else if (a.text == "center" || a.text == "centre")
                    p.alignment = 1;
                else if (a.text == "right")
                    p.alignment = 2;
                else
                    fail(a.pos, "align is left, center or right");
            } else if (t.text == "left-indent") {
                p.leftIndent = parseMeasure(lx.next(), "the left indent");
            } else if (t.text == "right-indent") {
                p.rightIndent = parseMeasure(lx.next(), "the right indent");
            } else if (t.text == "first-line" || t.text == "hanging") {
                // indentMode stays 0 until first-line (1) or hanging (2) is met, so giving either
                // twice, or both, fails.
                if (p.indentMode != 0) fail(t.pos, "a paragraph has either first-line or hanging");
                p.indentMode = t.text == "first-line" ? 1 : 2;
                p.indentAmount = parseMeasure(lx.next(), "the indent");
            } else if (t.text == "tabs") {
                // Reads measures while Number tokens follow; "tabs" with none is accepted, and a
                // 33rd stop fails before it is read.
                while (lx.peek().kind == Token::Number) {
                    if (p.tabs.size() == 32) fail(lx.pos(), "a paragraph has at most 32 tab stops");
                    p.tabs.push_back(parseMeasure(lx.next(), "a tab stop"));
                }
            } else if (t.text == "page-break-before") {
                p.pageBreakBefore = true;
            } else if (t.text == "keep-with-next") {
                p.keepWithNext = true;
            } else if (t.text == "restart-page-numbers") {
                p.restartPageNumbers = true;
            } else if (t.text == "letterhead") {
                p.letterhead = true;
            } else {
                fail(t.pos, "unknown paragraph setting " + describe(t));
            }
        }
        src_.paragraphs.push_back(p);
    }

    // Each indented line is one entry, stored as its raw text, and entries may not have lines of
    // their own.
    void picklist(const SourceNode& node, Lexer& lx) {
        PickListDecl p;
        p.pos = node.line.pos();
        p.name = name(lx, "a pick list");
        endOfLine(lx);
        if (!pickListNames_.insert(p.name).second)
            fail(p.pos, "the pick list " + p.name + " is defined twice");
        for (const auto& child : node.children) {
            noChildren(child);
            p.entries.push_back(child.line.text);
        }
        // A list needs at least one entry and at most 65535; the source may hold at most 65535
        // lists, checked before this one is added.
        if (p.entries.empty()) fail(p.pos, "the pick list " + p.name + " has no entries");
        if (p.entries.size() > 65535) fail(p.pos, "a pick list has at most 65535 entries");
        if (src_.picklists.size() == 65535) fail(p.pos, "too many pick lists");
        src_.picklists.push_back(std::move(p));
    }

    // Maps each address part word to the number stored in a field's addressProperty.
    static const std::map<std::string, std::uint16_t>& addressParts() {
        static const std::map<std::string, std::uint16_t> parts = {
            {"name", 0x3001},  {"business", 0x3A16}, {"street", 0x3A29},
            {"city", 0x3A27},  {"state", 0x3A28},    {"zip", 0x3A2A},
            {"phone", 0x3A1A}, {"phone2", 0x3A1B},   {"fax", 0x3A23}};
        return parts;
    }

    // Adds the field to the pool and links it into its parent's children or the top-level list;
    // pointers into the pool are kept, so the pool must leave its elements in place as it grows.
    // index is the pool size after adding, so the first field gets 1.
    FieldDecl& newField(const SourceNode& node, FieldDecl* parent) {
        FieldDecl& f = src_.fieldPool.emplace_back();
        f.index = static_cast<int>(src_.fieldPool.size());
        f.pos = node.line.pos();
        f.parent = parent;
        (parent ? parent->children : src_.topFields).push_back(&f);
        return f;
    }

    // Reads one field line and, recursively, the fields under it; addressRing is a ring number
    // inside an address block and -1 elsewhere, and inChoice allows an option line.
    void field(const SourceNode& node, FieldDecl* parent, int addressRing, bool inChoice = false) {
        const auto [word, end] = keyword(node.line);
        Lexer lx(node.line.from(end));
        // choice and address add no field of their own: their children join the wrapper's parent
        // list and share one ring number.
        if (word == "choice" || word == "address") {
            std::uint16_t role = 0;
            if (word == "address" && !lx.atEnd()) {
                const Token r = lx.next();
                if (r.text == "writer")
                    role = CcsiField::WriterAddress;
                else if (r.text == "recipient")
                    role = CcsiField::RecipientAddress;
                else
                    fail(r.pos, "an address is the writer's or a recipient's");
            }
            endOfLine(lx);
            if (node.children.empty()) fail(node.line.pos(), "the " + word + " has no fields");
            // src_.rings is one counter for choices and addresses, so each wrapper gets a
            // different ring.
            const int ring = src_.rings++;
            int options = 0;
            for (const auto& child : node.children) {
                const auto [childWord, childEnd] = keyword(child.line);
                if (word == "choice" && childWord != "option")
                    fail(child.line.pos(), "a choice holds options only");
                if (word == "address" && childWord == "option")
                    fail(child.line.pos(), "an option belongs in a choice");
                if (word == "choice") {
                    field(child, parent, -1, true);
                    // back() is the field the child's call just appended to the same list; an
                    // option's own children go under the option, not into this list.
                    parent ? parent->children.back()->choiceRing = ring
                           : src_.topFields.back()->choiceRing = ring;
                    ++options;
                } else {
                    field(child, parent, ring);
                    (parent ? parent->children.back() : src_.topFields.back())->addressRole = role;
                }
            }
            // Counted after all children are read, so a choice with one option fails.
            if (word == "choice" && options < 2)
                fail(node.line.pos(), "a choice needs at least two options");
            return;
        }
        static const std::map<std::string, FieldKind> kinds = {
            {"text", FieldKind::Text},           {"date", FieldKind::Date},
            {"number", FieldKind::Number},       {"percent", FieldKind::Percentage},
            {"phone", FieldKind::Telephone},     {"ssn", FieldKind::SocialSecurity},
            {"ninedigit", FieldKind::NineDigit}, {"list", FieldKind::PickList},
            {"checkbox", FieldKind::CheckBox},   {"option", FieldKind::Choice},
            {"repeat", FieldKind::RepeatGroup}};
        auto kind = kinds.find(word);
        if (kind == kinds.end()) fail(node.line.pos(), "unknown kind of field \"" + word + "\"");
        // option is in the kinds table but allowed only as a direct child of a choice.
        if (word == "option" && !inChoice) fail(node.line.pos(), "an option belongs in a choice");
        // Checked before adding, so the pool holds at most 13000 fields.
        if (src_.fieldPool.size() >= kMaxFields)
            fail(node.line.pos(), "the template has too many fields");
        FieldDecl& f = newField(node, parent);
        f.kind = kind->second;
        f.option = f.kind == FieldKind::Choice;
        // A repeat group starts with default 1, which a later default setting may replace.
        if (f.kind == FieldKind::RepeatGroup) f.defaultWord = 1;
        Token tok = lx.next();
        // Words and numbers pass here and checkToken enforces the exact form, so "1ABC" fails
        // there.
        if (tok.kind != Token::Word && tok.kind != Token::Number)
            fail(tok.pos, "the field needs a token of four letters or digits");
        // The field's position moves from the line start to its token.
        f.pos = tok.pos;
        f.token = tok.text;
        checkToken(tok);
        // Inside an address, the token is followed by the address part, before the optional label.
        if (addressRing >= 0) {
            if (f.kind != FieldKind::Text && f.kind != FieldKind::Telephone)
                fail(tok.pos, "the fields of an address are text or phone fields");
            Token part = lx.next();
            auto it = addressParts().find(part.text);
            if (it == addressParts().end())
                fail(part.pos, "say which part of the address the field holds: name, business, "
                               "street, city, state, zip, phone, phone2 or fax");
            f.addressProperty = it->second;
            f.addressRing = addressRing;
        }
        if (lx.peek().kind == Token::String) f.label = lx.next().text;
        options(f, lx);
        // Only controls take indented fields, and those children get no address ring.
        if (!node.children.empty() && !f.isControl())
            fail(node.children.front().line.pos(),
                 "only a check box, an option or a repeat group can hold other fields");
        for (const auto& child : node.children)
            field(child, &f, -1);
    }

    // Exactly four characters, the first an upper-case letter and the others upper-case letters or
    // digits: "A1B2" passes, "abcd" and "AB12C" fail.
    void checkToken(const Token& tok) {
        const std::string& t = tok.text;
        bool ok = t.size() == 4 && std::isupper(static_cast<unsigned char>(t[0]));
        for (char c : t)
            ok = ok && (std::isupper(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)));
        if (!ok)
            fail(tok.pos,
                 "a field token is four capital letters or digits, starting with a letter (not \"" +
                     t + "\")");
    }

    // Reads settings in any order until the line ends, each checked against the field kind as it
    // is met; a setting given twice keeps the last value.
    void options(FieldDecl& f, Lexer& lx) {
        const bool control = f.isControl();
        while (!lx.atEnd()) {
            Token t = lx.next();
            // Refuses width and justification for controls, that is check boxes, options and
            // groups.
            auto needEntry = [&](const char* what) {
                if (control)
                    fail(t.pos, std::string("a ") + (f.option ? "option" : "check box or group") +
                                    " has no " + what);
            };
            if (t.text == "width") {
                needEntry("width");
                f.width = static_cast<int>(parseInteger(lx.next(), 1, 65535, "the width"));
            } else if (t.text == "decimals") {
                if (f.kind != FieldKind::Number && f.kind != FieldKind::Percentage)
                    fail(t.pos, "only numbers and percentages have decimals");
                f.decimals = static_cast<int>(parseInteger(lx.next(), 0, 10, "the decimals"));
            } else if (t.text == "default") {
                Token v = lx.next();
                // A control's default is 0 or 1; other fields take today (dates only), a quoted
                // text or a number.
                if (control) {
                    f.defaultWord = static_cast<std::uint16_t>(
                        parseInteger(v, 0, 1, "the default of a check box, option or group"));
                } else if (v.kind == Token::Word && v.text == "today") {
                    if (f.kind != FieldKind::Date) fail(v.pos, "only a date can default to today");
                    f.defaultText = "TODAY";
                } else if (v.kind == Token::String || v.kind == Token::Number) {
                    if (f.kind == FieldKind::Date)
                        fail(v.pos, "a date defaults to today or to nothing");
                    if ((f.kind == FieldKind::Number || f.kind == FieldKind::Percentage) &&
                        v.kind != Token::Number)
                        fail(v.pos, "a number defaults to a number");
                    // Number and percentage defaults must parse entirely as a double, but the
                    // token text is stored, not the parsed value.
                    if (f.kind == FieldKind::Number || f.kind == FieldKind::Percentage) {
                        double d = 0;
                        const auto r =
                            std::from_chars(v.text.data(), v.text.data() + v.text.size(), d);
                        if (r.ec != std::errc() || r.ptr != v.text.data() + v.text.size())
                            fail(v.pos, "\"" + v.text + "\" is not a number");
                    }
                    f.defaultText = v.text;
                } else {
                    fail(v.pos, "the default is a text in quotes, a number or today");
                }
            } else if (t.text == "help") {
                f.helpPos = lx.pos();
                f.help =
                    static_cast<std::uint16_t>(parseInteger(lx.next(), 1, 65535, "the help topic"));
            } else if (t.text == "picklist") {
                if (f.kind != FieldKind::PickList)
                    fail(t.pos, "only a list field takes a pick list");
                f.picklistPos = lx.pos();
                f.picklist = name(lx, "picklist");
            } else if (t.text == "listonly") {
                if (f.kind != FieldKind::PickList) fail(t.pos, "only a list field can be listonly");
                f.listOnly = true;
            } else if (t.text == "multiline") {
                if (f.kind != FieldKind::Text) fail(t.pos, "only a text field can be multiline");
                f.multiline = true;
            } else if (t.text == "money") {
                if (f.kind != FieldKind::Number) fail(t.pos, "only a number can be money");
                f.money = true;
            } else if (t.text == "justify") {
                needEntry("justification");
                Token j = lx.next();
                if (j.text == "left")
                    f.justify = 0;
                else if (j.text == "center" || j.text == "centre")
                    f.justify = 1;
                else if (j.text == "right")
                    f.justify = 2;
                else
                    fail(j.pos, "justify is left, center or right");
            } else if (t.text == "profile") {
                f.profile = static_cast<std::int32_t>(
                    parseInteger(lx.next(), 0, 0x7FFFFFFF, "the profile item"));
            } else if (t.text == "hidden") {
                f.hidden = true;
            } else {
                fail(t.pos, "unknown field setting " + describe(t));
            }
        }
        // Checked after the loop, so picklist may come anywhere on the line.
        if (f.kind == FieldKind::PickList && f.picklist.empty())
            fail(f.pos, "the list field " + f.token + " needs a picklist");
    }

    // Reads "TARGET = expression" from the line and its continuation, for example "TOTL = PRIC *
    // QNTY"; the target need only be a Word here, and endOfLine rejects tokens the expression left
    // unread.
    void rule(const SourceNode& node) {
        PositionedText text = continuedText(node, 0);
        Lexer lx(text);
        RuleDecl r;
        r.pos = lx.pos();
        Token target = lx.next();
        if (target.kind != Token::Word)
            fail(target.pos, "a rule starts with the field it computes");
        r.target = target.text;
        lx.expect("=", "\"=\" after the field a rule computes");
        r.expr = parseExpression(lx);
        endOfLine(lx);
        src_.rules.push_back(std::move(r));
    }

    // Expects a method number of 1 to 65535 and a name, then keeps each remaining token, of any
    // kind, as an argument with its position.
    void external(const SourceNode& node, Lexer& lx) {
        noChildren(node);
        ExternalDecl e;
        e.pos = node.line.pos();
        e.number =
            static_cast<std::uint32_t>(parseInteger(lx.next(), 1, 65535, "the method number"));
        e.name = name(lx, "an external method");
        while (!lx.atEnd()) {
            Token t = lx.next();
            e.arguments.emplace_back(t.text, t.pos);
        }
        src_.externals.push_back(std::move(e));
    }

    // Each entry under pages is a single page or a series of pages sharing a group name and at
    // most one when condition; the ScreenDecl holds whichever was read.
    void screen(const SourceNode& node) {
        const auto [word, end] = keyword(node.line);
        Lexer lx(node.line.from(end));
        ScreenDecl s;
        if (word == "page") {
            s.page = page(node, lx);
        } else if (word == "series") {
            auto series = std::make_unique<SeriesDecl>();
            series->pos = node.line.pos();
            series->group = name(lx, "a series");
            endOfLine(lx);
            for (const auto& child : node.children) {
                const auto [childWord, childEnd] = keyword(child.line);
                Lexer clx(child.line.from(childEnd));
                if (childWord == "when") {
                    if (series->when) fail(child.line.pos(), "the series has two conditions");
                    // The condition is lexed from continuedText, so it may run past the first
                    // line.
                    Lexer wl(continuedText(child, childEnd));
                    series->when = parseExpression(wl);
                    endOfLine(wl);
                } else if (childWord == "page") {
                    series->pages.push_back(page(child, clx));
                } else {
                    fail(child.line.pos(), "a series holds pages and a when condition");
                }
            }
            if (series->pages.empty()) fail(series->pos, "the series has no pages");
            s.series = std::move(series);
        } else {
            fail(node.line.pos(), "the pages part holds page and series statements");
        }
        src_.screens.push_back(std::move(s));
    }

    // The page code is exactly four letters A to Z, with no digits, unlike a field token; the
    // indented lines set the page's contents.
    std::unique_ptr<PageDecl> page(const SourceNode& node, Lexer& lx) {
        auto p = std::make_unique<PageDecl>();
        p->pos = lx.pos();
        Token code = lx.next();
        bool ok = code.text.size() == 4;
        for (char c : code.text)
            ok = ok && c >= 'A' && c <= 'Z';
        if (!ok) fail(code.pos, "a page code is four capital letters A to Z");
        p->code = code.text;
        endOfLine(lx);
        for (const auto& child : node.children) {
            const auto [word, end] = keyword(child.line);
            Lexer clx(child.line.from(end));
            if (word == "ask") {
                noChildren(child);
                while (!clx.atEnd()) {
                    Token t = clx.next();
                    p->ask.emplace_back(t.text, t.pos);
                }
            } else if (word == "when") {
                if (p->when) fail(child.line.pos(), "the page has two conditions");
                Lexer wl(continuedText(child, end));
                p->when = parseExpression(wl);
                endOfLine(wl);
            } else if (word == "question") {
                // questionText keeps the positioned text from just after the keyword, while
                // question holds the trimmed text with backslash-n turned into line breaks.
                p->questionText = continuedText(child, end + 1);
                p->question = unescapeLines(restText(child, end));
            } else if (word == "layout") {
                noChildren(child);
                p->layout = restText(child, end);
            } else if (word == "hint") {
                // A page may have several hints; each keeps its position but its text is replaced
                // by the trimmed, unescaped form.
                p->hints.push_back(continuedText(child, end + 1));
                p->hints.back().text = unescapeLines(restText(child, end));
            } else if (word == "guide") {
                // guide takes exactly four numbers, each 0 to 65535.
                for (int i = 0; i < 4; ++i)
                    p->guide[i] = static_cast<std::uint32_t>(
                        parseInteger(clx.next(), 0, 65535, "a guide number"));
                endOfLine(clx);
            } else if (word == "expert") {
                p->expert = static_cast<std::uint32_t>(
                    parseInteger(clx.next(), 0, 0x7FFFFFFF, "the expert topic"));
                endOfLine(clx);
            } else {
                fail(child.line.pos(), "unknown page setting \"" + word + "\"");
            }
        }
        return p;
    }

    // Turns one level of body lines into items, recursing into the lines under if, else and
    // repeat.
    std::vector<BodyItem> bodyItems(const std::vector<SourceNode>& nodes) {
        std::vector<BodyItem> items;
        for (const auto& node : nodes) {
            const auto [word, end] = keyword(node.line);
            BodyItem item;
            item.pos = node.line.pos();
            if (word == "if") {
                Lexer lx(node.line.from(end));
                item.kind = BodyItem::If;
                item.condition = parseExpression(lx);
                endOfLine(lx);
                if (node.children.empty()) fail(item.pos, "nothing is written under this if");
                item.items = bodyItems(node.children);
            } else if (word == "else") {
                // else attaches to an if directly before it in the same list; a nonzero
                // elsePos.line marks an if that already has an else, so a second else fails.
                if (items.empty() || items.back().kind != BodyItem::If ||
                    items.back().elsePos.line != 0)
                    fail(item.pos, "else without an if before it");
                Lexer lx(node.line.from(end));
                endOfLine(lx);
                if (node.children.empty()) fail(item.pos, "nothing is written under this else");
                items.back().elsePos = item.pos;
                items.back().elseItems = bodyItems(node.children);
                // else adds no item of its own.
                continue;
            } else if (word == "repeat") {
                Lexer lx(node.line.from(end));
                item.kind = BodyItem::Repeat;
                item.group = name(lx, "a repeat");
                endOfLine(lx);
                if (node.children.empty()) fail(item.pos, "nothing is written under this repeat");
                item.items = bodyItems(node.children);
            } else {
                // Any other first word is a paragraph style, and the colon must follow it
                // directly: "Body: Hello" passes, "Body : Hello" fails because the word ends at
                // the space.
                const std::size_t colon = node.line.text.find(':');
                if (colon == std::string::npos || colon != end)
                    fail(item.pos, "a paragraph is written as STYLE: text");
                item.kind = BodyItem::Paragraph;
                item.style = word;
                std::size_t from = colon + 1;
                // One space after the colon is dropped; further spaces stay in the text.
                if (from < node.line.text.size() && node.line.text[from] == ' ') ++from;
                item.text = continuedText(node, from);
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    static constexpr std::size_t kMaxFields = 13000;

    TemplateSource src_;
    // Names of single-use statements already met.
    std::set<std::string> seen_;
    // Defined names, one set per kind, used to reject duplicates.
    std::set<std::string> fontNames_, styleNames_, pickListNames_;
};

} // namespace

// Builds the statement tree from the text and parses it with a new Parser each call.
TemplateSource parseTemplateSource(std::string_view source) {
    return Parser().parse(readSourceTree(source));
}

} // namespace lawcrate::authoring
