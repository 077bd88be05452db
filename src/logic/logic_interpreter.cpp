// The interpreter loop of the logic machine: the value stack, pops with
// their resolution of field references, the binary operators and the opcode
// dispatch. The opcode table itself is in template/logic_opcodes.h.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "answers/document_answers.h"
#include "logic/external_methods.h"
#include "logic/logic_interpreter.h"
#include "template/logic_decoder.h"
#include "template/logic_opcodes.h"
#include "template/template_file.h"
#include "values/date.h"
#include "values/number_words.h"

namespace lawcrate {

// Each value costs its text length plus 9 bytes of budget, so an 11-byte text takes 20. A text
// over kTextLimit or a total over kStackLimit throws Failed, which run() turns into a failed run.
void Interpreter::push(StackValue v) {
    if (v.text.size() > LogicMachine::kTextLimit) throw Failed{};
    stackBytes_ += v.text.size() + 9;
    if (stackBytes_ > LogicMachine::kStackLimit) throw Failed{};
    stack_.push_back(std::move(v));
}

// Loads the top value into the A registers; with intoB the previous A values move to B first.
// Binary operators pop the right operand, then the left with intoB, and so find the left in A and
// the right in B. An empty stack returns false with fieldA_ 0 and the text cleared.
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
    // A field reference carries its field number in its word. fieldA_ keeps that number after
    // resolution, while the other value kinds leave it 0.
    default:
        wordA_ = v.word;
        fieldA_ = v.word;
        sourceRepeating_ = false;
        break;
    }
    // Only a resolving pop of a field reference reads an answer.
    if (v.tag != kFieldRef || !resolve) return true;

    const CcsiField* f = field(fieldA_);
    if (!f) {
        unresolvable_ = true; // the binary operators fail on it; others go on
        return true;
    }
    std::optional<AnswerValue> a;
    // Inside FOREACH every reference is at the pass's instance, even while a
    // page of a series is on screen: a rule worked out per instance reads
    // that instance's answers, not the page's.
    if (m_.currentInstance && !loop_) {
        // Walks back from the current instance to 0 and takes the first answer found: at instance
        // 2, with answers only at 0, instance 0's answer is read.
        for (int i = *m_.currentInstance; i >= 0 && !a; --i)
            a = answer(*f, static_cast<std::uint16_t>(i));
        if (!a) a = AnswerValue(); // the empty value of the field's form
    } else {
        // passIndex_ is the FOREACH pass, and 0 outside a loop.
        a = answer(*f, passIndex_);
    }
    // Recorded for assign(), which copies a repeating source instance by instance.
    sourceRepeating_ = f->repeating != 0;
    sourceField_ = f;
    if (!a || f->fieldKind() == FieldKind::RepeatGroup) return true; // stays a reference
    // A text also carries its length as its word, so word-typed operations on it see the length:
    // "abc" gives word 3.
    if (isTextKind(f->fieldKind())) {
        typeA_ = kText;
        textA_ = textOf(a);
        wordA_ = static_cast<std::uint16_t>(textA_.size());
    } else if (f->fieldKind() == FieldKind::Date || isNumberKind(f->fieldKind())) {
        typeA_ = kNumber;
        numberA_ = numberOf(a);
    } else {
        typeA_ = kWord;
        wordA_ = a->asWord();
    }
    return true;
}

// Long answers hold dates and give their day number; a text gives its leading number.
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

// Numbers are truncated and reduced modulo 65536 with fmod keeping the sign, so 70000.7 gives 4464
// and -1 gives 65535; infinities and NaN give 0.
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
    // Any value becomes text for a text field, but an empty text writes nothing.
    if (isTextKind(target.fieldKind())) {
        std::string text = typeA_ == kText     ? textA_
                           : typeA_ == kNumber ? decimalText(numberA_)
                           : typeA_ == kWord   ? std::to_string(wordA_)
                                               : std::string();
        if (text.empty()) return std::nullopt;
        return AnswerValue::text(std::move(text));
    }
    if (target.fieldKind() == FieldKind::Date) {
        // A date keeps the truncated day only from 1 to 2147483647; 0, negatives and larger values
        // write nothing.
        double day = std::trunc(aNumber());
        if (!(day > 0) || day > 2147483647.0) return std::nullopt;
        return AnswerValue::date(static_cast<std::int32_t>(day));
    }
    if (isNumberKind(target.fieldKind())) return AnswerValue::number(aNumber());
    if (isControlKind(target.fieldKind())) {
        std::uint16_t w = aWord();
        // A choice is never set to word 0.
        if (target.fieldKind() == FieldKind::Choice && w == 0) return std::nullopt;
        return AnswerValue::word(w);
    }
    return std::nullopt;
}

bool Interpreter::run() {
    try {
        for (;;) {
            // The program runs once per pass, passCount_ passes in all, and each pass restarts at
            // start_; a program that is only END still counts through its passes. Every
            // instruction and every pass boundary costs a step.
            pc_ = start_;
            if (byteAt(pc_) != RuleBase::kEnd) {
                for (;;) {
                    if (!countStep()) return false;
                    if (!step(byteAt(pc_))) return false;
                    // Once an instruction sets ended_, as PAGE, RETURN, RETVAL and element-wise
                    // MUL do, the run stops with success and the remaining passes are skipped.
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
    case Opcode::GOTO: {
        std::uint16_t offset = inlineWord();
        // Offsets count from the program's first byte: GOTO 12 sets pc_ to start_ + 11.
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
    case Opcode::INLIST: {
        popResolved();
        // The item is on top and the comma-separated list beneath it; pieces are matched exactly,
        // without trimming. In "a,b,c" the item "b" gives 1, an empty list gives 0, and a trailing
        // comma adds no empty piece.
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
    case Opcode::PAGE: {
        popResolved();
        std::uint16_t n = aWord();
        std::vector<std::uint16_t> fields(n);
        // References are filled from the end, so fieldList keeps the order they were pushed in;
        // the page text lies beneath them.
        for (std::uint16_t i = n; i > 0; --i) {
            charge();
            popField();
            fields[i - 1] = fieldA_;
        }
        popResolved();
        m_.pageText = textA_;
        m_.fieldList = std::move(fields);
        // Showing a page ends the run.
        m_.pageFlag = true;
        ended_ = true;
        break;
    }
    case Opcode::SEPARATORS:
        separators();
        break;
    case Opcode::SKIPIF:
        popResolved();
        // Only a word of exactly 1 skips, moving four bytes beyond the usual advance.
        if (aWord() == 1) pc_ += 4;
        break;
    case Opcode::DROP2:
        popField();
        popResolved();
        break;
    case Opcode::SET:
    case Opcode::SET_61:
    case Opcode::SET_68: {
        // A stop_ set earlier makes this one SET a default-mode assignment and is cleared before
        // the assignment runs.
        bool defaultMode = stop_;
        stop_ = false;
        assign(defaultMode);
        break;
    }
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
        // RETURN's flag is the allow argument given to Run.
        m_.resultFlag = allow_;
        m_.resultKind = LogicMachine::ResultKind::Return;
        ended_ = true;
        break;
    case Opcode::RETVAL:
        // At a series end the flag is cleared without popping. Otherwise, when allowed, the popped
        // word plus 1 is the result, so word 0 gives 1; when neither holds, the flag and value are
        // left as they were.
        if (seriesEnd_) {
            m_.resultFlag = false;
        } else if (allow_) {
            popResolved();
            m_.resultFlag = true;
            m_.resultValue = static_cast<std::uint16_t>(aWord() + 1);
        }
        m_.resultKind = LogicMachine::ResultKind::RetVal;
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
    case Opcode::CONCAT:
        popResolved();
        popResolved(true);
        pushText(textA_ + textB_);
        break;
    case Opcode::SUMIF: {
        popResolved();
        std::uint16_t n = aWord();
        double sum = 0;
        // Each pair is a condition word on top with its value beneath; only a word of exactly 1
        // adds the value.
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
        // Pushes 0 when the value truncates to -1, as -1.7 does, and 1 otherwise.
        pushWord(std::trunc(aNumber()) == -1 ? 0 : 1);
        break;
    case Opcode::TONUM:
    case Opcode::TONUM_110:
        popResolved();
        pushNumber(aNumber());
        break;
    case Opcode::SKIP: {
        std::uint16_t n = inlineWord();
        // Jumps over the inline count of bytes that follow.
        pc_ += n;
        break;
    }
    case Opcode::SUMN:
        sumN();
        break;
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
        // 1 only for a known field whose node is valid.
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
    case Opcode::STYLE_LOWER_LETTER:
    case Opcode::STYLE_UPPER_LETTER:
    case Opcode::STYLE_205:
    case Opcode::STYLE_UPPER_ROMAN:
    case Opcode::STYLE_LOWER_ROMAN:
        // Each style opcode pushes its own byte, the style word that NUMBER reads.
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
        break; // END cannot be met here; every other byte does nothing
    }
    return true;
}

void Interpreter::binary(std::uint8_t opcode) {
    // Fails the run when either operand is a reference to an unknown field. The right operand is
    // popped first into A, then the left with intoB, leaving the left in A and the right in B.
    popResolved();
    if (unresolvable_) throw Failed{};
    const Tag tagY = typeA_;
    popResolved(true);
    if (unresolvable_) throw Failed{};
    Tag tagX = typeA_;

    // The same test the loader's check and the disassembler make.
    if (opcode == static_cast<std::uint8_t>(Opcode::MUL) &&
        AreElementWiseFactors(m_.template_, fieldA_, fieldB_)) {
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
    // Equal types are kept, a number on either side makes the operation numeric, and otherwise the
    // left type wins: word 7 with number 2.5 gives type number, and ADD pushes 9.5.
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
    // Word arithmetic wraps to 16 bits, so 3 - 5 gives 65534.
    const std::uint16_t wx = wordA_, wy = wordB_;
    // Texts, and any type that is neither word nor number, are ordered by compareText.
    int order = 0; // for the comparisons
    if (type == kWord)
        order = wx < wy ? -1 : wx > wy ? 1 : 0;
    else if (type == kNumber)
        order = x < y ? -1 : x > y ? 1 : 0;
    else
        order = compareText(textA_, textB_);

    switch (static_cast<Opcode>(opcode)) {
    case Opcode::ADD:
        if (type == kWord)
            pushWord(static_cast<std::uint16_t>(wx + wy));
        else if (type == kNumber)
            pushNumber(x + y);
        else
            pushText(textA_ + textB_);
        break;
    // SUB, MUL and DIV push number 0 unless the type is word or number; division by zero gives 0
    // in both forms.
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
        // AND and OR test the word registers, whatever the operation's type.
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
    // Skips the pad byte after the opcode, then reads the target field's number; an unknown target
    // still walks the instances but stores nothing.
    ++pc_; // a byte that is not read
    const CcsiField* target = field(inlineWord());
    double product = 0;
    // Walks the right field's instances; the product is recomputed only where both factors have
    // answers.
    for (std::uint16_t i = 0, n = count(right); i < n; ++i) {
        charge();
        auto l = answer(left, i), r = answer(right, i);
        if (l && r) product = numberOf(l) * numberOf(r);
        if (target) {
            store(*target, AnswerValue::number(product), i);
            markComputed(*target);
        }
    }
    // The run ends after the multiplication.
    stop_ = true;
    ended_ = true;
}

LogicMachine::LogicMachine(Template& t, DocumentAnswers& answers, ExternalMethods* methods)
    : template_(t), ruleBase_(t.info().ruleBase), answers_(answers), methods_(methods) {}

bool LogicMachine::Run(std::uint16_t program, bool allow, bool seriesEnd) {
    // An external method that shows a window must not start a run of its own.
    if (running_) return false;
    // pageFlag and resultKind are reset before each run, and a fresh Interpreter is built for it;
    // resultFlag and resultValue keep their earlier values until an instruction sets them.
    running_ = true;
    pageFlag = false;
    resultKind = ResultKind::None;
    Interpreter interpreter(*this, program, allow, seriesEnd);
    bool ok = interpreter.run();
    running_ = false;
    return ok;
}

} // namespace lawcrate
