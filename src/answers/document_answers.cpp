/*
 * Carries out the document's answer operations on top of the answer store and adds the side
 * effects a bare store write lacks. SetAnswer stores a field's value and seeds defaults when a
 * repeat group gains an instance. It also sets the other members of a single-choice ring to 0 and
 * calls onAnswerChanged when asked. ClearAnswer leaves later instances in place, while
 * DeleteRepeatInstance renumbers the group and every field below it. AnyGroupOff walks the
 * enclosing fields to tell whether one is switched off.
 */
#include "answers/document_answers.h"

#include <vector>

#include "answers/field_defaults.h"
#include "store/tree.h"
#include "template/fields.h"

namespace lawcrate {

std::optional<AnswerValue> DocumentAnswers::GetAnswer(std::uint32_t token, std::uint16_t instance) {
    AnswerValue value;
    if (store_.Get(token, instance, value) != kStoreOk) return std::nullopt;
    return value;
}

int DocumentAnswers::StoreAnswer(const AnswerValue& value, std::uint32_t token,
                                 std::uint16_t instance) {
    return store_.Put(value, token, instance);
}

bool DocumentAnswers::SetAnswer(const AnswerValue& value, const CcsiField& field,
                                std::uint16_t instance, bool updateDisplay) {
    // A repeat group switched on at an instance it never had gains that
    // instance, and its fields their defaults there.
    const bool newInstance = updateDisplay &&
                             field.kind == static_cast<std::uint16_t>(FieldKind::RepeatGroup) &&
                             value.asWord() != 0 && !GetAnswer(field.token(), instance);
    // newInstance was evaluated before this store, since afterwards the lookup would always find
    // the answer just written. Defaults follow only when the group's own word was stored.
    if (StoreAnswer(value, field.token(), instance) != kStoreOk) return false;
    if (newInstance) StoreInstanceDefaults(field, instance, *this, *clock_);
    if (updateDisplay && onAnswerChanged) onAnswerChanged(field, instance);
    auto* choice = dynamic_cast<const CcsiControlField*>(&field);
    if (!choice || choice->kind != static_cast<std::uint16_t>(FieldKind::Choice)) return true;
    // Loading made sure the ring closes; the bound only guards a ring built
    // in code.
    std::size_t steps = 0;
    // The walk stops on returning to choice or at a null link. A store failure stops it partway,
    // with earlier members already set to 0.
    for (const CcsiControlField* other = choice->nextChoice;
         other && other != choice && steps <= 0xFFFF; other = other->nextChoice, ++steps) {
        if (StoreAnswer(AnswerValue::word(0), other->token(), instance) != kStoreOk) return false;
        if (updateDisplay && onAnswerChanged) onAnswerChanged(*other, instance);
    }
    return true;
}

int DocumentAnswers::DeleteAnswer(std::uint32_t token, std::uint16_t instance) {
    return store_.Delete(token, instance);
}

void DocumentAnswers::ClearAnswer(std::uint32_t token, std::uint16_t instance) {
    const std::uint16_t count = CountAnswers(token);
    // With count 3, instance 2 is deleted, leaving 2 instances. Instance 0 instead gets an empty
    // value, so instances 1 and 2 keep their numbers.
    if (instance >= count) return;
    if (instance + 1 == count)
        store_.Delete(token, instance);
    else
        store_.Put(AnswerValue(), token, instance);
}

void DocumentAnswers::ClearAnswer(const CcsiField& field, std::uint16_t instance,
                                  bool updateDisplay) {
    ClearAnswer(field.token(), instance);
    if (updateDisplay && onAnswerChanged) onAnswerChanged(field, instance);
}

void DocumentAnswers::DeleteRepeatInstance(const CcsiField& group, std::uint16_t instance) {
    // Counted before the group's own instances are removed; this one count bounds every child
    // field too.
    const std::uint16_t instances = CountAnswers(group.token());
    // Every field moves its later instances down by one, also where it has
    // no answer at the instance that goes (the store renumbers only after an
    // answer it removes).
    auto removeInstance = [&](std::uint32_t token) {
        std::vector<std::optional<AnswerValue>> later;
        for (std::uint32_t j = instance; j < instances; ++j)
            later.push_back(GetAnswer(token, static_cast<std::uint16_t>(j)));
        // Deletes from the highest instance down, so no removal renumbers an instance still to be
        // handled; the saved values are then put back one lower. With 3 instances and instance 1:
        // delete 2, delete 1, put the old 2 at 1.
        for (std::uint32_t j = instances; j-- > instance;)
            if (later[j - instance]) store_.Delete(token, static_cast<std::uint16_t>(j));
        for (std::uint32_t j = instance + 1u; j < instances; ++j)
            if (later[j - instance])
                store_.Put(*later[j - instance], token, static_cast<std::uint16_t>(j - 1));
    };
    removeInstance(group.token());
    for (CTleaf* n = group.FirstChild(); n; n = NextInTree(&group, n))
        removeInstance(static_cast<const CcsiField*>(n)->token());
    if (onInstanceDeleted) onInstanceDeleted(group, instance);
}

bool DocumentAnswers::AnyGroupOff(const CcsiField& field, std::uint16_t instance) {
    for (const CcsiField* group = field.ParentField(); group; group = group->ParentField()) {
        std::optional<AnswerValue> answer = GetAnswer(group->token(), instance);
        // Every enclosing field is checked at the same instance number. A field with no parent
        // gives false.
        if (!answer || answer->asWord() == 0) return true;
    }
    return false;
}

const CcsiField* DocumentAnswers::FindRepeatGroup(const CcsiField& field) {
    return field.EnclosingRepeatGroup();
}

} // namespace lawcrate
