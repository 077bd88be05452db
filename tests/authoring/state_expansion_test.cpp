// Documents written once for every state: a row's values put into the
// source, the lines kept by its yes/no columns, and the mistakes named with
// their lines.

#include <gtest/gtest.h>

#include "authoring/state_expansion.h"

namespace lawcrate::authoring {
namespace {

// NOTARY "yes" keeps an {{#if}} branch and CHECKED "no" takes the {{#else}} branch. CODE and STATE
// supply values for substitution.
const StateRow kTexas = {{"CODE", "TX"}, {"STATE", "Texas"}, {"NOTARY", "yes"}, {"CHECKED", "no"}};

// The expected outputs show these rules: spaces inside {{ CODE }} are ignored, and directive lines
// may be indented and vanish entirely. Carriage returns are dropped, and every kept line ends in
// "\n", including a last line that had none ("b" becomes "b\n").
TEST(StateExpansion, ValuesAndConditionalLines) {
    const struct {
        const char* source;
        const char* expanded;
    } cases[] = {
        {"variant {{STATE}}\nhelpfile LIW_{{ CODE }}.lhf\n",
         "variant Texas\nhelpfile LIW_TX.lhf\n"},
        {"a\n  {{#if NOTARY}}\nnotary\n{{#else}}\nno notary\n  {{/if}}\nb", "a\nnotary\nb\n"},
        {"{{#if CHECKED}}\nchecked\n{{#else}}\nunchecked\n{{/if}}\n", "unchecked\n"},
        // Nested: an inner branch is kept only where the outer one is.
        {"{{#if CHECKED}}\n{{#if NOTARY}}\nboth\n{{#else}}\nchecked only\n{{/if}}\n{{#else}}\n"
         "{{#if NOTARY}}\nnotary only\n{{/if}}\n{{/if}}\n",
         "notary only\n"},
        // Single braces are the template language's own and stay as they are.
        {"clause: I, {TNAM}, of {{STATE}}.{if X} more{end}\r\n",
         "clause: I, {TNAM}, of Texas.{if X} more{end}\n"},
    };
    // SCOPED_TRACE prints the source text with any mismatch, since the cases have no names.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ExpandForState(c.source, kTexas), c.expanded);
    }
}

TEST(StateExpansion, MistakesAreNamedWithTheirLine) {
    const struct {
        const char* source;
        int line;
        const char* message;
    } cases[] = {
        {"ok\n{{STAET}}", 2, "no column \"STAET\" in the state table"},
        // A misspelt key is found even in lines this state leaves out.
        {"{{#if CHECKED}}\n{{STAET}}\n{{/if}}", 2, "no column \"STAET\" in the state table"},
        {"{{#if NOTARY}}\nx\n", 1, "\"{{#if}}\" is never closed"},
        {"x\n{{#else}}", 2, "\"{{#else}}\" without its \"{{#if}}\""},
        {"{{#if NOTARY}}\n{{#else}}\n{{#else}}\n{{/if}}", 3,
         "\"{{#else}}\" without its \"{{#if}}\""},
        {"{{/if}}", 1, "\"{{/if}}\" without its \"{{#if}}\""},
        {"a {{STATE", 1, "\"{{\" is never closed"},
        {"a {{#if NOTARY}} b", 1, "\"{{#if NOTARY}}\" must stand alone on its line"},
        {"{{#if MISSING}}\n{{/if}}", 1, "no column \"MISSING\" in the state table"},
    };
    // ADD_FAILURE only runs if no ExpansionError was thrown. Both the line and the full message
    // text must match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            ExpandForState(c.source, kTexas);
            ADD_FAILURE() << "expanded";
        } catch (const ExpansionError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Lines starting with # and blank lines are skipped, fields are split on tabs, values are trimmed
// (" Ohio " becomes "Ohio"), and a trailing carriage return is dropped. Rows are looked up by
// their first column.
TEST(StateTable, RowsByTheirFirstColumn) {
    const StateTable table = ReadStateTable("# the states\nCODE\tSTATE\tNOTARY\n\nTX\tTexas\tyes\n"
                                            "OH\t Ohio \tno\r\n# end\n");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"CODE", "STATE", "NOTARY"}));
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_NE(table.find("OH"), nullptr);
    EXPECT_EQ(table.find("OH")->at("STATE"), "Ohio");
    // A code with no row gives nullptr rather than throwing.
    EXPECT_EQ(table.find("VA"), nullptr);

    const struct {
        const char* text;
        int line;
        const char* message;
    } damaged[] = {
        {"", 1, "the state table has no columns"},
        {"CODE\tSTATE\nTX\tTexas\tyes\n", 2, "the row has 3 values for 2 columns"},
        {"CODE\tCODE\n", 1, "the column \"CODE\" is named twice"},
        {"CODE\t\n", 1, "a column has no name"},
        {"CODE\tSTATE\nTX\tTexas\nTX\tTejas\n", 3, "the row \"TX\" is listed twice"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.text);
        try {
            ReadStateTable(d.text);
            ADD_FAILURE() << "read";
        } catch (const ExpansionError& e) {
            EXPECT_EQ(e.line(), d.line);
            EXPECT_STREQ(e.what(), d.message);
        }
    }
}

} // namespace
} // namespace lawcrate::authoring
