/*
 * Connects a template's numbered external methods to functions bound by name. On the first call,
 * the template's method list is read into a table keyed by method number. Each call looks up the
 * entry, then finds the function by the entry's name. It builds the arguments from the document's
 * answers and calls the function. A thrown exception becomes a notice and an empty result.
 */
#include "logic/external_methods.h"

#include "answers/document_answers.h"
#include "platform/notifier.h"
#include "template/template_file.h"

namespace lawcrate {

const ExternalFunction* ExternalFunctionRegistry::find(const std::string& name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

void ExternalMethods::buildTable() {
    for (CTleaf* node = template_.info().externalMethods.FirstChild(); node; node = node->next()) {
        auto* method = static_cast<CExternalMethod*>(node);
        // Methods that share a number keep the one listed last.
        table_[method->methodNumber] = {method->argumentFields, method->methodName,
                                        method->leadingArgument};
    }
    built_ = true;
}

std::optional<ExternalValue> ExternalMethods::CallExternalMethod(std::uint32_t number) {
    if (!built_) buildTable();
    auto it = table_.find(number);
    if (it == table_.end()) return std::nullopt;
    const Entry& entry = it->second;
    const ExternalFunction* function = registry_.find(entry.methodName);
    // A method the program does not offer yet returns nothing, quietly.
    if (!function) return std::nullopt;

    std::vector<ExternalValue> arguments;
    // The first two arguments are always texts: the entry's leading argument, then an empty text.
    // The answer fields follow them in table order.
    arguments.push_back({ExternalValue::Kind::Text, 0, 0, 0, entry.leadingArgument});
    arguments.push_back({ExternalValue::Kind::Text, 0, 0, 0, ""});
    for (std::uint32_t token : entry.argumentFields) {
        // Answers are always read at instance 0. A single missing answer ends the call before the
        // function runs.
        std::optional<AnswerValue> answer = answers_.GetAnswer(token, 0);
        if (!answer) return std::nullopt;
        const CcsiField* field = template_.FindFieldByToken(token);
        ExternalValue value;
        // A date field passes its day number whatever type its answer holds; other fields follow
        // the stored value's type. Long values go as 32-bit integers, and any other type goes as
        // text.
        if (field && field->fieldKind() == FieldKind::Date) {
            value.kind = ExternalValue::Kind::Date;
            value.julianDay = answer->asDate();
        } else if (answer->type() == static_cast<std::uint16_t>(ValueType::Word)) {
            value.kind = ExternalValue::Kind::Integer16;
            value.integer = answer->asWord();
        } else if (answer->type() == static_cast<std::uint16_t>(ValueType::Double)) {
            value.kind = ExternalValue::Kind::Double;
            value.number = answer->asNumber();
        } else if (answer->type() == static_cast<std::uint16_t>(ValueType::Long)) {
            value.kind = ExternalValue::Kind::Integer32;
            value.integer = answer->asDate();
        } else {
            value.text = answer->asText();
        }
        arguments.push_back(std::move(value));
    }
    try {
        return (*function)(arguments);
    } catch (const std::exception&) {
        // Only std::exception is caught here; the notice is skipped when no notifier was given.
        if (notifier_) notifier_->notify(kExternalMethodError, "", NotifyButtons::Ok);
        return std::nullopt;
    }
}

} // namespace lawcrate
