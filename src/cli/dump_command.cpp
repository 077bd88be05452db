/*
 * Runs the dump command. A document file is handed to runDumpDocument. Any other file is loaded as
 * a template and described as text, or as JSON with --json. With --code, the disassembly of the
 * rule base is added, and the per-stream counts of bytes left unread are always added. A load
 * error names the stream where it happened and, for an archive error, its cause as text and as a
 * number.
 */
#include "cli/dump_command.h"

#include "cli/document_command.h"
#include "cli/template_description.h"
#include "cli/terminal_notifier.h"
#include "logic/logic_assembler.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {
constexpr const char* kUsage = "usage: lawcrate-cli dump FILE.CSI [--json] [--code] | DOC.lcr\n";
} // namespace

int runDump(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    std::string path;
    bool asJson = false;
    bool withCode = false;
    // Here only a "--" prefix marks an option, so a path starting with a single '-' is accepted.
    for (const auto& a : args) {
        if (a == "--json")
            asJson = true;
        else if (a == "--code")
            withCode = true;
        else if (path.empty() && !a.starts_with("--"))
            path = a;
        else {
            err << kUsage;
            return 2;
        }
    }
    if (path.empty()) {
        err << kUsage;
        return 2;
    }

    // Documents are tested first, and --json and --code are ignored for them.
    if (IsDocumentFile(path)) return runDumpDocument(path, in, out, err);
    TerminalNotifier notifier(err);
    std::unique_ptr<Template> t;
    try {
        t = LoadTemplate(path, notifier);
    } catch (const TemplateLoadError& e) {
        err << path << ": " << e.stream() << ": ";
        // A cause is present only for archive errors; other load errors print just their message.
        if (e.cause())
            err << "archive error: " << archiveCauseText(*e.cause()) << " (cause "
                << static_cast<int>(*e.cause()) << ": " << e.what() << ")\n";
        else
            err << e.what() << "\n";
        return 1;
    }
    // A null template without an exception is treated as a failure, with no further message here.
    if (!t) return 1;

    nlohmann::json description = describeTemplate(*t);
    // The disassembly escapes every byte outside printable ASCII, so it goes
    // to the terminal and into JSON as it is.
    const std::string code = withCode ? DisassembleRuleBase(*t) : "";
    if (asJson) {
        if (withCode) description["code"] = code;
        // The count of unread bytes is keyed by stream name, giving {"unreadBytes": {stream:
        // count}}.
        for (const auto& [stream, count] : t->unreadBytes())
            description["unreadBytes"][stream] = count;
        out << description.dump(2) << "\n";
    } else {
        out << describeTemplateAsText(description);
        if (!t->unreadBytes().empty()) {
            out << "\nBytes left unread after the stored form\n";
            for (const auto& [stream, count] : t->unreadBytes())
                out << "  " << stream << ": " << count << "\n";
        }
        if (withCode) out << "\nCode\n" << code;
    }
    return 0;
}

} // namespace lawcrate
