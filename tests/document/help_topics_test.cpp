// A template's help file read into topics: paragraphs joined, list items,
// comments passed over, and damaged topic lines ignored.

#include <gtest/gtest.h>

#include "document/help_topics.h"

namespace lawcrate {
namespace {

TEST(HelpTopics, AreReadIntoParagraphsAndListItems) {
    // Lines starting with "#" are skipped anywhere, and text before the first "@" heading belongs
    // to no topic. A CRLF heading still gives a clean title, a continuation line joins its
    // paragraph with one space, and a blank line ends a paragraph. Each "- " line becomes its own
    // list item. Headings numbered 0 or 70000, or with no number, are not topics, so they are read
    // as plain text of the topic before.
    const std::string text = "# a comment before the topics\n"
                             "stray text before any topic\n"
                             "@ 100 Signing Instructions\r\n"
                             "Sign the will\n"
                             "  in front of witnesses.\n"
                             "\n"
                             "- Read it first.\n"
                             "- Sign it.\n"
                             "# a comment inside\n"
                             "\n"
                             "Keep it safe.\n"
                             "@ 0 Not a topic\n"
                             "@ 70000 Not a topic either\n"
                             "@ x Nor this\n"
                             "@ 101 Another\n"
                             "Other text.";
    const std::vector<HelpTopic> topics = ReadHelpTopics(text);
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].number, 100);
    EXPECT_EQ(topics[0].title, "Signing Instructions");
    ASSERT_EQ(topics[0].paragraphs.size(), 4u);
    EXPECT_EQ(topics[0].paragraphs[0].text, "Sign the will in front of witnesses.");
    EXPECT_FALSE(topics[0].paragraphs[0].listItem);
    EXPECT_EQ(topics[0].paragraphs[1].text, "Read it first.");
    EXPECT_TRUE(topics[0].paragraphs[1].listItem);
    EXPECT_EQ(topics[0].paragraphs[2].text, "Sign it.");
    // The lines of the damaged topic headings belong to the topic before.
    EXPECT_EQ(topics[0].paragraphs[3].text,
              "Keep it safe. @ 0 Not a topic @ 70000 Not a topic either @ x Nor this");
    // at() throws if the second topic has no paragraph, rather than reading past the end.
    EXPECT_EQ(topics[1].paragraphs.at(0).text, "Other text.");

    // The lookup finds a topic by the title held in kSigningInstructionsTopic, and a title that is
    // not in the text gives nothing.
    ASSERT_TRUE(FindHelpTopic(text, kSigningInstructionsTopic));
    EXPECT_FALSE(FindHelpTopic(text, "Missing"));
    EXPECT_TRUE(ReadHelpTopics("").empty());
}

} // namespace
} // namespace lawcrate
