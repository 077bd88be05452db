// Answers files: what their numbers, dates, check boxes and texts become in
// the document, what is refused (naming the field), and what fits no field
// (a warning, or with --strict an error).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/assemble_command.h"
#include "cli/interview_command.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// The promissory note answered in full, but for the amount borrowed; each
// case adds its own entries.
const char* const kNoteAnswers =
    R"("LNAM": "Ann Lender", "LADR": "1 Main St", "LCTY": "Springfield", "LSTA": "Ohio",
       "LZIP": "45501", "BNAM": "Bob Borrower", "BADR": "2 Oak Ave", "BCTY": "Dayton",
       "BSTA": "OH", "BZIP": "45402", "INTR": true, "RATE": "7.5", "INST": true, "NPAY": 12,
       "FPAY": "1/15/2027", "PAMT": "433.50", "LATE": true, "LFEE": 25, "GRAC": 10,
       "SECD": true, "COLL": "a 2015 sedan", "HCOS": true,
       "CNAM": ["Carl Cosigner", "Dora Cosigner"], "CADR": ["3 Elm", "4 Pine"],
       "NDAT": "March 3, 2027", "GSTA": "Ohio")";

// The outcome of one runAssemble call: its exit code, what it wrote to its output stream (the
// assembled document) and what it wrote to its error stream (warnings and refusals).
struct Assembly {
    int exitCode;
    std::string text, err;
};

// A folder of this test's own: CTest runs the tests side by side.
fs::path scratchFolder() {
    // The folder name joins the running test's name with the process id, so two tests, or two
    // processes running one test, never share a folder, while every call within one test lands in
    // the same one; the last test relies on this to find the files assemble left there.
    return fs::path(::testing::TempDir()) /
           ("answers_file_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
}

// Assembles the note from the answers file {kNoteAnswers, entries} (JSON text).
Assembly assemble(const std::string& entries, const std::vector<std::string>& options = {}) {
    const fs::path dir = scratchFolder();
    fs::create_directories(dir);
    const fs::path csi = dir / "PMNOTE.CSI";
    // The template is copied only once per folder, so repeated calls in one test reuse it; the
    // answers file below is rewritten on every call.
    if (!fs::exists(csi)) testing::writeFile(csi, testing::bundledTemplateBytes("PMNOTE"));
    const fs::path answers = dir / "a.json";
    // The entries follow the base answers after a comma only when there are any: "" yields the
    // base object alone, and "\"AMNT\": 5000" yields {..., "GSTA": "Ohio", "AMNT": 5000}.
    testing::writeFile(answers, "{" + std::string(kNoteAnswers) +
                                    (entries.empty() ? "" : ", " + entries) + "}");
    std::vector<std::string> args = {csi.string(), "--answers", answers.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out, err;
    const int code = runAssemble(args, out, err);
    return {code, out.str(), err.str()};
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each amount goes in as a JSON number and must come out with exactly its cents, grouped by
// thousands, once on the "Amount:" line and, where words are given, in the sentence that spells it
// out.
TEST(AnswersFile, AmountsWithCentsAreTypedExactly) {
    struct Case {
        const char* json;
        const char* amount;
        const char* words; // the amount in words, where it has any
    };
    // "5000000.1" shows a single decimal padded to two places ($5,000,000.10), and "9.99999989e7"
    // shows exponent form read as 99,999,998.90; three cases check the Amount line alone.
    const Case cases[] = {
        {"0.01", "$0.01", nullptr},
        {"20000.01", "$20,000.01", "TWENTY THOUSAND AND  01/100"},
        {"200000.99", "$200,000.99", "TWO HUNDRED THOUSAND AND  99/100"},
        {"5000000.1", "$5,000,000.10", "FIVE MILLION AND  10/100"},
        {"1234567.89", "$1,234,567.89",
         "ONE MILLION TWO HUNDRED THIRTY-FOUR THOUSAND FIVE HUNDRED SIXTY-SEVEN AND  89/100"},
        {"12345678.91", "$12,345,678.91",
         "TWELVE MILLION THREE HUNDRED FORTY-FIVE THOUSAND SIX HUNDRED SEVENTY-EIGHT AND  "
         "91/100"},
        {"99999998.99", "$99,999,998.99",
         "NINETY-NINE MILLION NINE HUNDRED NINETY-NINE THOUSAND NINE HUNDRED NINETY-EIGHT AND  "
         "99/100"},
        {"9.99999989e7", "$99,999,998.90", nullptr},
        {"99999999", "$99,999,999.00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only AMNT is added, the answer the base file leaves out.
        const Assembly a = assemble(std::string(R"("AMNT": )") + c.json);
        EXPECT_EQ(a.exitCode, 0) << a.err;
        // The newline in the expectation ties the amount to the end of its line, so a longer
        // figure that starts the same way would not pass.
        EXPECT_TRUE(holds(a.text, std::string("Amount: ") + c.amount + "\n")) << a.text;
        if (c.words) {
            EXPECT_TRUE(
                holds(a.text, std::string("amount of ") + c.words + " Dollars (" + c.amount + ")"))
                << a.text;
        }
    }
}

TEST(AnswersFile, NumbersOutOfRangeAreRefusedNamingTheFieldAndItsRange) {
    struct Case {
        const char* json;
        const char* field;
        const char* range;
    };
    const std::string nines(309, '9');
    const std::string amounts = "'0.00' and '99,999,999.00'";
    // Every out-of-range value is refused and the message must quote the field's whole range;
    // 1e400 and 1e309 also lie beyond what a double can hold.
    const Case cases[] = {
        {"\"AMNT\": 18446744073709551615", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": 9223372036854775808", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": -9223372036854775808", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": 100000000", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": 99999999.01", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": -0.01", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": 1e400", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"AMNT\": -1e400", "AMNT", "'0.00' and '99,999,999.00'"},
        {"\"RATE\": 100.01", "RATE", "'0.00' and '100.00'"},
        {"\"RATE\": 1e309", "RATE", "'0.00' and '100.00'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A valid AMNT of 5000 always precedes the case's entry, so in the RATE cases only RATE is
        // out of range; in the AMNT cases the key appears twice and the refusal must still come.
        const Assembly a = assemble(std::string(R"("AMNT": 5000, )") + c.json);
        EXPECT_EQ(a.exitCode, 1);
        // Either form names the field: "AMNT (" followed by its description, or "AMNT: " followed
        // by the message.
        EXPECT_TRUE(holds(a.err, std::string(c.field) + " (") ||
                    holds(a.err, std::string(c.field) + ": "))
            << a.err;
        EXPECT_TRUE(holds(a.err, c.range)) << a.err;
        // A refused file produces no document at all.
        EXPECT_EQ(a.text, "");
    }
    // 309 digits are more than a double holds.
    const Assembly a = assemble(R"("AMNT": )" + nines);
    EXPECT_EQ(a.exitCode, 1);
    // The refusal quotes the number itself, beginning with its nines.
    EXPECT_TRUE(holds(a.err, "AMNT: the number 999")) << a.err;
    EXPECT_TRUE(holds(a.err, amounts)) << a.err;
}

// Every refusal says which field refused what: nobody sees the page.
TEST(AnswersFile, RefusedAnswersNameTheirField) {
    struct Case {
        const char* entry;
        const char* field;
    };
    // 32,001 letters, one more than the limit the expected message names.
    const std::string longName = R"("LNAM": ")" + std::string(32001, 'a') + "\"";
    // Dates refused include a day the month lacks, negative parts, an exponent year and a
    // five-digit year; check boxes refuse 2, -1, a word and 0.5.
    const Case cases[] = {
        {R"("FPAY": "2/31/2024")", "FPAY (Date of the first payment)"},
        {R"("FPAY": "-1/-1/-1")", "FPAY (Date of the first payment)"},
        {R"("FPAY": "1/1/1e9")", "FPAY (Date of the first payment)"},
        {R"("FPAY": "1/1/99999")", "FPAY (Date of the first payment)"},
        {R"("LATE": 2)", "LATE (Charge a fee when a payment is late)"},
        {R"("LATE": -1)", "LATE (Charge a fee when a payment is late)"},
        {R"("LATE": "maybe")", "LATE (Charge a fee when a payment is late)"},
        {R"("INST": 0.5)", "INST (In monthly installments)"},
        {longName.c_str(), "LNAM (Lender's name): An answer can be at most 32,000 characters"},
    };
    for (const Case& c : cases) {
        // The trace and the printed error are cut short so the 32,001-letter name does not flood
        // the failure output.
        SCOPED_TRACE(std::string(c.entry).substr(0, 40));
        const Assembly a = assemble(std::string(R"("AMNT": 5000, )") + c.entry);
        EXPECT_EQ(a.exitCode, 1);
        EXPECT_TRUE(holds(a.err, c.field)) << a.err.substr(0, 300);
        // Beside the field, every refusal also reports that the interview ended early.
        EXPECT_TRUE(holds(a.err, "The interview stopped before its end.")) << a.err;
        EXPECT_EQ(a.text, "");
    }
}

TEST(AnswersFile, WhatFitsNoFieldIsAWarningAndUnderStrictAnError) {
    struct Case {
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {R"("QQQQ": "x")", "QQQQ is not a field of the template Promissory Note"},
        {R"("LNAMX": "x")", "LNAMX is not a field of the template"},
        {R"("": "x")", "an answer has an empty token"},
        {R"("LN\u0000M": "x")", "the token \"LN\\u0000M\" holds a NUL character"},
        {R"("LNAM": {"first": "Ann"})", "LNAM: an object where a text is expected"},
        {R"("LNAM": ["Ann Lender", "Bob"])", "LNAM does not repeat"},
        {R"("CNAM": [["Carl Cosigner"], "Dora Cosigner"])", "CNAM: a list inside a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Without --strict the stray entry only warns, prefixed with the answers file's name, and
        // the note is still assembled.
        const Assembly lenient = assemble(std::string(R"("AMNT": 5000, )") + c.entry);
        EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
        EXPECT_TRUE(holds(lenient.err, std::string("a.json: warning: ") + c.message))
            << lenient.err;
        EXPECT_TRUE(holds(lenient.text, "PROMISSORY NOTE"));
        // The same file under --strict turns the same message into an error, with exit code 1 and
        // no document.
        const Assembly strict = assemble(std::string(R"("AMNT": 5000, )") + c.entry, {"--strict"});
        EXPECT_EQ(strict.exitCode, 1);
        EXPECT_TRUE(holds(strict.err, std::string("a.json: error: ") + c.message)) << strict.err;
        EXPECT_EQ(strict.text, "");
    }
    // A file that fits is assembled under --strict, by assemble and interview alike.
    const Assembly fits = assemble(R"("AMNT": 5000)", {"--strict"});
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
    // A file that fits draws no warning at all.
    EXPECT_EQ(fits.err, "");
    // The same folder the assemble call just above used, so PMNOTE.CSI and an a.json answering
    // AMNT with 5000 are already there.
    const fs::path dir = scratchFolder();
    // The interview gets an empty input stream, so it has no typed answers and finishes from the
    // answers file alone.
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runInterview({(dir / "PMNOTE.CSI").string(), "--answers", (dir / "a.json").string(),
                            "--strict"},
                           in, out, err),
              0)
        << err.str();
}

} // namespace
} // namespace lawcrate
