#pragma once
// The loader's soundness check of a template's rule base: every table, list,
// program and operand the machine will follow stays inside the image and
// names something that exists, so that a damaged or hostile image is refused
// when it is loaded rather than met halfway through an interview.

#include <optional>
#include <string>

namespace lawcrate {

class Template;

// Why the rule base of t cannot be used, or none when it is sound.
std::optional<std::string> CheckRuleBase(const Template& t);

} // namespace lawcrate
