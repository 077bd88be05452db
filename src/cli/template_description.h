#pragma once
// What `lawcrate-cli dump` says about a template, as JSON and as text.

#include <nlohmann/json.hpp>
#include <string>

namespace lawcrate {

class Template;

// Every part of the template; texts converted to UTF-8.
nlohmann::json describeTemplate(const Template& t);

// The same description, laid out for reading in a terminal.
std::string describeTemplateAsText(const nlohmann::json& description);

} // namespace lawcrate
