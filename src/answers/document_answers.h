#pragma once
// The document's operations on its answers: what the interview, composition
// and conversion use. The document owns one of these over its answer store.

#include <cstdint>
#include <functional>
#include <optional>

#include "answers/answer_store.h"
#include "platform/clock.h"

namespace lawcrate {

class CcsiField;

class DocumentAnswers {
  public:
    explicit DocumentAnswers(AnswerStore& store) : store_(store) {}

    // A copy of the stored value, or nothing when there is none (or the
    // store fails).
    std::optional<AnswerValue> GetAnswer(std::uint32_t token, std::uint16_t instance);
    std::uint16_t CountAnswers(std::uint32_t token) const { return store_.Count(token); }
    // Inserts or replaces; the store's result code.
    int StoreAnswer(const AnswerValue& value, std::uint32_t token, std::uint16_t instance);
    // Stores the answer of a field; a single choice also gives every other
    // choice of its ring the word 0 at the same instance. Then, when asked,
    // tells the composition that the field changed. False when the store refused.
    bool SetAnswer(const AnswerValue& value, const CcsiField& field, std::uint16_t instance,
                   bool updateDisplay = false);
    // Removes the answer and moves the later instances of the token down.
    int DeleteAnswer(std::uint32_t token, std::uint16_t instance);
    // Takes the answer of one field at one instance away without moving the
    // field's later instances: the last instance is removed, an earlier one
    // keeps an empty value.
    void ClearAnswer(std::uint32_t token, std::uint16_t instance);
    // The same for a field; then, when asked, the composition hears of it as
    // of any change, so that the text shows the answer's blank again.
    void ClearAnswer(const CcsiField& field, std::uint16_t instance, bool updateDisplay);
    // Removes instance k of a repeat group: the group's word and the answers
    // of every field under it, each field's later instances moving down.
    void DeleteRepeatInstance(const CcsiField& group, std::uint16_t instance);

    // True when an enclosing field of field has no answer at instance, or
    // an answer whose word is 0.
    bool AnyGroupOff(const CcsiField& field, std::uint16_t instance);
    // The nearest enclosing repeat group, or null.
    static const CcsiField* FindRepeatGroup(const CcsiField& field);

    // Today, for the defaults of a repeat group's new instance.
    void setClock(const Clock& clock) { clock_ = &clock; }

    // Called after an answer changed when the display is to follow.
    std::function<void(const CcsiField&, std::uint16_t instance)> onAnswerChanged;
    // Called after an instance of a repeat group was removed.
    std::function<void(const CcsiField& group, std::uint16_t instance)> onInstanceDeleted;

  private:
    AnswerStore& store_;
    const Clock* clock_ = &systemClock();
};

} // namespace lawcrate
