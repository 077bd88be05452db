/*
 * Parses a help file's text into numbered topics of paragraphs. ReadHelpTopics splits the text at
 * '\n', and topicNumber recognises topic headings. The open flag decides whether a plain line
 * extends the last paragraph or starts a new one. FindHelpTopic parses the whole text on every
 * call and returns the first topic whose title matches exactly.
 */
#include "document/help_topics.h"

#include <cstdlib>

namespace lawcrate {

namespace {

// Stripping '\r' as well lets files with CRLF line ends read like LF ones.
std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

// "@ NUMBER TITLE": the number when it is one, else 0.
int topicNumber(const std::string& line, std::string& title) {
    if (line.size() < 3 || line[0] != '@' || line[1] != ' ') return 0;
    std::size_t i = 2;
    long n = 0;
    // Digits stop being read once n passes 65535, so a long run cannot overflow. For "@ 12 Signing
    // Instructions" this gives 12 with the title "Signing Instructions", while "@ 0 X" and "@ X"
    // give 0.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && n <= 65535)
        n = n * 10 + (line[i++] - '0');
    if (i == 2 || n < 1 || n > 65535) return 0;
    title = trimmed(line.substr(i));
    return static_cast<int>(n);
}

} // namespace

std::vector<HelpTopic> ReadHelpTopics(const std::string& text) {
    std::vector<HelpTopic> topics;
    bool open = false; // the last paragraph takes more lines
    std::size_t start = 0;
    // Using <= reads a last line that has no '\n'; text ending in '\n' adds one empty line, which
    // only closes a paragraph.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;

        std::string title;
        if (const int number = topicNumber(line, title)) {
            topics.push_back({number, title, {}});
            // A heading closes the previous topic's open paragraph, so the new topic's first line
            // starts a paragraph.
            open = false;
            continue;
        }
        // '#' marks a comment only in the first column, before trimming.
        if (topics.empty() || (!line.empty() && line[0] == '#')) continue;
        const std::string content = trimmed(line);
        auto& paragraphs = topics.back().paragraphs;
        if (content.empty()) {
            open = false;
        } else if (content.size() >= 2 && content[0] == '-' && content[1] == ' ') {
            paragraphs.push_back({trimmed(content.substr(2)), true});
            open = true;
        } else if (open) {
            paragraphs.back().text += ' ' + content;
        } else {
            paragraphs.push_back({content, false});
            open = true;
        }
    }
    return topics;
}

std::optional<HelpTopic> FindHelpTopic(const std::string& text, const std::string& title) {
    // Titles are compared byte for byte after trimming, so case and inner spacing must match.
    for (HelpTopic& topic : ReadHelpTopics(text))
        if (topic.title == title) return std::move(topic);
    return std::nullopt;
}

} // namespace lawcrate
