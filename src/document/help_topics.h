#pragma once
// A template's help file (NAME.lhf): UTF-8 text of numbered topics, each
// "@ NUMBER TITLE" and then its paragraphs; "#" starts a comment line, a
// blank line starts a paragraph, and "- " starts a list item. Printing reads
// the topic "Signing Instructions" from it.

#include <optional>
#include <string>
#include <vector>

namespace lawcrate {

struct HelpParagraph {
    std::string text; // UTF-8, its lines joined with a space
    bool listItem = false;
};

struct HelpTopic {
    int number = 0;
    std::string title;
    std::vector<HelpParagraph> paragraphs;
};

// Every topic of the file's text, in file order. Lines before the first
// topic, and topic lines without a number from 1 to 65535, are passed over.
std::vector<HelpTopic> ReadHelpTopics(const std::string& text);

// The first topic of that title; none when the file has none.
std::optional<HelpTopic> FindHelpTopic(const std::string& text, const std::string& title);

// The title of the topic printed with a document.
inline constexpr const char* kSigningInstructionsTopic = "Signing Instructions";

} // namespace lawcrate
