/*
 * Performs the static check of templates. Each input is either a compiled template, recognised by
 * the compound file signature and loaded directly, or a source. A source is compiled in memory,
 * loaded back from the compiled bytes and checked together with the source lines the compiler
 * recorded. Any failure before the check itself becomes a single error finding through refused, so
 * every input yields a report. runCheck reads the arguments and an optional dictionary, checks
 * each path in turn, prints text or JSON, and exits 1 if a file could not be read or any report
 * has errors.
 */
#include "cli/check_command.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "authoring/template_compiler.h"
#include "cli/input_file.h"
#include "dictionary/dictionary_source.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "template/source_lines.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr const char* kUsage =
    "usage: lawcrate-cli check TEMPLATE.lct|TEMPLATE.CSI... [--dictionary ENTRIES.txt] [--json]\n";

bool isCompoundFile(std::string_view bytes) {
    static constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Compares the first eight bytes with the signature; shorter input is never treated as a
    // compound file and goes to the compiler as source.
    return bytes.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

TemplateCheckReport refused(const std::string& kind, const std::string& message, int line) {
    TemplateCheckReport report;
    report.findings.push_back({CheckFinding::Severity::Error, true, kind, message, line});
    return report;
}

TemplateCheckReport checkLoaded(Template& t, const DictionarySource* dictionary,
                                const BesideReader& readBeside, const TemplateSourceLines* lines) {
    TemplateCheckInput input;
    input.dictionary = dictionary;
    input.lines = lines;
    // The help file is read only when the template names one and a reader is given, and its name
    // is converted from Windows-1252 to UTF-8 first. lines is null for a compiled template, which
    // has no source lines.
    if (!t.info().helpFile.empty() && readBeside)
        input.helpText = readBeside(cp1252ToUtf8(t.info().helpFile));
    return CheckTemplate(t, input);
}

std::unique_ptr<Template> loadBytes(std::string_view bytes, std::string& problem) {
    // Returns null with problem set both when the bytes are not a compound file and when loading
    // throws, so callers have a single failure path.
    try {
        const Bytes data(bytes.begin(), bytes.end());
        auto file = CompoundFile::fromBytes(data);
        if (!file) {
            problem = "it is not a compound file";
            return nullptr;
        }
        return LoadTemplate(file->root());
    } catch (const std::exception& e) {
        problem = e.what();
        return nullptr;
    }
}

} // namespace

TemplateCheckReport CheckTemplateBytes(std::string_view bytes, const DictionarySource* dictionary,
                                       const BesideReader& readBeside) {
    if (isCompoundFile(bytes)) {
        std::string problem;
        std::unique_ptr<Template> t = loadBytes(bytes, problem);
        if (!t) return refused("unreadable", "the template cannot be read: " + problem, 0);
        return checkLoaded(*t, dictionary, readBeside, nullptr);
    }
    TemplateSourceLines lines;
    authoring::CompileOptions options;
    options.dictionary = dictionary;
    options.readFile = readBeside;
    options.lines = &lines;
    // The compiler fills lines so that findings can point at source lines; a compile error becomes
    // the only finding, at the compiler's line.
    const authoring::CompileResult compiled = authoring::CompileTemplate(bytes, options);
    if (!compiled.ok()) return refused("compile", compiled.message, compiled.pos.line);
    std::string problem;
    // The compiled bytes go through the same loader as a .CSI file, so a source is checked as the
    // template it compiles to.
    std::unique_ptr<Template> t =
        loadBytes(std::string_view(reinterpret_cast<const char*>(compiled.bytes.data()),
                                   compiled.bytes.size()),
                  problem);
    if (!t) return refused("unreadable", "the compiled template cannot be read: " + problem, 0);
    return checkLoaded(*t, dictionary, readBeside, &lines);
}

namespace {

void printText(const std::string& path, const TemplateCheckReport& report, std::ostream& out) {
    // Prints one line per finding as path[:line]: severity: message, with " (not certain)" when
    // uncertain and the kind in brackets, for example "a.lct:12: <severity>: <message> [compile]".
    // A summary line with the counts and rule base figures follows.
    for (const CheckFinding& f : report.findings) {
        out << path;
        if (f.line > 0) out << ":" << f.line;
        out << ": " << SeverityName(f.severity) << ": " << f.message;
        if (!f.certain) out << " (not certain)";
        out << " [" << f.kind << "]\n";
    }
    const RuleBaseFigures& g = report.figures;
    out << path << ": " << report.count(CheckFinding::Severity::Error) << " errors, "
        << report.count(CheckFinding::Severity::Warning) << " warnings, "
        << report.count(CheckFinding::Severity::Hint) << " hints; rule base " << g.nodes
        << " nodes, " << g.rules << " rules, " << g.screens << " screens, " << g.imageBytes
        << " bytes of logic (each at most 65535)\n";
}

nlohmann::json toJson(const std::string& path, const TemplateCheckReport& report) {
    // Holds the same content as the text form; line is omitted when it is 0, and limit is the
    // fixed 65535 that the text summary also states.
    nlohmann::json findings = nlohmann::json::array();
    for (const CheckFinding& f : report.findings) {
        nlohmann::json j = {{"severity", SeverityName(f.severity)},
                            {"certain", f.certain},
                            {"kind", f.kind},
                            {"message", f.message}};
        if (f.line > 0) j["line"] = f.line;
        findings.push_back(std::move(j));
    }
    const RuleBaseFigures& g = report.figures;
    return {{"file", path},
            {"findings", std::move(findings)},
            {"errors", report.count(CheckFinding::Severity::Error)},
            {"warnings", report.count(CheckFinding::Severity::Warning)},
            {"hints", report.count(CheckFinding::Severity::Hint)},
            {"ruleBase",
             {{"nodes", g.nodes},
              {"rules", g.rules},
              {"screens", g.screens},
              {"imageBytes", g.imageBytes},
              {"limit", 65535}}},
            {"combinationsTried", report.combinationsTried}};
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    std::string dictionaryPath;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dictionary" && i + 1 < args.size()) {
            dictionaryPath = args[++i];
        } else if (args[i] == "--json") {
            json = true;
        } else if (!args[i].empty() && args[i][0] != '-') {
            paths.push_back(args[i]);
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (paths.empty()) {
        err << kUsage;
        return 2;
    }
    std::optional<DictionarySource> dictionary;
    // A dictionary that cannot be read ends with exit 1 before any template is checked.
    if (!dictionaryPath.empty()) {
        dictionary = ReadDictionarySource(dictionaryPath, err);
        if (!dictionary) return 1;
    }
    bool errors = false;
    nlohmann::json reports = nlohmann::json::array();
    for (const std::string& path : paths) {
        const std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes) {
            err << path << ": cannot be read\n";
            errors = true;
            continue;
        }
        // The help file is looked up in each template's own folder, so each path gets its own
        // reader.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        TemplateCheckReport report;
        try {
            report = CheckTemplateBytes(
                *bytes, dictionary ? &*dictionary : nullptr,
                [&](const std::string& name) { return ReadFileBeside(folder, name); });
        } catch (const std::exception& e) {
            report = refused("unreadable", std::string("the check stopped: ") + e.what(), 0);
        }
        // Once set, errors stays true, so one bad file makes the exit code 1 while every file is
        // still reported.
        errors = errors || report.hasErrors();
        if (json)
            reports.push_back(toJson(path, report));
        else
            printText(path, report, out);
    }
    if (json)
        out << (paths.size() == 1 && !reports.empty() ? reports[0] : reports)
                   .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    return errors ? 1 : 0;
}

} // namespace lawcrate
