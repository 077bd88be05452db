#pragma once
// The program's own switches on its command line, by which other programs
// start it with a chosen template or with the Document Advisor. Each is
// accepted as "-lc" and as "/lc":
//   lc WORD  the template to start from      lv  start a new document from it
//   ln WORD  the name of the personal profile lp  start the Document Advisor
//   lo WORD  a second text, read and not used
// lv and lp exclude each other: the first given wins. What is left (files,
// options) is for the ordinary command-line parser.

#include <string>
#include <vector>

namespace lawcrate {

struct StartupSwitches {
    bool launchWithTemplate = false;
    bool launchAdvisor = false;
    std::string name, secondText, templateWord;
    // Started to serve an embedded document or automation, which this
    // platform does not have.
    bool embedding = false;
    std::vector<std::string> rest;
};

StartupSwitches ParseStartupSwitches(const std::vector<std::string>& arguments);

// The template lc names: the word looked up in the templates folder, else
// the word as a path; empty when neither exists.
std::string LocateLaunchTemplate(const std::string& word, const std::string& templatesFolder);

// A template word that names the state selector's family of state versions.
bool NamesStateSelection(const std::string& word);

inline constexpr const char* kLaunchTemplateMissing =
    "The requested document cannot be found or has been damaged.\nYou must run this program's "
    "Setup utility again and \nselect the \"Re-install\" option to install the necessary files.";

} // namespace lawcrate
