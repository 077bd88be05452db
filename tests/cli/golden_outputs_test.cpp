// The command-line tool's outputs for the bundled templates and a few answer
// sets, held against the outputs recorded under golden/: what an interview
// asks (--trace), the assembled text, and dump of the template and of the
// saved document. A change that alters any of them shows here first.
//
// LAWCRATE_WRITE_GOLDEN=1 writes the outputs instead of comparing them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "cli/assemble_command.h"
#include "cli/dump_command.h"
#include "cli/interview_command.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(LAWCRATE_SOURCE_DIR) / "tests/cli/golden";

// Today's date appears in defaults and saved dates; it stands as TODAY.
std::string withoutToday(std::string text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static const char* months[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
    char iso[32], us[48], longForm[64];
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &local);
    std::snprintf(us, sizeof us, "%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    std::snprintf(longForm, sizeof longForm, "%s %d, %d", months[local.tm_mon], local.tm_mday,
                  local.tm_year + 1900);
    for (const std::string& date : {std::string(iso), std::string(us), std::string(longForm)})
        for (std::size_t at = text.find(date); at != std::string::npos;
             at = text.find(date, at + 5))
            text.replace(at, date.size(), "TODAY");
    return text;
}

void checkAgainstGolden(const std::string& name, const std::string& output) {
    const fs::path path = kGolden / name;
    const std::string normalised = withoutToday(output);
    if (std::getenv("LAWCRATE_WRITE_GOLDEN")) {
        testing::writeFile(path, normalised);
        return;
    }
    EXPECT_EQ(normalised, testing::readFile(path)) << "differs from " << path;
}

std::string templatePath(const std::string& name) {
    const fs::path out = fs::path(::testing::TempDir()) / (name + ".CSI");
    testing::writeFile(out, testing::bundledTemplateBytes(name));
    return out.string();
}

// dump, with nothing to read on its input.
int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::istringstream noInput;
    return runDump(args, noInput, out, err);
}

// Exit code, then what was written to the output and error streams.
template <typename Command> std::string run(Command command, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return "exit " + std::to_string(code) + "\n" + out.str() + "-- errors\n" + err.str();
}

class GoldenOutputs : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenOutputs, TemplateDumpIsUnchanged) {
    checkAgainstGolden(GetParam() + ".dump", run(dump, {templatePath(GetParam()), "--code"}));
}

std::vector<std::string> answerSets(const std::string& templateName) {
    std::vector<std::string> sets;
    for (const auto& entry : fs::directory_iterator(kGolden)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(templateName + "-", 0) == 0 && file.ends_with(".answers.json"))
            sets.push_back(file.substr(0, file.size() - std::string(".answers.json").size()));
    }
    std::sort(sets.begin(), sets.end());
    return sets;
}

TEST_P(GoldenOutputs, InterviewsAssemblyAndDocumentDumpsAreUnchanged) {
    const std::string csi = templatePath(GetParam());
    const std::vector<std::string> sets = answerSets(GetParam());
    ASSERT_FALSE(sets.empty());
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        const std::string answers = (kGolden / (set + ".answers.json")).string();
        auto interview = [](const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
            std::istringstream in;
            return runInterview(args, in, out, err);
        };
        checkAgainstGolden(set + ".trace", run(interview, {csi, "--answers", answers, "--trace"}));

        const fs::path text = fs::path(::testing::TempDir()) / (set + ".txt");
        const fs::path doc = fs::path(::testing::TempDir()) / (set + ".lcr");
        fs::remove(text);
        fs::remove(doc);
        const std::string assembled = run(
            runAssemble, {csi, "--answers", answers, "--text", text.string(), "-o", doc.string()});
        checkAgainstGolden(set + ".assembled", assembled + "-- text\n" + testing::readFile(text));
        if (fs::exists(doc)) checkAgainstGolden(set + ".document", run(dump, {doc.string()}));
    }
}

INSTANTIATE_TEST_SUITE_P(BundledTemplates, GoldenOutputs,
                         ::testing::Values("PMNOTE", "SINGEL", "GENPOA", "RLEASE"));

} // namespace
} // namespace lawcrate
