// The opcodes that write answers: assignment, numbering, list punctuation,
// companions kept in step, choices reset, upper-casing in place.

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

// Pops the target's field reference and looks the target up before the second pop, which clears
// fieldA_, then pops the value. The target is marked computed even when no answer can be built
// from the value. In default mode only instances without an answer are written; otherwise a
// differing answer is replaced as well.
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
    // Inside FOREACH the write goes only to the current pass's instance.
    if (loop_) {
        writeAt(*built, passIndex_);
        return;
    }
    const CcsiField* group = target->EnclosingRepeatGroup();
    // sourceRepeating_ can be true here only when the value just popped came from a resolved
    // repeating field, because popping the target's reference reset it.
    if (group && sourceRepeating_ && sourceField_) {
        std::uint16_t n = count(*sourceField_);
        // At least one pass runs, so instance 0 gets the built value even when the source has no
        // instances; later instances copy the source's answers unconverted. A source with three
        // instances gives instances 0, 1 and 2.
        for (std::uint32_t s = 0; s < std::max<std::uint32_t>(n, 1); ++s) {
            charge();
            auto instance = static_cast<std::uint16_t>(s);
            std::optional<AnswerValue> value = s == 0 ? built : answer(*sourceField_, instance);
            if (!value) continue;
            std::optional<AnswerValue> old = answer(*target, instance);
            if (!old) {
                store(*target, *value, instance);
                // A newly filled instance past 0 also gives the enclosing group word 1 at that
                // instance when the group has no answer there.
                if (s > 0 && !answer(*group, instance))
                    store(*group, AnswerValue::word(1), instance);
            } else if (!defaultMode && !(*old == *value)) {
                store(*target, *value, instance);
            }
        }
    } else if (group) {
        writeAt(*built, 0);
        // After the write, instance 0's answer, old or new, is copied to each later instance that
        // already has a differing answer; instances without one stay empty, and default mode
        // changes none of them.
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

// Stack from the top: the style word, the count n, then n field references. One counter runs
// across all fields and instances, so a plain field and then a group field with three instances
// get 1, then 2, 3 and 4. A field whose group is off is skipped without advancing the counter, and
// a group with no instances still numbers instance 0.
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
            std::uint16_t k = count(*group);
            if (k > 0) last = static_cast<std::uint16_t>(k - 1);
        }
        if (m_.answers_.AnyGroupOff(*f, last)) continue;
        for (std::uint32_t index = 0; index <= last; ++index) {
            charge();
            ++running;
            std::string text;
            // The style words are the bytes that the STYLE opcodes push; 205 and any other word
            // give decimal digits.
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

// Stack from the top: the count n, three texts, then n pairs of field reference and condition
// word. Instances are written from the highest down to 0 with one counter over all fields: the
// first written gets s[0], the second s[1] and every later one s[2]. A lone group field with three
// instances gets s[0] at instance 2, s[1] at 1 and s[2] at 0.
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
        // The condition is popped even for an unknown field, so the later pairs stay aligned.
        popResolved();
        bool condition = aWord() == 1;
        if (!f) continue;
        int highest = -1; // instances highest .. 0 are included
        if (const CcsiField* group = f->EnclosingRepeatGroup()) {
            if (m_.answers_.AnyGroupOff(*f, 0)) continue;
            std::uint16_t k = count(*group);
            // A group with no instances writes instance 0 only when the condition word is 1; a
            // field outside a group is written only then.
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

// Pops n field references, at most kSyncLimit or the run fails. The source is the last popped one
// that is on the current page's field list; its answer at the page instance is stored into each
// other listed field whose answer there is missing or differs.
void Interpreter::sync() {
    popResolved();
    std::uint16_t n = aWord();
    if (n > LogicMachine::kSyncLimit) throw Failed{};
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
    // Acts only while fixpointPass is at most 1 and a page field list exists; otherwise it returns
    // before popping any operand.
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
        // Any first-list field on the page whose answer at the page instance has a nonzero word
        // triggers the reset.
        if (a && a->asWord() != 0) triggered = true;
    }
    if (!triggered) return;
    popResolved();
    std::uint16_t m = aWord();
    for (std::uint16_t i = 0; i < m; ++i) {
        charge();
        popField();
        const CcsiField* g = field(fieldA_);
        // On pass 0 the second list is popped, but nothing is reset or invalidated.
        if (!g || m_.fixpointPass != 1) continue;
        // Reset to its default: a control field takes its default word.
        auto* control = dynamic_cast<const CcsiControlField*>(g);
        if (control && isControlKind(g->fieldKind()))
            store(*g, AnswerValue::word(control->defaultWord), 0);
        InvalidateNode(rb_, g->nodeIndex);
    }
}

void Interpreter::upper() {
    popField();
    const CcsiField* f = field(fieldA_);
    if (!f) return;
    std::optional<AnswerValue> a = answer(*f, 0);
    if (!a || a->type() != static_cast<std::uint16_t>(ValueType::Text)) return;
    std::string text = upperCased(a->asText(), false);
    // When the next byte ends the program, the upper-cased text is written back to instance 0, and
    // only if it changed; otherwise it is pushed for the following instructions.
    if (byteAt(pc_ + 1) == RuleBase::kEnd) {
        if (text != a->asText()) store(*f, AnswerValue::text(text), 0);
    } else {
        pushText(std::move(text));
    }
}

} // namespace lawcrate
