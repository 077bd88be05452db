// Expressions of rules and conditions, by precedence from the loosest:
// or, and, not, comparisons and "in", + and -, * and /, unary minus.

#include <cctype>

#include "authoring/template_source.h"

namespace lawcrate::authoring {

namespace {

// Turns the tokens of one expression into a tree of Expr nodes by recursive descent, with one
// method per precedence level that calls the next tighter level for its operands. Binary operators
// build left-leaning trees, so "a - b - c" becomes (a - b) - c. The parser reads from a shared
// Lexer and leaves the first token it cannot use unread for the caller. Two counters, depth_ and
// parts_, bound the recursion and the number of binary nodes in one expression.
constexpr int kMaxDepth = 60;
// Long chains of one operator nest without bound to the left; the code that
// walks an expression is recursive, so its size is limited.
constexpr int kMaxParts = 400;

class ExpressionParser {
  public:
    explicit ExpressionParser(Lexer& lexer) : lx_(lexer) {}

    // Entry point for a whole expression, for each parenthesized group and for each call argument;
    // each "or" takes the result so far as its left side.
    ExprPtr parseOr() {
        Guard g(*this);
        ExprPtr left = parseAnd();
        while (lx_.peek().kind == Token::Word && lx_.peek().text == "or") {
            SourcePos pos = lx_.next().pos;
            left = binary("or", pos, std::move(left), parseAnd());
        }
        return left;
    }

  private:
    // Counts the nesting of parseOr, parseNot and parseUnary, the methods that recurse, and the
    // destructor lowers depth_ on return so only the current chain counts. Each parenthesis level
    // passes all three and adds 3: the atom inside 19 nested parentheses reaches depth 60 and is
    // accepted, while a 20th level fails at 61.
    struct Guard {
        explicit Guard(ExpressionParser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) fail(p_.lx_.pos(), "this expression is nested too deeply");
        }
        ~Guard() { --p_.depth_; }
        ExpressionParser& p_;
    };

    // Every binary node, of any operator, adds to parts_ for the whole expression, so the 401st
    // operator fails however it is grouped; not, unary minus and calls are not counted.
    ExprPtr binary(const std::string& op, SourcePos pos, ExprPtr l, ExprPtr r) {
        if (++parts_ > kMaxParts)
            fail(pos, "this expression is too long; split it into several rules");
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Binary;
        e->text = op;
        e->pos = pos;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    // Needs no Guard of its own, since each operand goes through parseNot, which has one.
    ExprPtr parseAnd() {
        ExprPtr left = parseNot();
        while (lx_.peek().kind == Token::Word && lx_.peek().text == "and") {
            SourcePos pos = lx_.next().pos;
            left = binary("and", pos, std::move(left), parseNot());
        }
        return left;
    }

    // Not binds looser than comparisons, so "not a = b" is not (a = b); each repeated "not"
    // recurses once and adds to depth_.
    ExprPtr parseNot() {
        Guard g(*this);
        if (lx_.peek().kind == Token::Word && lx_.peek().text == "not") {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Not;
            e->pos = lx_.next().pos;
            e->args.push_back(parseNot());
            return e;
        }
        return parseComparison();
    }

    // Takes at most one comparison or "in": in "a < b < c" the second "<" is left unread for the
    // caller's endOfLine or expect to report. Tokens are compared whole, so "<=" never matches
    // "<".
    ExprPtr parseComparison() {
        ExprPtr left = parseSum();
        const Token& t = lx_.peek();
        static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        for (const char* op : ops)
            if (t.kind == Token::Symbol && t.text == op) {
                SourcePos pos = lx_.next().pos;
                return binary(op, pos, std::move(left), parseSum());
            }
        if (t.kind == Token::Word && t.text == "in") {
            SourcePos pos = lx_.next().pos;
            return binary("in", pos, std::move(left), parseSum());
        }
        return left;
    }

    ExprPtr parseSum() {
        ExprPtr left = parseProduct();
        while (lx_.peek().kind == Token::Symbol &&
               (lx_.peek().text == "+" || lx_.peek().text == "-")) {
            Token op = lx_.next();
            left = binary(op.text, op.pos, std::move(left), parseProduct());
        }
        return left;
    }

    ExprPtr parseProduct() {
        ExprPtr left = parseUnary();
        while (lx_.peek().kind == Token::Symbol &&
               (lx_.peek().text == "*" || lx_.peek().text == "/")) {
            Token op = lx_.next();
            left = binary(op.text, op.pos, std::move(left), parseUnary());
        }
        return left;
    }

    // Unary minus binds tightest, so "-a * b" is (-a) * b, and "- - x" nests two Negate nodes.
    ExprPtr parseUnary() {
        Guard g(*this);
        if (lx_.peek().kind == Token::Symbol && lx_.peek().text == "-") {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Negate;
            e->pos = lx_.next().pos;
            e->args.push_back(parseUnary());
            return e;
        }
        return parsePrimary();
    }

    ExprPtr parsePrimary() {
        // Always consumes one token; the node built here is replaced when the token opens a group.
        Token t = lx_.next();
        auto e = std::make_unique<Expr>();
        e->pos = t.pos;
        switch (t.kind) {
        case Token::Number: {
            // A number holds only digits and dots: "1.2.3" (two dots), "." (no digit) and anything
            // with 16 or more digits fail, and the text is kept as written.
            std::size_t digits = 0, dots = 0;
            for (char c : t.text) {
                if (c == '.')
                    ++dots;
                else if (std::isdigit(static_cast<unsigned char>(c)))
                    ++digits;
                else
                    fail(t.pos, "\"" + t.text + "\" is not a number");
            }
            if (dots > 1 || digits == 0 || digits > 15)
                fail(t.pos, "\"" + t.text + "\" is not a number this program can hold");
            e->kind = Expr::Number;
            e->text = t.text;
            return e;
        }
        case Token::String:
            e->kind = Expr::Text;
            e->text = t.text;
            return e;
        case Token::Word:
            // yes and no always read as booleans, so no field or call can carry those names.
            if (t.text == "yes" || t.text == "no") {
                e->kind = Expr::Bool;
                e->text = t.text;
                return e;
            }
            // A word followed directly by "(" is a call; "f()" has no arguments, and each argument
            // is a full expression read from parseOr.
            if (lx_.peek().kind == Token::Symbol && lx_.peek().text == "(") {
                lx_.next();
                e->kind = Expr::Call;
                e->text = t.text;
                if (!lx_.accept(")")) {
                    do {
                        e->args.push_back(parseOr());
                    } while (lx_.accept(","));
                    lx_.expect(")", "\")\" after the arguments of " + t.text);
                }
                return e;
            }
            // Any other word names a field.
            e->kind = Expr::Field;
            e->text = t.text;
            return e;
        case Token::Symbol:
            if (t.text == "(") {
                // A group yields the inner node itself, with the inner position, and adds no node
                // of its own.
                e = parseOr();
                lx_.expect(")", "a closing \")\"");
                return e;
            }
            break;
        case Token::End:
            fail(t.pos, "an expression is missing here");
        }
        fail(t.pos, "unexpected " + describe(t) + " in an expression");
    }

    Lexer& lx_;
    int depth_ = 0;
    int parts_ = 0;
};

} // namespace

// Each call gets a new parser, so depth and part counts never carry over from an earlier
// expression.
ExprPtr parseExpression(Lexer& lexer) {
    return ExpressionParser(lexer).parseOr();
}

} // namespace lawcrate::authoring
