#include "cli/dump_command.h"

#include "cli/template_description.h"
#include "cli/terminal_notifier.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

int runDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path;
    bool asJson = false;
    for (const auto& a : args) {
        if (a == "--json")
            asJson = true;
        else if (path.empty() && !a.starts_with("--"))
            path = a;
        else {
            err << "usage: lawcrate-cli dump FILE.CSI [--json]\n";
            return 2;
        }
    }
    if (path.empty()) {
        err << "usage: lawcrate-cli dump FILE.CSI [--json]\n";
        return 2;
    }

    TerminalNotifier notifier(err);
    std::unique_ptr<Template> t;
    try {
        t = LoadTemplate(path, notifier);
    } catch (const TemplateLoadError& e) {
        err << path << ": " << e.stream() << ": ";
        if (e.cause())
            err << "CArchiveException: " << archiveCauseText(*e.cause()) << " (cause "
                << static_cast<int>(*e.cause()) << ": " << e.what() << ")\n";
        else
            err << e.what() << "\n";
        return 1;
    }
    if (!t) return 1;

    nlohmann::json description = describeTemplate(*t);
    if (asJson)
        out << description.dump(2) << "\n";
    else
        out << describeTemplateAsText(description);
    return 0;
}

} // namespace lawcrate
