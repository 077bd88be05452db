// The interpreter loop of the logic machine and every opcode. The opcode
// table itself is in template/logic_opcodes.h.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/cdate.h"
#include "engine/document_answers.h"
#include "engine/external_methods.h"
#include "engine/logic_machine.h"
#include "engine/number_words.h"
#include "template/logic_decoder.h"
#include "template/logic_opcodes.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// What a stack slot or register A holds. A field reference that could not be read as an answer
// keeps kFieldRef.
enum Tag : std::uint8_t { kNoTag = 0, kWord = 1, kNumber = 2, kText = 3, kFieldRef = 4 };

struct StackValue {
    Tag tag = kNoTag;
    std::uint16_t word = 0; // the word, a text's length, or a field number
    double number = 0;
    std::string text;
};

// What a program may do that ends its run.
struct RunEnds {
    bool success;
};

// Field kinds whose answers the interpreter reads and writes as text; a resolving pop and
// buildAnswer both switch on it.
bool isTextKind(std::uint16_t kind) {
    switch (kind) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}
bool isNumberKind(std::uint16_t kind) {
    return kind == 2 || kind == 3;
}
bool isWordKind(std::uint16_t kind) {
    return kind == 9 || kind == 10 || kind == 13 || kind == 14;
}
constexpr std::uint16_t kDateKind = 1;
constexpr std::uint16_t kChoiceKind = 10;
constexpr std::uint16_t kRepeatGroupKind = 14;

// A text's leading decimal number, 0 when there is none.
double leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                text[at] == '\r' || text[at] == '\f' || text[at] == '\v'))
        ++at;
    if (at < text.size() && text[at] == '+') ++at;
    double value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

// Shortest text that reads back to the same double: 3.0 gives "3" and 0.5 gives "0.5".
std::string decimalText(double v) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Upper case with the Windows-1252 letter mapping, accented letters included.
char upperCp1252(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
    switch (b) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

// With lettersOnly set, only ASCII a to z change, which is UCASE's rule; otherwise upperCp1252's
// mapping is used, which is UPPER's and the lookups' rule.
std::string upperCased(std::string text, bool lettersOnly) {
    for (char& c : text)
        c = lettersOnly ? ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c) : upperCp1252(c);
    return text;
}

int compareText(const std::string& a, const std::string& b) {
    return a.compare(b); // std::string compares as unsigned bytes
}

} // namespace

// One run of one program. Lives only for the run.
class Interpreter {
  public:
    // Keeps references to the machine's rule base and program image. start_ is the program's first
    // byte, to which every pass and every GOTO offset is relative.
    Interpreter(CLogicMachine& m, std::uint16_t program, bool allow, bool seriesEnd)
        : m_(m), rb_(m.ruleBase_), image_(m.ruleBase_.image()), start_(program), allow_(allow),
          seriesEnd_(seriesEnd) {}

    bool run();

  private:
    // Two budgets: the steps of this run and the machine's steps across runs. The && stops the
    // second counter from growing once this run's budget is spent.
    bool countStep() {
        return ++steps_ <= m_.stepBudget && ++m_.evaluationSteps <= m_.evaluationStepBudget;
    }
    // Every item an opcode loops over costs a step, so a count taken from
    // the stack cannot make one instruction do unbounded work.
    void charge() {
        if (!countStep()) throw Failed{};
    }
    // Failure of the run: thrown from deep inside an opcode.
    struct Failed {};

    std::uint8_t byteAt(std::size_t at) const {
        // Any read past the image throws, so a program that runs off its end, or an inline operand
        // cut short, fails the run.
        if (at >= image_.size()) throw Failed{};
        return image_[at];
    }
    // Little-endian word from the two bytes after the opcode: bytes 0x34 0x12 give 0x1234. pc_ is
    // left on the last operand byte, so the run loop's advance lands on the next opcode.
    std::uint16_t inlineWord() {
        std::uint16_t v = byteAt(pc_ + 1) | (byteAt(pc_ + 2) << 8);
        pc_ += 2;
        return v;
    }
    // Bytes after the opcode up to their zero terminator. An image with no zero throws through
    // byteAt.
    std::string inlineText() {
        std::string text;
        while (byteAt(pc_ + 1) != 0)
            text += static_cast<char>(image_[++pc_]);
        ++pc_; // left on the terminating zero
        return text;
    }

    // The stack.
    void push(StackValue v);
    void pushWord(std::uint16_t w) { push({kWord, w, 0, {}}); }
    void pushNumber(double n) { push({kNumber, 0, n, {}}); }
    void pushText(std::string t) {
        // The length is kept in the slot's word. push() rejects text over kTextLimit before the
        // slot is stored.
        auto length = static_cast<std::uint16_t>(t.size());
        push({kText, length, 0, std::move(t)});
    }
    void pushField(std::uint16_t f) { push({kFieldRef, f, 0, {}}); }
    // Pops into register A; false when the stack was empty or a resolving
    // pop named no field (failed is then set).
    bool pop(bool resolve, bool intoB = false);
    bool popResolved(bool intoB = false) { return pop(true, intoB); }
    bool popField() { return pop(false); }

    // Answers.
    CcsiField* field(std::uint16_t number) const { return m_.template_.FindFieldByNumber(number); }
    std::optional<AnswerValue> answer(const CcsiField& f, std::uint16_t instance) const {
        return m_.answers_.GetAnswer(f.token(), instance);
    }
    std::uint16_t count(const CcsiField& f) const { return m_.answers_.CountAnswers(f.token()); }
    void store(const CcsiField& f, const AnswerValue& v, std::uint16_t instance) {
        m_.answers_.SetAnswer(v, f, instance, true);
    }
    void markComputed(const CcsiField& f) { MarkComputed(rb_, f.nodeIndex); }
    bool inRepeatingGroup(const CcsiField& f) const { return f.EnclosingRepeatGroup() != nullptr; }
    double numberOf(const std::optional<AnswerValue>& a) const;
    std::string textOf(const std::optional<AnswerValue>& a) const;

    // Register A as a value of one form.
    double aNumber() const;
    std::uint16_t aWord() const;
    std::optional<AnswerValue> buildAnswer(const CcsiField& target) const;

    bool step(std::uint8_t opcode);
    void binary(std::uint8_t opcode);
    void elementWiseMul(const CcsiField& left, const CcsiField& right);
    void assign(bool defaultMode);
    void number();
    void separators();
    void sync();
    void exclusive();
    void callExternal();
    void forEach();
    void age();
    void lookupSum();
    void lookupSum1();
    void upper();
    void sumN();

    CLogicMachine& m_;
    RuleBase& rb_;
    const std::vector<std::uint8_t>& image_;
    std::size_t start_;
    std::size_t pc_ = 0;
    bool allow_;
    bool seriesEnd_;
    std::uint64_t steps_ = 0;

    std::vector<StackValue> stack_;
    std::size_t stackBytes_ = 0;

    Tag typeA_ = kNoTag;
    std::string textA_, textB_;
    std::uint16_t wordA_ = 0, wordB_ = 0;
    double numberA_ = 0, numberB_ = 0;
    std::uint16_t fieldA_ = 0, fieldB_ = 0;
    bool stop_ = false;
    bool sourceRepeating_ = false;
    const CcsiField* sourceField_ = nullptr;
    bool loop_ = false;
    std::uint16_t passIndex_ = 0;
    std::uint16_t passCount_ = 0;
    bool ended_ = false;        // an opcode ended the run with success
    bool unresolvable_ = false; // the last resolving pop named no field
};

// Each slot costs its text's size plus 9 toward kStackLimit. pop() and sumN subtract the same
// amount, so stackBytes_ is always the total of the live slots.
void Interpreter::push(StackValue v) {
    if (v.text.size() > CLogicMachine::kTextLimit) throw Failed{};
    stackBytes_ += v.text.size() + 9;
    if (stackBytes_ > CLogicMachine::kStackLimit) throw Failed{};
    stack_.push_back(std::move(v));
}

// With intoB set, register A is first copied to B. After pop() followed by pop(true), B therefore
// holds the top value and A the one under it. On an empty stack only fieldA_, textA_ and
// unresolvable_ are reset.
bool Interpreter::pop(bool resolve, bool intoB) {
    if (intoB) {
        textB_ = textA_;
        wordB_ = wordA_;
        numberB_ = numberA_;
        fieldB_ = fieldA_;
    }
    fieldA_ = 0;
    textA_.clear();
    unresolvable_ = false;
    if (stack_.empty()) return false;
    StackValue v = std::move(stack_.back());
    stack_.pop_back();
    stackBytes_ -= v.text.size() + 9;
    typeA_ = v.tag;
    switch (v.tag) {
    case kWord:
        wordA_ = v.word;
        break;
    case kNumber:
        numberA_ = v.number;
        break;
    case kText:
        textA_ = std::move(v.text);
        wordA_ = v.word;
        break;
    default:
        wordA_ = v.word;
        fieldA_ = v.word;
        // Every field reference popped clears sourceRepeating_, whether or not it is then
        // resolved.
        sourceRepeating_ = false;
        break;
    }
    if (v.tag != kFieldRef || !resolve) return true;

    const CcsiField* f = field(fieldA_);
    if (!f) {
        unresolvable_ = true; // the binary operators fail on it; others go on
        return true;
    }
    std::optional<AnswerValue> a;
    // Inside a repeating instance, the instances are searched from the current one down to 0 for
    // the first answer. For example, with current instance 2 and only instance 0 answered,
    // instances 2 and 1 are tried and 0 is found. With no answer at all, the empty value is taken,
    // so the reference still resolves.
    if (m_.currentInstance) {
        for (int i = *m_.currentInstance; i >= 0 && !a; --i)
            a = answer(*f, static_cast<std::uint16_t>(i));
        if (!a) a = AnswerValue(); // the empty value of the field's form
    } else {
        // Outside an instance, the answer at the FOREACH pass index is used; this is 0 when there
        // is no loop.
        a = answer(*f, passIndex_);
    }
    sourceRepeating_ = f->repeating != 0;
    sourceField_ = f;
    // An unanswered field, or a repeat group, stays a field reference with fieldA_ set. The binary
    // operators then treat it as taking the other operand's type.
    if (!a || f->kind == kRepeatGroupKind) return true; // stays a reference
    if (isTextKind(f->kind)) {
        typeA_ = kText;
        textA_ = textOf(a);
        wordA_ = static_cast<std::uint16_t>(textA_.size());
    } else if (f->kind == kDateKind || isNumberKind(f->kind)) {
        typeA_ = kNumber;
        numberA_ = numberOf(a);
    } else {
        typeA_ = kWord;
        wordA_ = a->asWord();
    }
    return true;
}

// A Long answer is a date's day number. Text gives its leading number, and a missing answer gives
// 0.
double Interpreter::numberOf(const std::optional<AnswerValue>& a) const {
    if (!a) return 0;
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Double:
        return a->asNumber();
    case ValueType::Long:
        return a->asDate();
    case ValueType::Word:
        return a->asWord();
    case ValueType::Text:
        return leadingNumber(a->asText());
    default:
        return 0;
    }
}

std::string Interpreter::textOf(const std::optional<AnswerValue>& a) const {
    if (!a) return {};
    switch (static_cast<ValueType>(a->type())) {
    case ValueType::Text:
        return a->asText();
    case ValueType::Double:
        return decimalText(a->asNumber());
    case ValueType::Long:
        return std::to_string(a->asDate());
    case ValueType::Word:
        return std::to_string(a->asWord());
    default:
        return {};
    }
}

// Register A as a number. A field reference or an empty slot gives 0.
double Interpreter::aNumber() const {
    switch (typeA_) {
    case kNumber:
        return numberA_;
    case kWord:
        return wordA_;
    case kText:
        return leadingNumber(textA_);
    default:
        return 0;
    }
}

// Numbers are truncated, then wrapped into 16 bits. For example, 70000.7 becomes 70000, which
// wraps to 4464, and -1 becomes 65535. A non-finite number gives 0.
std::uint16_t Interpreter::aWord() const {
    switch (typeA_) {
    case kWord:
        return wordA_;
    case kNumber: {
        double t = std::trunc(numberA_);
        return std::isfinite(t)
                   ? static_cast<std::uint16_t>(static_cast<std::int64_t>(std::fmod(t, 65536.0)))
                   : 0;
    }
    case kText:
        return static_cast<std::uint16_t>(leadingNumber(textA_));
    default:
        return 0;
    }
}

// The answer an assignment writes into target, by the target's kind; none
// when nothing is to be written.
std::optional<AnswerValue> Interpreter::buildAnswer(const CcsiField& target) const {
    // Some values write nothing: an empty text, a date outside 1 to 2147483647 after truncation,
    // and a choice word of 0. Kinds that are not text, date, number or word also write nothing.
    if (isTextKind(target.kind)) {
        std::string text = typeA_ == kText     ? textA_
                           : typeA_ == kNumber ? decimalText(numberA_)
                           : typeA_ == kWord   ? std::to_string(wordA_)
                                               : std::string();
        if (text.empty()) return std::nullopt;
        return AnswerValue::text(std::move(text));
    }
    if (target.kind == kDateKind) {
        double day = std::trunc(aNumber());
        if (!(day > 0) || day > 2147483647.0) return std::nullopt;
        return AnswerValue::date(static_cast<std::int32_t>(day));
    }
    if (isNumberKind(target.kind)) return AnswerValue::number(aNumber());
    if (isWordKind(target.kind)) {
        std::uint16_t w = aWord();
        if (target.kind == kChoiceKind && w == 0) return std::nullopt;
        return AnswerValue::word(w);
    }
    return std::nullopt;
}

// The outer loop runs the program again from start_ for each FOREACH pass. passCount_ stays 0 when
// there is no FOREACH, so the run returns after its first pass, since 1 >= 0. A program whose
// first byte is kEnd still counts as one pass. Each instruction and each new pass costs a step.
bool Interpreter::run() {
    try {
        for (;;) {
            pc_ = start_;
            if (byteAt(pc_) != RuleBase::kEnd) {
                for (;;) {
                    if (!countStep()) return false;
                    if (!step(byteAt(pc_))) return false;
                    if (ended_) return true;
                    ++pc_;
                    if (byteAt(pc_) == RuleBase::kEnd) break;
                }
            }
            ++passIndex_;
            if (passIndex_ >= passCount_) return true;
            if (!countStep()) return false;
        }
    } catch (const Failed&) {
        return false;
    }
}

// Executes the instruction at the program counter; false ends the run with
// failure.
bool Interpreter::step(std::uint8_t opcode) {
    switch (static_cast<Opcode>(opcode)) {
    case Opcode::PUSHW:
        pushWord(inlineWord());
        break;
    case Opcode::PUSHN:
        pushNumber(leadingNumber(inlineText()));
        break;
    case Opcode::PUSHS:
        pushText(inlineText());
        break;
    case Opcode::PUSHF:
        pushField(inlineWord());
        break;
    // The offset is counted from the program's start. One is taken off because run() advances pc_
    // after the step: offset 10 lands on start_ + 10.
    case Opcode::GOTO: {
        std::uint16_t offset = inlineWord();
        pc_ = start_ + offset - 1; // the loop's advance lands on the target
        break;
    }
    case Opcode::ADD:
    case Opcode::SUB:
    case Opcode::MUL:
    case Opcode::DIV:
    case Opcode::EQ:
    case Opcode::NE:
    case Opcode::GT:
    case Opcode::LT:
    case Opcode::GE:
    case Opcode::LE:
    case Opcode::AND:
    case Opcode::OR:
        binary(opcode);
        break;
    // The list is the top value and the sought item is the value under it. The list is split at
    // commas and each element is compared exactly, with no trimming: "x,y,z" finds "y" on its
    // second element, but not " y". An empty list finds nothing. Each element costs a step.
    case Opcode::INLIST: {
        popResolved();
        popResolved(true);
        bool found = false;
        std::string_view list = textB_;
        while (!list.empty() && !found) {
            charge();
            std::size_t comma = list.find(',');
            found = list.substr(0, comma) == textA_;
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        }
        pushWord(found ? 1 : 0);
        break;
    }
    case Opcode::NUMBER:
        number();
        break;
    // Stack, from the top: the field count n, then n field references, then the page text. The
    // references are stored from the end backwards so that fieldList keeps their push order. The
    // run then ends with success.
    case Opcode::PAGE: {
        popResolved();
        std::uint16_t n = aWord();
        std::vector<std::uint16_t> fields(n);
        for (std::uint16_t i = n; i > 0; --i) {
            charge();
            popField();
            fields[i - 1] = fieldA_;
        }
        popResolved();
        m_.pageText = textA_;
        m_.fieldList = std::move(fields);
        m_.pageFlag = true;
        ended_ = true;
        break;
    }
    case Opcode::SEPARATORS:
        separators();
        break;
    case Opcode::SKIPIF:
        popResolved();
        // A word of 1 moves pc_ past the next four bytes.
        if (aWord() == 1) pc_ += 4;
        break;
    case Opcode::DROP2:
        popField();
        popResolved();
        break;
    case Opcode::SET:
    case Opcode::SET_61:
    case Opcode::SET_68: {
        // SET assigns in default mode only if stop_ was left set, and it always clears stop_.
        bool defaultMode = stop_;
        stop_ = false;
        assign(defaultMode);
        break;
    }
    // Default mode writes only where the target has no answer; it never replaces one.
    case Opcode::DEFAULT:
        stop_ = true;
        assign(true);
        stop_ = false;
        break;
    case Opcode::UPPER:
        upper();
        break;
    case Opcode::SYNC:
        sync();
        break;
    case Opcode::FAIL:
        return false;
    case Opcode::RETURN:
        // The result flag is the allow argument the run was started with.
        m_.resultFlag = allow_;
        m_.resultKind = CLogicMachine::ResultKind::Return;
        ended_ = true;
        break;
    case Opcode::RETVAL:
        // At a series end the result is false and nothing is popped. When allowed, the popped word
        // plus one becomes the value, so 3 gives 4. Otherwise the flag stays as it was.
        if (seriesEnd_) {
            m_.resultFlag = false;
        } else if (allow_) {
            popResolved();
            m_.resultFlag = true;
            m_.resultValue = static_cast<std::uint16_t>(aWord() + 1);
        }
        m_.resultKind = CLogicMachine::ResultKind::RetVal;
        ended_ = true;
        break;
    case Opcode::CALLEXT:
        callExternal();
        break;
    case Opcode::FOREACH:
        forEach();
        break;
    case Opcode::EXCLUSIVE:
        exclusive();
        break;
    case Opcode::AGE:
        age();
        break;
    case Opcode::WORDS:
        popResolved();
        pushText(NumberWords(aNumber(), false));
        break;
    case Opcode::AMOUNT:
        popResolved();
        pushText(NumberWords(aNumber(), true));
        break;
    case Opcode::UCASE:
        popResolved();
        pushText(upperCased(textA_, true));
        break;
    // Register B holds the top value and A the one under it, so the texts join in push order:
    // pushing "ab" then "cd" gives "abcd".
    case Opcode::CONCAT:
        popResolved();
        popResolved(true);
        pushText(textA_ + textB_);
        break;
    // A count n sits on top, with n pairs under it. Each pair is popped flag first, then value, so
    // each value was pushed before its flag. Only values whose flag word is exactly 1 are added.
    case Opcode::SUMIF: {
        popResolved();
        std::uint16_t n = aWord();
        double sum = 0;
        for (std::uint16_t i = 0; i < n; ++i) {
            charge();
            popResolved();
            bool counted = aWord() == 1;
            popResolved();
            if (counted) sum += aNumber();
        }
        pushNumber(sum);
        break;
    }
    case Opcode::NOTNEG1:
        popResolved();
        // Pushes 0 only for a value that truncates to -1, so -1.5 also gives 0.
        pushWord(std::trunc(aNumber()) == -1 ? 0 : 1);
        break;
    case Opcode::TONUM:
    case Opcode::TONUM_110:
        popResolved();
        pushNumber(aNumber());
        break;
    case Opcode::SKIP: {
        std::uint16_t n = inlineWord();
        // Moves past n bytes following the inline word.
        pc_ += n;
        break;
    }
    case Opcode::SUMN:
        sumN();
        break;
    // Sums every answered instance of the field; a missing instance adds 0. An unknown field gives
    // 0.
    case Opcode::SUMFIELD: {
        popField();
        double sum = 0;
        if (const CcsiField* f = field(fieldA_))
            for (std::uint16_t i = 0, n = count(*f); i < n; ++i) {
                charge();
                sum += numberOf(answer(*f, i));
            }
        pushNumber(sum);
        break;
    }
    case Opcode::LOOKUPSUM1:
        lookupSum1();
        break;
    case Opcode::LOOKUPSUM:
        lookupSum();
        break;
    case Opcode::ISKNOWN: {
        popField();
        const CcsiField* f = field(fieldA_);
        pushWord(f && IsValid(rb_, f->nodeIndex) ? 1 : 0);
        break;
    }
    case Opcode::ZERO:
    case Opcode::ZERO_206:
        pushWord(0);
        break;
    case Opcode::ONE:
    case Opcode::ONE_207:
        pushWord(1);
        break;
    case Opcode::JOINT:
        pushText(std::string(kRoleJoint));
        break;
    // The pushed word is the opcode's own byte, which NUMBER later reads as its style.
    case Opcode::STYLE_LOWER_LETTER:
    case Opcode::STYLE_UPPER_LETTER:
    case Opcode::STYLE_205:
    case Opcode::STYLE_UPPER_ROMAN:
    case Opcode::STYLE_LOWER_ROMAN:
        pushWord(opcode);
        break;
    case Opcode::SPOUSE:
        pushText(std::string(kRoleSpouse));
        break;
    case Opcode::TESTATOR:
        pushText(std::string(kRoleTestator));
        break;
    case Opcode::TSPOUSE:
        pushText(std::string(kRoleTestatorsSpouse));
        break;
    case Opcode::WILLMAKER:
        pushText(std::string(kRoleWillmaker));
        break;
    default:
        // END is never stepped, because run() stops at it before calling step().
        break; // END cannot be met here; every other byte does nothing
    }
    return true;
}

// The right operand is popped first. After the second pop, A holds the left operand and B the
// right, so SUB computes left minus right in push order. A reference to a field that does not
// exist fails the run.
void Interpreter::binary(std::uint8_t opcode) {
    popResolved();
    if (unresolvable_) throw Failed{};
    const Tag tagY = typeA_;
    popResolved(true);
    if (unresolvable_) throw Failed{};
    Tag tagX = typeA_;

    // The same test the loader's check and the disassembler make.
    if (opcode == static_cast<std::uint8_t>(Opcode::MUL) &&
        AreElementWiseFactors(m_.template_, fieldA_, fieldB_)) {
        // Ends the run from inside elementWiseMul; no value is pushed.
        elementWiseMul(*field(fieldA_), *field(fieldB_));
        return;
    }

    // The operation's type.
    if (tagX == kFieldRef) tagX = tagY;
    Tag type;
    auto numberOfOperand = [&](Tag tag, double number, std::uint16_t word,
                               const std::string& text) {
        return tag == kNumber ? number
               : tag == kWord ? double(word)
               : tag == kText ? leadingNumber(text)
                              : 0.0;
    };
    double x = 0, y = 0;
    // Same tags keep that type, and any number operand makes both numbers. Otherwise the left
    // operand decides: word with text is word arithmetic, text with word is text.
    if (tagX == tagY)
        type = tagX;
    else if (tagX == kNumber || tagY == kNumber)
        type = kNumber;
    else
        type = tagX;
    if (type == kNumber) {
        x = numberOfOperand(tagX, numberA_, wordA_, textA_);
        y = numberOfOperand(tagY, numberB_, wordB_, textB_);
    }
    // AND and OR test these word registers whatever the operands' type. A text's word is its
    // length, so any non-empty text counts as true.
    const std::uint16_t wx = wordA_, wy = wordB_;
    int order = 0; // for the comparisons
    if (type == kWord)
        order = wx < wy ? -1 : wx > wy ? 1 : 0;
    else if (type == kNumber)
        order = x < y ? -1 : x > y ? 1 : 0;
    else
        order = compareText(textA_, textB_);

    switch (static_cast<Opcode>(opcode)) {
    case Opcode::ADD:
        // Word arithmetic wraps at 16 bits: 3 - 5 gives 65534, and 300 * 300 gives 24464.
        if (type == kWord)
            pushWord(static_cast<std::uint16_t>(wx + wy));
        else if (type == kNumber)
            pushNumber(x + y);
        else
            pushText(textA_ + textB_);
        break;
    // Subtracting texts pushes the number 0.
    case Opcode::SUB:
        if (type == kWord)
            pushWord(static_cast<std::uint16_t>(wx - wy));
        else
            pushNumber(type == kNumber ? x - y : 0);
        break;
    case Opcode::MUL:
        if (type == kWord)
            pushWord(static_cast<std::uint16_t>(std::uint32_t(wx) * wy));
        else
            pushNumber(type == kNumber ? x * y : 0);
        break;
    // Division by zero pushes 0, for words and numbers alike.
    case Opcode::DIV:
        if (type == kWord)
            pushWord(wy == 0 ? 0 : static_cast<std::uint16_t>(wx / wy));
        else
            pushNumber(type == kNumber && y != 0 ? x / y : 0);
        break;
    case Opcode::EQ:
        pushWord(order == 0);
        break;
    case Opcode::NE:
        pushWord(order != 0);
        break;
    case Opcode::GT:
        pushWord(order > 0);
        break;
    case Opcode::LT:
        pushWord(order < 0);
        break;
    case Opcode::GE:
        pushWord(order >= 0);
        break;
    case Opcode::LE:
        pushWord(order <= 0);
        break;
    case Opcode::AND:
        pushWord(wx != 0 && wy != 0);
        break;
    case Opcode::OR:
        pushWord(wx != 0 || wy != 0);
        break;
    default:
        break;
    }
}

// Left and right are repeating number fields: the product of each instance
// goes to the target field named by the instruction.
void Interpreter::elementWiseMul(const CcsiField& left, const CcsiField& right) {
    // The target field's number follows one unread byte after the opcode. There is one product for
    // each instance of the right factor. An instance missing either answer stores the last product
    // again, which is 0 before any product.
    ++pc_; // a byte that is not read
    const CcsiField* target = field(inlineWord());
    double product = 0;
    for (std::uint16_t i = 0, n = count(right); i < n; ++i) {
        charge();
        auto l = answer(left, i), r = answer(right, i);
        if (l && r) product = numberOf(l) * numberOf(r);
        if (target) {
            store(*target, AnswerValue::number(product), i);
            markComputed(*target);
        }
    }
    // Ends the run with success once every instance has been written.
    stop_ = true;
    ended_ = true;
}

// The target field reference is on top and the value is under it. The target is marked computed
// even when nothing is then written. Inside a FOREACH loop, only the current pass's instance is
// written.
void Interpreter::assign(bool defaultMode) {
    popField();
    const CcsiField* target = field(fieldA_);
    popResolved();
    if (!target) return;
    markComputed(*target);
    std::optional<AnswerValue> built = buildAnswer(*target);
    if (!built) return;

    // Stores at one instance: always when there is no answer, else when it
    // differs and the assignment may replace.
    auto writeAt = [&](const AnswerValue& value, std::uint16_t instance) {
        std::optional<AnswerValue> old = answer(*target, instance);
        if (!old || (!defaultMode && !(*old == value))) store(*target, value, instance);
    };
    if (loop_) {
        writeAt(*built, passIndex_);
        return;
    }
    const CcsiField* group = target->EnclosingRepeatGroup();
    // A repeating source copies into a target in a repeat group instance by instance. Instance 0
    // takes the built value, each later instance takes the source's own answer, and any instance
    // newly written after 0 also marks its group's instance with word 1. A source with no answers
    // still runs once, for instance 0.
    if (group && sourceRepeating_ && sourceField_) {
        std::uint16_t n = count(*sourceField_);
        for (std::uint32_t s = 0; s < std::max<std::uint32_t>(n, 1); ++s) {
            charge();
            auto instance = static_cast<std::uint16_t>(s);
            std::optional<AnswerValue> value = s == 0 ? built : answer(*sourceField_, instance);
            if (!value) continue;
            std::optional<AnswerValue> old = answer(*target, instance);
            if (!old) {
                store(*target, *value, instance);
                if (s > 0 && !answer(*group, instance))
                    store(*group, AnswerValue::word(1), instance);
            } else if (!defaultMode && !(*old == *value)) {
                store(*target, *value, instance);
            }
        }
    } else if (group) {
        writeAt(*built, 0);
        std::optional<AnswerValue> first = answer(*target, 0);
        if (!first) return;
        for (std::uint16_t i = 1, n = count(*target); i < n; ++i) {
            charge();
            std::optional<AnswerValue> old = answer(*target, i);
            if (old && !defaultMode && !(*old == *first)) store(*target, *first, i);
        }
    } else {
        writeAt(*built, 0);
    }
}

// Stack, from the top: style, count n, and n field references. The numbering follows pop order, so
// it starts with the field pushed last. The counter runs on across fields: a field with two group
// instances gets 1 and 2, and a field outside any group after it gets 3. An answer is stored only
// when its text differs.
void Interpreter::number() {
    popResolved();
    std::uint16_t style = aWord();
    popResolved();
    std::uint16_t n = aWord();
    std::vector<std::uint16_t> fields;
    for (std::uint16_t i = 0; i < n; ++i) {
        charge();
        popField();
        fields.push_back(fieldA_);
    }
    std::uint32_t running = 0;
    for (std::uint16_t number : fields) {
        const CcsiField* f = field(number);
        if (!f) continue;
        std::uint16_t last = 0;
        if (const CcsiField* group = f->EnclosingRepeatGroup()) {
            // A field outside any repeat group, or in a group with no instances, numbers only
            // instance 0.
            std::uint16_t k = count(*group);
            if (k > 0) last = static_cast<std::uint16_t>(k - 1);
        }
        if (m_.answers_.AnyGroupOff(*f, last)) continue;
        for (std::uint32_t index = 0; index <= last; ++index) {
            charge();
            ++running;
            std::string text;
            switch (style) {
            case 203:
                text = LetterOf(static_cast<int>(running), false);
                break;
            case 204:
                text = LetterOf(static_cast<int>(running), true);
                break;
            case 208:
                text = RomanOf(static_cast<int>(running), true);
                break;
            case 209:
                text = RomanOf(static_cast<int>(running), false);
                break;
            default:
                text = std::to_string(running);
                break;
            }
            auto instance = static_cast<std::uint16_t>(index);
            if (textOf(answer(*f, instance)) != text) store(*f, AnswerValue::text(text), instance);
        }
    }
}

// Stack, from the top: the count n, three texts, then n pairs of a field reference over its
// condition. The instances are written from the highest down. The first written instance overall
// gets the first text popped, the second gets the second text, and every later one the third. For
// example, a group of three instances gets texts 1, 2 and 3 on instances 2, 1 and 0.
void Interpreter::separators() {
    popResolved();
    std::uint16_t n = aWord();
    std::string s[3];
    for (std::string& text : s) {
        popResolved();
        text = textA_;
    }
    std::uint32_t counter = 0;
    for (std::uint16_t i = 0; i < n; ++i) {
        charge();
        popField();
        const CcsiField* f = field(fieldA_);
        popResolved();
        bool condition = aWord() == 1;
        if (!f) continue;
        int highest = -1; // instances highest .. 0 are included
        if (const CcsiField* group = f->EnclosingRepeatGroup()) {
            if (m_.answers_.AnyGroupOff(*f, 0)) continue;
            std::uint16_t k = count(*group);
            // A group with no instances still writes instance 0 when its condition word is 1; a
            // field outside a group writes instance 0 only then.
            highest = k > 0 ? k - 1 : (condition ? 0 : -1);
        } else if (condition) {
            highest = 0;
        }
        for (int instance = highest; instance >= 0; --instance) {
            charge();
            ++counter;
            const std::string& text = counter == 1 ? s[0] : counter == 2 ? s[1] : s[2];
            store(*f, AnswerValue::text(text), static_cast<std::uint16_t>(instance));
        }
    }
}

// The changed field is the last one popped whose number is in the current page's field list. Its
// answer at the page instance is copied to instance 0 of every other listed field that lacks it or
// holds a different value. A count over kSyncLimit fails the run.
void Interpreter::sync() {
    popResolved();
    std::uint16_t n = aWord();
    if (n > CLogicMachine::kSyncLimit) throw Failed{};
    std::vector<const CcsiField*> fields;
    const CcsiField* changed = nullptr;
    for (std::uint16_t i = 0; i < n; ++i) {
        charge();
        popField();
        const CcsiField* f = field(fieldA_);
        fields.push_back(f);
        if (f && std::find(m_.fieldList.begin(), m_.fieldList.end(), fieldA_) != m_.fieldList.end())
            changed = f;
    }
    if (!changed) return;
    std::optional<AnswerValue> value = answer(*changed, m_.pageInstance);
    if (!value) return;
    for (const CcsiField* g : fields) {
        charge();
        if (!g || g == changed) continue;
        markComputed(*g);
        std::optional<AnswerValue> old = answer(*g, m_.pageInstance);
        if (!old || !(*old == *value)) store(*g, *value, 0);
    }
}

void Interpreter::exclusive() {
    // Runs only on fixpoint passes 0 and 1, and only when a page's field list is set. Otherwise
    // nothing is popped.
    if (m_.fixpointPass > 1 || m_.fieldList.empty()) return;
    popResolved();
    std::uint16_t n = aWord();
    bool triggered = false;
    for (std::uint16_t i = 0; i < n; ++i) {
        charge();
        popField();
        const CcsiField* f = field(fieldA_);
        if (!f ||
            std::find(m_.fieldList.begin(), m_.fieldList.end(), fieldA_) == m_.fieldList.end())
            continue;
        std::optional<AnswerValue> a = answer(*f, m_.pageInstance);
        // The first list is triggered by a listed field that is on the page and holds a nonzero
        // word at the page instance.
        if (a && a->asWord() != 0) triggered = true;
    }
    if (!triggered) return;
    popResolved();
    std::uint16_t m = aWord();
    for (std::uint16_t i = 0; i < m; ++i) {
        charge();
        popField();
        const CcsiField* g = field(fieldA_);
        // The second list's fields are popped on both passes, but they are reset and invalidated
        // only on pass 1.
        if (!g || m_.fixpointPass != 1) continue;
        // Reset to its default: kinds 9, 10, 13 and 14 take their default word.
        auto* control = dynamic_cast<const CcsiControlField*>(g);
        if (control && isWordKind(g->kind)) store(*g, AnswerValue::word(control->defaultWord), 0);
        InvalidateNode(rb_, g->nodeIndex);
    }
}

void Interpreter::callExternal() {
    popResolved();
    std::uint16_t n = aWord();
    // Method 1 only sets a flag for the machine's caller and pushes nothing.
    if (n == 1) {
        m_.externalMethod1Pending = true;
        return;
    }
    if (!m_.methods_) return;
    std::optional<ExternalValue> result = m_.methods_->CallExternalMethod(n);
    if (!result) return;
    using Kind = ExternalValue::Kind;
    switch (result->kind) {
    case Kind::Integer16:
    case Kind::Integer32:
    case Kind::Boolean:
    case Kind::Byte:
        // Integer results are cut to 16 bits.
        pushWord(static_cast<std::uint16_t>(result->integer));
        break;
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
        pushNumber(result->number);
        break;
    case Kind::Date:
        pushNumber(result->julianDay);
        break;
    case Kind::Text:
        pushText(result->text);
        break;
    }
}

// fieldA_ is saved before the pop so that a condition that is not a field reference can fall back
// to the field register from before. A popped word of 1 moves pc_ past the next four bytes. The
// pass count is taken only at the first FOREACH that finds a field with instances; assignments
// then write at the pass index.
void Interpreter::forEach() {
    fieldB_ = fieldA_;
    const std::uint16_t saved = fieldA_;
    popResolved();
    if (aWord() == 1) pc_ += 4;
    if (passCount_ == 0) {
        const CcsiField* f = field(fieldA_ ? fieldA_ : saved);
        passCount_ = f ? count(*f) : 0;
    }
    loop_ = true;
}

namespace {
// The interval from date d to reference date r, in words.
std::string intervalText(std::int32_t d, std::int32_t r) {
    // Reversed dates, or dates that are not positive, give a single blank.
    if (d <= 0 || r <= 0 || r < d) return " ";
    DateParts from = SplitDate(CDate(d)), to = SplitDate(CDate(r));
    int n = to.year - from.year;
    // For whole years, a reference date before the anniversary takes one year off. For example,
    // 2000-01-15 to 2003-03-10 gives "3 years".
    if (n >= 1 && (to.month < from.month || (to.month == from.month && to.day < from.day))) --n;
    const char* unit = "year";
    if (n == 0) {
        unit = "month";
        // Within a year the interval is counted in months. From 2003-01-15 to 2003-03-10 there are
        // 2 months, less one for the earlier day, so the result is "1 month". From 2002-03-15 to
        // 2003-03-10 the year drops to 0 and the count is 12, less one, so the result is "11
        // months".
        int m = to.month > from.month ? to.month - from.month : to.month - from.month + 12;
        if (m == 12 && to.month == from.month && to.day >= from.day) m = 0;
        bool adjusted = false;
        if (m > 1 && to.day < from.day) {
            --m;
            adjusted = true;
        }
        // One month with an earlier day, or no whole month at all, is counted in days instead:
        // 2003-01-15 to 2003-02-10 gives "26 days".
        if ((m == 1 && to.day < from.day && !adjusted) || m == 0) {
            unit = "day";
            n = r - d;
        } else {
            n = m;
        }
    }
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}
} // namespace

void Interpreter::age() {
    // The target field's number follows one unread byte. The dates field is on top and the
    // reference date's field is under it. The run ends with success whatever is found, and only a
    // dates field in a repeat group is used.
    ++pc_; // a byte that is not read
    const CcsiField* target = field(inlineWord());
    popResolved();
    const CcsiField* dates = field(fieldA_);
    const std::uint16_t datesNumber = fieldA_;
    popResolved();
    const CcsiField* reference = field(fieldA_);
    ended_ = true;
    if (!dates || datesNumber == 0 || !dates->EnclosingRepeatGroup() || !target) return;
    std::optional<AnswerValue> r = reference ? answer(*reference, 0) : std::nullopt;
    std::string text;
    for (std::uint16_t i = 0, n = count(*dates); i < n; ++i) {
        charge();
        std::optional<AnswerValue> d = answer(*dates, i);
        if (d && r)
            text = intervalText(static_cast<std::int32_t>(numberOf(d)),
                                static_cast<std::int32_t>(numberOf(r)));
        // Each instance of the dates field gets a text. An instance without a date keeps the
        // previous instance's text, which is empty before any, as does every instance when the
        // reference date has no answer.
        store(*target, AnswerValue::text(text), i);
        markComputed(*target);
    }
}

// Stack, from the top: mode m, the key, the amount field x, the text field y, one reference that
// is not read, and the stride taken from the last slot's word. The key is compared as pushed
// against upper-cased field text.
void Interpreter::lookupSum() {
    popResolved();
    std::uint16_t m = aWord();
    popResolved();
    std::string key = textA_;
    if (key.size() > CLogicMachine::kLookupKeyLimit) throw Failed{};
    popField();
    const std::uint16_t x = fieldA_;
    popField();
    const std::uint16_t y = fieldA_;
    popField();
    popField();
    const std::uint16_t stride = wordA_;
    double sum = 0;
    if (m == 1) {
        const CcsiField* fx = field(x);
        const CcsiField* fy = field(y);
        if (fx && fy)
            for (std::uint16_t i = 0, n = count(*fy); i < n; ++i) {
                charge();
                if (upperCased(textOf(answer(*fy, i)), false) != key) continue;
                std::optional<AnswerValue> amount = answer(*fx, i);
                sum = amount ? sum + numberOf(amount) : 0;
            }
    } else if (m >= 2) {
        // Groups of fields laid out at a fixed stride of field numbers.
        for (std::uint32_t j = 0; j < m; ++j) {
            charge();
            const CcsiField* fx = field(static_cast<std::uint16_t>(x + j * stride));
            const CcsiField* fy = field(static_cast<std::uint16_t>(y + j * stride));
            if (!fx || !fy) continue;
            std::optional<AnswerValue> flag = answer(*fx, 0);
            if (flag && numberOf(flag) != 0 && upperCased(textOf(answer(*fy, 0)), false) == key)
                sum += numberOf(flag);
        }
    }
    pushNumber(sum);
}

// Stack, from the top: a value that is not used, the count n, three field references, then the
// key. Over instances 0 to n - 1, f3's number is added wherever f1's word is nonzero and f2's text
// equals the key exactly.
void Interpreter::lookupSum1() {
    popResolved(); // not used
    popResolved();
    std::uint16_t n = aWord();
    popField();
    const CcsiField* f1 = field(fieldA_);
    popField();
    const CcsiField* f2 = field(fieldA_);
    popField();
    const CcsiField* f3 = field(fieldA_);
    popResolved();
    std::string key = textA_;
    if (key.size() > CLogicMachine::kLookupKeyLimit) throw Failed{};
    double sum = 0;
    if (f1 && f2 && f3)
        for (std::uint16_t i = 0; i < n; ++i) {
            charge();
            std::optional<AnswerValue> flag = answer(*f1, i);
            if (flag && flag->asWord() != 0 && textOf(answer(*f2, i)) == key)
                sum += numberOf(answer(*f3, i));
        }
    pushNumber(sum);
}

void Interpreter::upper() {
    popField();
    const CcsiField* f = field(fieldA_);
    if (!f) return;
    std::optional<AnswerValue> a = answer(*f, 0);
    if (!a || a->type() != static_cast<std::uint16_t>(ValueType::Text)) return;
    std::string text = upperCased(a->asText(), false);
    // When UPPER is the program's last instruction, the upper-cased text is written back to the
    // field. Otherwise it is pushed for what follows. A field without a text answer pushes
    // nothing.
    if (byteAt(pc_ + 1) == RuleBase::kEnd) {
        if (text != a->asText()) store(*f, AnswerValue::text(text), 0);
    } else {
        pushText(std::move(text));
    }
}

// Folds the k values under the count into one by combining pairs, k - 1 times, for example numbers
// 1, 2 and 4 into 7. The value under each pair decides how the two combine. The fold stops early
// when fewer than two slots remain.
void Interpreter::sumN() {
    popResolved();
    std::uint16_t k = aWord();
    for (std::uint16_t i = 1; i < k; ++i) {
        charge();
        if (stack_.size() < 2) return;
        StackValue y = std::move(stack_.back());
        stack_.pop_back();
        StackValue x = std::move(stack_.back());
        stack_.pop_back();
        stackBytes_ -= x.text.size() + y.text.size() + 18;
        if (x.tag == kWord)
            x.word = static_cast<std::uint16_t>(x.word + y.word);
        else if (x.tag == kNumber)
            x.number += y.number;
        else if (x.tag == kText) {
            x.text += y.text;
            x.word = static_cast<std::uint16_t>(x.text.size());
        }
        push(std::move(x));
    }
}

CLogicMachine::CLogicMachine(Template& t, DocumentAnswers& answers, ExternalMethods* methods)
    : template_(t), ruleBase_(t.info().ruleBase), answers_(answers), methods_(methods) {}

// pageFlag and resultKind are reset for each run; resultFlag and resultValue are not.
bool CLogicMachine::Run(std::uint16_t program, bool allow, bool seriesEnd) {
    // An external method that shows a window must not start a run of its own.
    if (running_) return false;
    running_ = true;
    pageFlag = false;
    resultKind = ResultKind::None;
    Interpreter interpreter(*this, program, allow, seriesEnd);
    bool ok = interpreter.run();
    running_ = false;
    return ok;
}

} // namespace lawcrate
