// Each bundled template walked along its main paths: the answer sets of
// tests/templates/NAME.cases.json (and, for the documents made for every
// state, of tests/templates/health/SOURCE.cases.json, run for one state),
// each with the pages its interview must show and the phrases its composed
// text must and must not hold.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "cli/assemble_command.h"
#include "cli/interview_command.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Root of the case files; every parameter below is a path relative to it.
const fs::path kCases = fs::path(LAWCRATE_SOURCE_DIR) / "tests/templates";

// Collects case files from every depth, so files in subdirectories such as health/ are included;
// sorting keeps the parameter order, and so the test order, stable across filesystems.
std::vector<std::string> caseFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kCases))
        if (entry.path().filename().string().ends_with(".cases.json"))
            names.push_back(fs::relative(entry.path(), kCases).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs of white space, line ends included, as one space.
std::string collapsed(const std::string& text) {
    // Leading and trailing white space vanish: a space is written only before a later non-space
    // character and only once `out` is non-empty, so "  a \n\t b  " becomes "a b".
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The pages an interview with these answers shows, in order.
std::vector<std::string> pagesShown(const std::string& trace) {
    // Each trace line begins with the page name; a line with no space is taken whole, because
    // substr(0, npos) keeps everything.
    std::vector<std::string> pages;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // Lines from "closing panel" onward are not pages and are ignored.
        if (line == "closing panel") break;
        pages.push_back(line.substr(0, line.find(' ')));
    }
    return pages;
}

class TemplateCases : public ::testing::TestWithParam<std::string> {};

// For each case, the interview trace must list exactly the expected pages, and the assembled text
// must hold every "contains" phrase and no "lacks" phrase.
TEST_P(TemplateCases, EachPathShowsItsPagesAndClauses) {
    const json file = json::parse(testing::readFile(kCases / GetParam()));
    // The file names the bundled template, which is copied into a scratch directory per template
    // name.
    const std::string name = file.at("template");
    const fs::path dir = fs::path(::testing::TempDir()) / ("cases_" + name);
    fs::create_directories(dir);
    const fs::path csi = dir / (name + ".CSI");
    testing::writeFile(csi, testing::bundledTemplateBytes(name));
    // A file with fewer than two cases fails outright rather than passing with too little
    // coverage.
    ASSERT_GE(file.at("cases").size(), 2u) << "the main paths of a template are at least two";
    for (const json& c : file.at("cases")) {
        SCOPED_TRACE(c.at("name").get<std::string>());
        const fs::path answers = dir / "answers.json";
        // The same answers file is rewritten for each case, so each run sees only that case's
        // answers.
        testing::writeFile(answers, c.at("answers").dump());

        std::istringstream noInput;
        std::ostringstream trace, err;
        // The input stream is empty, so the interview runs only from the answers file; --strict
        // and a required exit code of 0 make a bad answer set fail here.
        ASSERT_EQ(runInterview({csi.string(), "--answers", answers.string(), "--trace", "--strict"},
                               noInput, trace, err),
                  0)
            << err.str();
        EXPECT_EQ(pagesShown(trace.str()), c.at("pages").get<std::vector<std::string>>());

        const fs::path text = dir / "text.txt";
        std::ostringstream out, assembleErr;
        ASSERT_EQ(runAssemble({csi.string(), "--answers", answers.string(), "--strict", "--text",
                               text.string()},
                              out, assembleErr),
                  0)
            << assembleErr.str();
        // Both the text and each phrase are collapsed, so line wrapping in the composed text
        // cannot hide or fake a match.
        const std::string composed = collapsed(testing::readFile(text));
        for (const std::string phrase : c.at("contains"))
            EXPECT_NE(composed.find(collapsed(phrase)), std::string::npos) << "missing: " << phrase;
        for (const std::string phrase : c.at("lacks"))
            EXPECT_EQ(composed.find(collapsed(phrase)), std::string::npos) << "shown: " << phrase;
    }
}

// Test names come from the path up to ".cases", with every non-alphanumeric character turned into
// '_'; for example "health/ABC.cases.json" becomes "health_ABC".
INSTANTIATE_TEST_SUITE_P(Bundled, TemplateCases, ::testing::ValuesIn(caseFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param.substr(0, info.param.find(".cases"));
                             for (char& c : id)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return id;
                         });

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

// What a template computes follows the answers a new document starts with:
// an answer shown twice, whether kept at its default, typed equal to it or
// changed; a value made from it; conditions on a constant and on a default.
TEST(ComputedFields, FollowTheAnswersANewDocumentStartsWith) {
    // AGEX, LAGX and NAMX each have a default; NWIT is always 2; and DBLA is twice AGEX, so age 25
    // gives 50 and age 40 gives 80, the only case where "Over thirty" appears.
    const char* source = R"(title Computed
kind 4
font body "Arial" 10
paragraph normal body

picklist AGES
  21
  25

fields
  number AGEX "Age:" default 25
  list LAGX "Listed age:" picklist AGES default 25
  text NAMX "Name:" default "Ann"
  number NWIT hidden
  number DBLA hidden

rules
  NWIT = 2
  DBLA = AGEX * 2

pages
  page PONE
    ask AGEX LAGX NAMX
    question The answers.
    hint Age.
    hint Listed age.
    hint Name.

body
  normal: Age {AGEX} and {AGEX}; listed {LAGX} and {LAGX}; name {NAMX} and {NAMX}; twice {DBLA}.
  if NWIT >= 2
    normal: Two witnesses.
  if AGEX > 30
    normal: Over thirty.
)";
    const fs::path dir = fs::path(::testing::TempDir()) / "computed_fields";
    fs::create_directories(dir);
    const fs::path csi = dir / "COMPUT.CSI";
    // The source is compiled into a CSI before any answers are applied.
    testing::writeFile(csi, testing::compileWithBundledDictionary(source, "COMPUT.lct"));
    const struct {
        const char* answers;
        const char* text;
    } cases[] = {
        {"{}", "Age 25 and 25; listed 25 and 25; name Ann and Ann; twice 50. Two witnesses."},
        {R"({"AGEX": 25, "LAGX": "25", "NAMX": "Ann"})",
         "Age 25 and 25; listed 25 and 25; name Ann and Ann; twice 50. Two witnesses."},
        {R"({"AGEX": 40, "LAGX": "21", "NAMX": "Bo"})",
         "Age 40 and 40; listed 21 and 21; name Bo and Bo; twice 80. Two witnesses. Over thirty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        const fs::path answers = dir / "answers.json";
        const fs::path text = dir / "text.txt";
        testing::writeFile(answers, std::string(c.answers));
        std::ostringstream out, err;
        ASSERT_EQ(runAssemble({csi.string(), "--answers", answers.string(), "--strict", "--text",
                               text.string()},
                              out, err),
                  0)
            << err.str();
        // The whole collapsed text is compared, not a substring, so any extra or missing clause
        // fails.
        EXPECT_EQ(collapsed(testing::readFile(text)), c.text);
    }
}

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

// An information page between two pages is passed like any other page: the
// interview goes on to its end.
TEST(ScriptedInterview, PassesAnInformationPage) {
    // INFO has a question but asks no field, so no answer in the file refers to it.
    const char* source = R"(title Info
kind 4
font body "Arial" 10
paragraph normal body

fields
  text NAMX "Name:"
  text CITY "City:"

pages
  page PONE
    ask NAMX
    question Your name.
    hint Name.
  page INFO
    question [DIALOG]Read this before you go on.
  page PTWO
    ask CITY
    question Your city.
    hint City.

body
  normal: {NAMX} of {CITY}.
)";
    const fs::path dir = fs::path(::testing::TempDir()) / "information_page";
    fs::create_directories(dir);
    const fs::path csi = dir / "INFO.CSI";
    testing::writeFile(csi, testing::compileWithBundledDictionary(source, "INFO.lct"));
    const fs::path answers = dir / "answers.json";
    testing::writeFile(answers, std::string(R"({"NAMX": "Ann", "CITY": "Rome"})"));
    std::istringstream noInput;
    std::ostringstream trace, err;
    ASSERT_EQ(runInterview({csi.string(), "--answers", answers.string(), "--trace", "--strict"},
                           noInput, trace, err),
              0)
        << err.str();
    // INFO must appear in the trace between the two asking pages, proving that the scripted run
    // went past it to PTWO.
    EXPECT_EQ(pagesShown(trace.str()), (std::vector<std::string>{"PONE", "INFO", "PTWO"}));
}

} // namespace
} // namespace lawcrate
