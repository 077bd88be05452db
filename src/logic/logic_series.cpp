// The opcodes that work over instances and lists: FOREACH, AGE, the sums
// and look-ups, and the calls of external methods.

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

// Method 1 only sets externalMethod1Pending for the view and pushes nothing, and without methods_
// or without a result nothing is pushed either.
void Interpreter::callExternal() {
    popResolved();
    std::uint16_t n = aWord();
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
        // Integer kinds are cut to 16 bits, so 70000 becomes 4464.
        pushWord(static_cast<std::uint16_t>(result->integer));
        break;
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
        pushNumber(result->number);
        break;
    case Kind::Date:
        // A date goes on the stack as its Julian day number.
        pushNumber(result->julianDay);
        break;
    case Kind::Text:
        pushText(result->text);
        break;
    }
}

void Interpreter::forEach() {
    // The previous field is kept in B, and if the popped value names no field (fieldA_ is 0), the
    // count comes from that earlier field.
    fieldB_ = fieldA_;
    const std::uint16_t saved = fieldA_;
    popResolved();
    // A popped word of 1 skips four image bytes.
    if (aWord() == 1) pc_ += 4;
    // Set only while zero, so later passes of the same loop keep the count taken the first time.
    if (passCount_ == 0) {
        const CcsiField* f = field(fieldA_ ? fieldA_ : saved);
        passCount_ = f ? count(*f) : 0;
    }
    loop_ = true;
}

namespace {
// The interval from date d to reference date r, in words.
std::string intervalText(std::int32_t d, std::int32_t r) {
    // A missing date, or a reference before the date, gives a single space.
    if (d <= 0 || r <= 0 || r < d) return " ";
    DateParts from = SplitDate(Date(d)), to = SplitDate(Date(r));
    int n = to.year - from.year;
    // Whole years, one less when the anniversary is not yet reached: 2000-03-15 to 2003-03-10
    // gives 2 years.
    if (n >= 1 && (to.month < from.month || (to.month == from.month && to.day < from.day))) --n;
    const char* unit = "year";
    if (n == 0) {
        unit = "month";
        // Months counted round the year: 2020-11-20 to 2021-02-10 gives 3, then 2 after the day
        // check below.
        int m = to.month > from.month ? to.month - from.month : to.month - from.month + 12;
        // The same month in the same year gives 12 from the line above; with the day not earlier,
        // that means no whole month, so 0.
        if (m == 12 && to.month == from.month && to.day >= from.day) m = 0;
        bool adjusted = false;
        if (m > 1 && to.day < from.day) {
            --m;
            adjusted = true;
        }
        // Less than one whole month falls back to the plain difference of day numbers; equal dates
        // give "0 days".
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
    ++pc_; // a byte that is not read
    const CcsiField* target = field(inlineWord());
    popResolved();
    const CcsiField* dates = field(fieldA_);
    const std::uint16_t datesNumber = fieldA_;
    popResolved();
    const CcsiField* reference = field(fieldA_);
    // Set before the checks, so the run ends with success even when nothing is written.
    ended_ = true;
    if (!dates || datesNumber == 0 || !dates->EnclosingRepeatGroup() || !target) return;
    std::optional<AnswerValue> r = reference ? answer(*reference, 0) : std::nullopt;
    std::string text;
    // One text per instance of the date field, written to the same instance of the target; an
    // instance lacking a date, or a missing reference, gets the text left by the instance before,
    // empty for the first.
    for (std::uint16_t i = 0, n = count(*dates); i < n; ++i) {
        charge();
        std::optional<AnswerValue> d = answer(*dates, i);
        if (d && r)
            text = intervalText(static_cast<std::int32_t>(numberOf(d)),
                                static_cast<std::int32_t>(numberOf(r)));
        store(*target, AnswerValue::text(text), i);
        markComputed(*target);
    }
}

void Interpreter::lookupSum() {
    popResolved();
    std::uint16_t m = aWord();
    popResolved();
    std::string key = textA_;
    // A key longer than kLookupKeyLimit (31) fails the whole run.
    if (key.size() > LogicMachine::kLookupKeyLimit) throw Failed{};
    popField();
    const std::uint16_t x = fieldA_;
    popField();
    const std::uint16_t y = fieldA_;
    popField();
    popField();
    // The last popped word is the stride; the field popped just before it is not used.
    const std::uint16_t stride = wordA_;
    double sum = 0;
    if (m == 1) {
        const CcsiField* fx = field(x);
        const CcsiField* fy = field(y);
        if (fx && fy)
            for (std::uint16_t i = 0, n = count(*fy); i < n; ++i) {
                charge();
                // Answer texts are upper-cased with the Windows-1252 mapping before comparing; the
                // key is compared as popped.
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
    if (key.size() > LogicMachine::kLookupKeyLimit) throw Failed{};
    double sum = 0;
    // Sums f3 over instances 0 to n-1 where f1 holds a nonzero word and f2's text equals the key
    // exactly, with no upper-casing; n comes from the stack and charge bounds it.
    if (f1 && f2 && f3)
        for (std::uint16_t i = 0; i < n; ++i) {
            charge();
            std::optional<AnswerValue> flag = answer(*f1, i);
            if (flag && flag->asWord() != 0 && textOf(answer(*f2, i)) == key)
                sum += numberOf(answer(*f3, i));
        }
    pushNumber(sum);
}

void Interpreter::sumN() {
    popResolved();
    std::uint16_t k = aWord();
    // Folds the top k values into one by k-1 merges of the two topmost. The lower value's tag
    // decides the merge: words add, wrapping at 16 bits; numbers add; texts join lower then upper.
    // Example: 2, 3, 4 with k 3 gives 3+4=7, then 2+7=9, and a k of 0 or 1 does nothing.
    for (std::uint16_t i = 1; i < k; ++i) {
        charge();
        // With fewer than two values left the fold stops, keeping what it has merged so far.
        if (stack_.size() < 2) return;
        StackValue y = std::move(stack_.back());
        stack_.pop_back();
        StackValue x = std::move(stack_.back());
        stack_.pop_back();
        // The two values leave the byte count as their text size plus 18 each, before the merged
        // value is pushed.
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

} // namespace lawcrate
