#pragma once
// Inside the logic machine: one run of one program. The opcodes are spread
// over a few files by what they do; nothing outside the machine includes this.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_value.h"
#include "answers/document_answers.h"
#include "logic/logic_machine.h"
#include "template/template_file.h"

namespace lawcrate {

namespace logic {

enum Tag : std::uint8_t { kNoTag = 0, kWord = 1, kNumber = 2, kText = 3, kFieldRef = 4 };

struct StackValue {
    Tag tag = kNoTag;
    std::uint16_t word = 0; // the word, a text's length, or a field number
    double number = 0;
    std::string text;
};

// A text's leading decimal number, 0 when there is none.
inline double leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                text[at] == '\r' || text[at] == '\f' || text[at] == '\v'))
        ++at;
    if (at < text.size() && text[at] == '+') ++at;
    double value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

inline std::string decimalText(double v) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Upper case with the Windows-1252 letter mapping, accented letters included.
inline char upperCp1252(char c) {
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

inline std::string upperCased(std::string text, bool lettersOnly) {
    for (char& c : text)
        c = lettersOnly ? ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c) : upperCp1252(c);
    return text;
}

inline int compareText(const std::string& a, const std::string& b) {
    return a.compare(b); // std::string compares as unsigned bytes
}

} // namespace logic

// Only the machine's own files include this header.
using namespace logic;

// One run of one program. Lives only for the run.
class Interpreter {

  public:
    Interpreter(LogicMachine& m, std::uint16_t program, bool allow, bool seriesEnd)
        : m_(m), rb_(m.ruleBase_), image_(m.ruleBase_.image()), start_(program), allow_(allow),
          seriesEnd_(seriesEnd) {}

    bool run();

  private:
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
        if (at >= image_.size()) throw Failed{};
        return image_[at];
    }
    std::uint16_t inlineWord() {
        std::uint16_t v = byteAt(pc_ + 1) | (byteAt(pc_ + 2) << 8);
        pc_ += 2;
        return v;
    }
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

    LogicMachine& m_;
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

} // namespace lawcrate
