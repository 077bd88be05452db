#pragma once
// The program's own methods that templates call by number (the loan
// calculations), bound by name to functions of the program.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lawcrate {

class CcsiDocInfo;
class DocumentAnswers;
class Template;
class Notifier;

// An argument or result of an external method.
struct ExternalValue {
    enum class Kind { Integer16, Integer32, Boolean, Byte, Single, Double, Currency, Date, Text };
    Kind kind = Kind::Text;
    std::int64_t integer = 0; // the integer kinds and Boolean
    double number = 0;        // Single, Double, Currency
    std::int32_t julianDay = 0;
    std::string text; // Windows-1252
};

using ExternalFunction =
    std::function<std::optional<ExternalValue>(const std::vector<ExternalValue>& arguments)>;

// The functions templates may call, by method name. Empty until the loan
// calculations are bound.
class ExternalFunctionRegistry {
  public:
    void bind(const std::string& name, ExternalFunction f) { functions_[name] = std::move(f); }
    const ExternalFunction* find(const std::string& name) const;

  private:
    std::map<std::string, ExternalFunction> functions_;
};

// The external methods of one document: its template's method table, built
// on the first call.
class ExternalMethods {
  public:
    ExternalMethods(const Template& t, DocumentAnswers& answers,
                    const ExternalFunctionRegistry& registry, Notifier* notifier = nullptr)
        : template_(t), answers_(answers), registry_(registry), notifier_(notifier) {}

    // The method's result; nothing when the number names no method, a
    // function is not bound, an argument field has no answer, or the call fails.
    std::optional<ExternalValue> CallExternalMethod(std::uint32_t number);

  private:
    struct Entry {
        std::vector<std::uint32_t> argumentFields;
        std::string methodName;
        std::string leadingArgument;
    };
    void buildTable();

    const Template& template_;
    DocumentAnswers& answers_;
    const ExternalFunctionRegistry& registry_;
    Notifier* notifier_;
    std::map<std::uint32_t, Entry> table_;
    bool built_ = false;
};

inline constexpr const char* kExternalMethodError = "Errors in amortization calculation.";

} // namespace lawcrate
