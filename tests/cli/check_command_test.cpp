// The static check of templates: each fault of a small source is found at
// its line, with how sure the check is; a compiled template's own faults are
// found without a source; every bundled template passes with no error.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/template_check.h"
#include "cli/check_command.h"
#include "dictionary/dictionary_source.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

using Severity = CheckFinding::Severity;

// A clean template whose conditions need numbers, dates, a count of
// repeated answers and a choice to come true; each case spoils one part.
const char* const kBase = R"(title Test Lease
helpfile TEST.lhf
font body "Times New Roman" 12
paragraph normal body
picklist STATES
  Iowa
  Ohio
  Utah
fields
  text NAME "Name:" width 20 help 1
  checkbox PETS "Pets allowed"
  number RENT "Rent:" decimals 2
  list STAT "State:" picklist STATES listonly
  date BORN "Date of birth:"
  date TDAY hidden default today
  choice
    option MONT "Monthly" default 1
    option WEEK "Weekly"
  repeat TENS
    text TNAM "Tenant:" width 20 help 1
    checkbox TONE hidden
  number NTEN hidden
  checkbox YOUN hidden
rules
  TONE = TNAM <> ""
  NTEN = sum(TONE)
  YOUN = (TDAY - BORN) < 6574.5
pages
  page TENA
    ask NAME PETS RENT BORN STAT
    question Who rents the [L]premises[/L]?
    hint Enter the tenant's full name.
  page TERM
    ask MONT WEEK
    question How often is the rent paid?
    hint Choose one.
  series TENS
    page TENP
      ask TNAM
      question Who else lives there?
      hint One a page.
body
  normal: {NAME} pays {RENT}.
  if PETS
    normal: Pets are allowed.
  if WEEK and RENT > 1000
    normal: A high weekly rent.
  if NTEN >= 3
    normal: Three or more tenants.
  if YOUN
    normal: The tenant is a minor.
  if STAT in "Iowa,Utah"
    normal: A state named in a list.
  repeat TENS
    normal: {TNAM} lives there too.
)";

// Help file text with a single topic, 1, which NAME and TNAM name; check() hands it over only for
// TEST.lhf.
const char* const kHelp = "@ 1 Tenants\nWho they are.\n";

// Parsed once on first call and kept for every test; the base template's [L]premises[/L] link
// resolves against its Premises entry, and one fault case relies on its Security Deposit entry.
const DictionarySource& dictionary() {
    static const DictionarySource d =
        parseDictionarySource("@ 50 Premises\nThe property that is let.\n\n"
                              "@ 51 Security Deposit\nMoney held against damage.\n");
    return d;
}

// Replaces only the first match. A pattern not found fails the test and leaves the text as it was,
// so an edit that missed its mark cannot pass as the unspoiled base.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Checks source text against the test dictionary; the help loader yields kHelp for TEST.lhf and
// nothing for any other name.
TemplateCheckReport check(const std::string& source) {
    return CheckTemplateBytes(source, &dictionary(), [](const std::string& name) {
        return name == "TEST.lhf" ? std::optional<std::string>(kHelp) : std::nullopt;
    });
}

int lineOf(const std::string& source, const std::string& text) {
    const std::size_t at = source.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    // The one-based line is one more than the count of newlines before the first match: text on
    // the third line has two before it and gives 3.
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + at, '\n'));
}

// Renders the findings one per line as "line: severity kind: message", printed whenever an
// expectation fails.
std::string describe(const TemplateCheckReport& report) {
    std::string s;
    for (const CheckFinding& f : report.findings)
        s += std::to_string(f.line) + ": " + SeverityName(f.severity) + " " + f.kind + ": " +
             f.message + "\n";
    return s;
}

// Hints are not counted, so a finding of that severity would still let the base pass; the check
// must also have tried answer combinations and measured its figures.
TEST(TemplateCheck, TheBaseTemplateHasNoErrorOrWarning) {
    const TemplateCheckReport report = check(kBase);
    EXPECT_EQ(report.count(Severity::Error), 0u) << describe(report);
    EXPECT_EQ(report.count(Severity::Warning), 0u) << describe(report);
    EXPECT_GT(report.combinationsTried, 0u);
    EXPECT_GT(report.figures.nodes, 0u);
    EXPECT_GT(report.figures.imageBytes, 0u);
}

// One spoiled source and the finding it must produce.
struct FaultCase {
    const char* name;
    std::string source;
    const char* kind;
    Severity severity;
    // Whether the check is sure of the finding rather than only suspecting it.
    bool certain;
    const char* lineText; // the source line the finding points at
    const char* message;  // part of the message
    // Errors in all: one fault, though a page never shown also hides what it asks.
    std::size_t errors = 1;
};

TEST(TemplateCheck, EachFaultIsFoundAtItsLine) {
    const std::string base = kBase;
    // Adds a hidden check box NEVR that no page asks and no rule of kBase sets, so conditions that
    // need it true are unreachable.
    const std::string hiddenNever =
        replaced(base, "  number NTEN hidden\n", "  number NTEN hidden\n  checkbox NEVR hidden\n");
    // Each case changes one thing in the base. MONT and WEEK are options of one choice and cannot
    // both hold; numbers that cannot meet give only an uncertain warning; the last four are
    // refused by the compiler and come back as "compile" findings.
    const FaultCase cases[] = {
        {"two options of one choice together",
         replaced(base, "if WEEK and RENT > 1000", "if WEEK and MONT"), "unreachable-text",
         Severity::Error, true, "normal: A high weekly rent.",
         "no answers make its condition true"},
        {"a condition on a field nothing answers",
         replaced(hiddenNever, "  if PETS\n", "  if PETS and NEVR\n"), "unreachable-text",
         Severity::Error, true, "normal: Pets are allowed.", "no answers make its condition true"},
        {"a page under a condition never true",
         replaced(hiddenNever, "  page TERM\n", "  page TERM\n    when NEVR and PETS\n"),
         "unreachable-page", Severity::Error, true, "page TERM", "page TERM can never be shown"},
        {"a series never entered, of a group with no first instance",
         replaced(replaced(hiddenNever, "  series TENS\n", "  series TENS\n    when NEVR\n"),
                  "  repeat TENS\n", "  repeat TENS default 0\n"),
         "unreachable-text", Severity::Error, true, "normal: {TNAM} lives there too.",
         "repeated for each TENS", 2},
        {"an answer asked only on a page never shown",
         replaced(replaced(hiddenNever, "  page TERM\n", "  page TERM\n    when NEVR\n"),
                  "if WEEK and RENT > 1000", "if WEEK"),
         "unreachable-text", Severity::Error, true, "normal: A high weekly rent.",
         "no answers turn on WEEK", 2},
        {"a list answer the list does not offer",
         replaced(base, "if STAT in \"Iowa,Utah\"", "if STAT = \"Texas\""), "unreachable-text",
         Severity::Error, true, "normal: A state named in a list.",
         "no answers make its condition true"},
        {"numbers that cannot meet", replaced(base, "RENT > 1000", "RENT > 1000 and RENT < 5"),
         "unreachable-text", Severity::Warning, false, "normal: A high weekly rent.",
         "may never be shown"},
        {"a rule whose result nothing reads",
         replaced(replaced(base, "  checkbox YOUN hidden\n",
                           "  checkbox YOUN hidden\n  number YRLY hidden\n"),
                  "rules\n", "rules\n  YRLY = RENT * 12\n"),
         "unread-rule", Severity::Warning, true, "YRLY = RENT * 12", "nothing reads YRLY"},
        {"more text boxes than a page holds",
         replaced(replaced(replaced(base, "  text NAME \"Name:\" width 20 help 1\n",
                                    "  text NAME \"Name:\" width 20 help 1\n"
                                    "  text TXT1 \"1\"\n  text TXT2 \"2\"\n  text TXT3 \"3\"\n"
                                    "  text TXT4 \"4\"\n  text TXT5 \"5\"\n  text TXT6 \"6\"\n"
                                    "  text TXT7 \"7\"\n  text TXT8 \"8\"\n  text TXT9 \"9\"\n"),
                           "ask NAME PETS",
                           "ask NAME TXT1 TXT2 TXT3 TXT4 TXT5 TXT6 TXT7 TXT8 TXT9 PETS"),
                  "  normal: {NAME} pays",
                  "  normal: {TXT1}{TXT2}{TXT3}{TXT4}{TXT5}{TXT6}{TXT7}{TXT8}{TXT9}\n  normal: "
                  "{NAME} pays"),
         "control-pool", Severity::Error, true, "page TENA", "text boxes"},
        {"a page without a hint", replaced(base, "    hint Choose one.\n", ""), "missing-hint",
         Severity::Warning, true, "page TERM", "has no hint"},
        {"a dictionary term left unlinked",
         replaced(base, "normal: Pets are allowed.", "normal: Pets need a security deposit."),
         "unlinked-term", Severity::Hint, true, "normal: Pets need", "security deposit"},
        {"an answer asked and never used (refused by the compiler)",
         replaced(base, "  if PETS\n    normal: Pets are allowed.\n", ""), "compile",
         Severity::Error, true, "checkbox PETS", "PETS is asked but"},
        {"an answer reference to no field (refused by the compiler)",
         replaced(base, "How often is the rent paid?", "How often does [!xNOPE:he] pay?"),
         "compile", Severity::Error, true, "How often does", "no field is called NOPE"},
        {"a link to a term the dictionary lacks (refused by the compiler)",
         replaced(base, "[L]premises[/L]", "[L]chattels[/L]"), "compile", Severity::Error, true,
         "question Who rents", "no entry for \"chattels\""},
        {"a help topic the help file lacks (refused by the compiler)",
         replaced(base, "width 20 help 1\n  checkbox", "width 20 help 9\n  checkbox"), "compile",
         Severity::Error, true, "text NAME", "no topic 9"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateCheckReport report = check(c.source);
        // The line is looked up in the spoiled source, since an edit can move the line the finding
        // points at.
        const int line = lineOf(c.source, c.lineText);
        // A finding matches on its kind and on part of its message; other findings may come
        // alongside it.
        const auto found = std::find_if(
            report.findings.begin(), report.findings.end(), [&](const CheckFinding& f) {
                return f.kind == c.kind && f.message.find(c.message) != std::string::npos;
            });
        ASSERT_NE(found, report.findings.end()) << describe(report);
        EXPECT_EQ(found->line, line) << describe(report);
        EXPECT_EQ(found->severity, c.severity) << describe(report);
        EXPECT_EQ(found->certain, c.certain) << describe(report);
        // One fault, so no other error than the one sought.
        EXPECT_EQ(report.count(Severity::Error), c.severity == Severity::Error ? c.errors : 0u)
            << describe(report);
    }
}

// Faults a compiled template can carry whatever wrote it, made here by
// changing a loaded template as another tool might have written it.
TEST(TemplateCheck, ACompiledTemplateIsCheckedWithoutItsSource) {
    // The dictionary link becomes a plain word before compiling, and each spoil then edits the
    // loaded template directly.
    const std::vector<std::uint8_t> bytes = testing::compileWithBundledDictionary(
        replaced(kBase, "[L]premises[/L]", "premises"), "base.lct");
    struct Spoil {
        const char* name;
        std::function<void(Template&)> change;
        const char* kind;
        const char* message;
    };
    // Finds the page's question template by code and casts away const so the spoil can edit it in
    // place.
    auto question = [](Template& t, const char* code) {
        return const_cast<CIVQTemplate*>(t.info().questionTemplates.FindQuestionTemplate(code));
    };
    // Each spoil breaks one thing: a reference to no field, an unclosed or unknown dictionary
    // link, a layout placing three fields on a two-field page, or help topics the help file lacks.
    const Spoil spoils[] = {
        {"an answer reference to no field",
         [&](Template& t) { question(t, "TERM")->questionText = "Does [!xNOPE:he] pay?"; },
         "answer-reference", "no field is called that"},
        {"an unclosed dictionary link",
         [&](Template& t) { question(t, "TERM")->questionText = "Is it [L]rent?"; },
         "unbalanced-tag", "never closes it"},
        {"a link to no entry of the dictionary",
         [&](Template& t) { question(t, "TERM")->questionText = "Is it [L]chattels[/L]?"; },
         "dictionary-link", "\"chattels\""},
        {"a layout with more field places than fields",
         [&](Template& t) { question(t, "TERM")->screenLayout = "@Monthly\\n@Weekly\\n@Other"; },
         "layout-markers", "places 3 fields but the page asks 2"},
        {"a field naming a help topic the help file lacks",
         [](Template& t) { t.FindFieldByToken(tokenFromText("TNAM"))->helpContext = 7; },
         "help-topic", "TNAM names help topic 7"},
        {"a signing topic the help file lacks",
         [](Template& t) { t.info().signingHelpContext = 5; }, "help-topic", "signing topic 5"},
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.name);
        // The template is loaded afresh from the same bytes for each spoil, so no change carries
        // into the next.
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        std::unique_ptr<Template> t = LoadTemplate(file->root());
        s.change(*t);
        TemplateCheckInput input;
        input.dictionary = &dictionary();
        input.helpText = kHelp;
        // Checked as a loaded template, with the dictionary and help text handed over directly
        // rather than through a loader.
        const TemplateCheckReport report = CheckTemplate(*t, input);
        const auto found = std::find_if(
            report.findings.begin(), report.findings.end(), [&](const CheckFinding& f) {
                return f.kind == s.kind && f.message.find(s.message) != std::string::npos;
            });
        ASSERT_NE(found, report.findings.end()) << describe(report);
        EXPECT_EQ(found->severity, Severity::Error);
        EXPECT_EQ(found->line, 0); // no source, no line
    }
    // Brackets the interview shows as they are are no references.
    auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
    std::unique_ptr<Template> t = LoadTemplate(file->root());
    question(*t, "TERM")->questionText = "Is the [Landlord] or [/] paid?";
    TemplateCheckInput input;
    input.helpText = kHelp;
    EXPECT_FALSE(CheckTemplate(*t, input).hasErrors());
}

TEST(TemplateCheck, DamagedInputIsReportedNotCrashedOn) {
    const std::vector<std::uint8_t> bytes = testing::compileWithBundledDictionary(
        replaced(kBase, "[L]premises[/L]", "premises"), "base.lct");
    // The first half of the compiled bytes.
    const std::string cut(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2);
    const TemplateCheckReport damaged = check(cut);
    // A cut compiled file yields one "unreadable" finding, while empty text is judged as source
    // and yields one "compile" finding.
    ASSERT_EQ(damaged.findings.size(), 1u) << describe(damaged);
    EXPECT_EQ(damaged.findings[0].kind, "unreadable");
    const TemplateCheckReport empty = check("");
    ASSERT_EQ(empty.findings.size(), 1u);
    EXPECT_EQ(empty.findings[0].kind, "compile");
}

// Every template the program ships, each state's version of the state
// documents included, passes with no error.
TEST(TemplateCheck, EveryBundledTemplatePassesWithNoError) {
    // Each state's version of the four state documents joins the bundled names, once each.
    std::vector<std::string> names = testing::bundledTemplateNames();
    for (const char* source : {"LIW", "HCP", "ADDI", "ORGA"})
        for (const std::string& state : testing::stateDocumentNames(source))
            if (std::find(names.begin(), names.end(), state) == names.end()) names.push_back(state);
    // More than 100 names, so an empty or short list cannot pass by having little to check.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string source = testing::bundledTemplateSource(name);
        const TemplateCheckReport report =
            CheckTemplateBytes(source, &testing::bundledDictionary(), [&](const std::string&) {
                return std::optional<std::string>(testing::bundledHelpFile(name));
            });
        EXPECT_FALSE(report.hasErrors()) << describe(report);
        // Warnings also fail a bundled template; only hints pass.
        EXPECT_EQ(report.count(Severity::Warning), 0u) << describe(report);
    }
}

// The check command gives exit 0 and a summary for a clean source, exit 1 and JSON for a faulty
// one, a warning for a help file named by path, exit 1 for a missing file, and 2 with no
// arguments.
TEST(TemplateCheck, TheCommandExitsOneOnAnErrorAndWritesJson) {
    // The process id keeps runs in different processes apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lawcrate-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // TEST.lhf sits in the folder beside the sources, where the check reads it by its plain name.
    testing::writeFile(dir / "TEST.lhf", std::string(kHelp));
    // A one-entry dictionary holding Premises, enough for the base's one link.
    testing::writeFile(dir / "dict.txt", std::string("@ 50 Premises\nThe property that is let.\n"));
    testing::writeFile(dir / "good.lct", std::string(kBase));
    // Makes WEEK and MONT, two options of one choice, both required, so the weekly-rent text can
    // never show.
    testing::writeFile(dir / "bad.lct",
                       replaced(kBase, "if WEEK and RENT > 1000", "if WEEK and MONT"));
    const std::string dict = (dir / "dict.txt").string();
    {
        std::ostringstream out, err;
        EXPECT_EQ(runCheck({(dir / "good.lct").string(), "--dictionary", dict}, out, err), 0)
            << out.str() << err.str();
        EXPECT_NE(out.str().find("0 errors, 0 warnings"), std::string::npos) << out.str();
    }
    {
        std::ostringstream out, err;
        EXPECT_EQ(runCheck({(dir / "bad.lct").string(), "--dictionary", dict, "--json"}, out, err),
                  1);
        const nlohmann::json j = nlohmann::json::parse(out.str());
        // One error, certain, of kind unreachable-text, at the line of the weekly-rent text in the
        // source.
        EXPECT_EQ(j["errors"], 1);
        const nlohmann::json& findings = j["findings"];
        const auto f = std::find_if(findings.begin(), findings.end(), [](const nlohmann::json& x) {
            return x["severity"] == "error";
        });
        ASSERT_NE(f, findings.end()) << j.dump(2);
        EXPECT_EQ((*f)["certain"], true);
        EXPECT_EQ((*f)["kind"], "unreachable-text");
        EXPECT_EQ((*f)["line"], lineOf(kBase, "normal: A high weekly rent."));
        EXPECT_EQ(j["ruleBase"]["limit"], 65535);
    }
    {
        // A help file is read only from beside the template, by its plain
        // name; a compiled template written by another tool may name a path.
        const std::vector<std::uint8_t> bytes = testing::compileWithBundledDictionary(
            replaced(kBase, "[L]premises[/L]", "premises"), "base.lct");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        std::unique_ptr<Template> t = LoadTemplate(file->root());
        // The compiled template now names its help file one folder up, where TEST.lhf does lie;
        // the check must not read it there.
        t->info().helpFile = "../TEST.lhf";
        auto escape = CompoundFile::createInMemory();
        // Writes the changed template into a new in-memory compound file, whose bytes become
        // ESCAPE.CSI in a subfolder.
        StoreTemplate(t->info(), escape->root());
        std::filesystem::create_directories(dir / "inner");
        const Bytes escaped = escape->toBytes();
        testing::writeFile(dir / "inner" / "ESCAPE.CSI",
                           std::vector<std::uint8_t>(escaped.begin(), escaped.end()));
        std::ostringstream out, err;
        // The unreadable help file is only a warning, so the exit code stays 0.
        EXPECT_EQ(runCheck({(dir / "inner" / "ESCAPE.CSI").string()}, out, err), 0) << out.str();
        EXPECT_NE(out.str().find("warning: the help file ../TEST.lhf cannot be read"),
                  std::string::npos)
            << out.str();
    }
    {
        std::ostringstream out, err;
        EXPECT_EQ(runCheck({(dir / "missing.lct").string()}, out, err), 1);
        EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
        // Reuses the streams of the missing-file run; with no arguments at all, the exit code is
        // 2.
        EXPECT_EQ(runCheck({}, out, err), 2);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lawcrate
