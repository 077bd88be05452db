// lawcrate-cli: the headless tool for templates and documents.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/assemble_command.h"
#include "cli/catalog_command.h"
#include "cli/check_command.h"
#include "cli/compile_command.h"
#include "cli/dictionary_command.h"
#include "cli/document_command.h"
#include "cli/dump_command.h"
#include "cli/expand_command.h"
#include "cli/interview_command.h"
#include "cli/worksheet_command.h"

namespace {

// Prints the synopsis of every command to standard error and returns 2, the status for a misused
// command line. Callers pass that value on, except help, which ignores it and returns 0.
int usage() {
    std::cerr << "usage: lawcrate-cli dump FILE.CSI [--json] [--code]\n"
                 "       lawcrate-cli compile SRC.lct -o OUT.CSI [--dictionary ENTRIES.txt]\n"
                 "       lawcrate-cli interview TEMPLATE.CSI [--dictionary AppData.dat]\n"
                 "       lawcrate-cli interview TEMPLATE.CSI --answers A.json [--strict] "
                 "[--trace]\n"
                 "       lawcrate-cli assemble TEMPLATE.CSI --answers A.json [--strict] [-o "
                 "DOC.lcr] [--rtf F.rtf] [--text F.txt]\n"
                 "       lawcrate-cli interview DOC.lcr [--templates DIR]\n"
                 "       lawcrate-cli dump DOC.lcr\n"
                 "       lawcrate-cli export DOC.lcr [--rtf F.rtf] [--docx F.docx] [--doc F.doc] "
                 "[--text F.txt] [--lines F.txt]\n"
                 "       lawcrate-cli print DOC.lcr --pdf OUT.pdf [--draft] [--initials] "
                 "[--signing] [--letterhead]\n"
                 "       lawcrate-cli password DOC.lcr [--templates DIR]\n"
                 "       lawcrate-cli worksheet TEMPLATE.CSI [--pdf OUT.pdf | --text [OUT.txt]]\n"
                 "       lawcrate-cli dictionary FILE.dat WORD|NUMBER\n"
                 "       lawcrate-cli catalog [--templates DIR]... [--cache FILE | --no-cache] "
                 "[--search WORDS] [--json]\n"
                 "       lawcrate-cli expand SOURCE --table STATES.tsv --row CODE [-o OUT]\n"
                 "       lawcrate-cli check TEMPLATE.lct|TEMPLATE.CSI... [--dictionary "
                 "ENTRIES.txt] [--json]\n";
    return 2;
}

// Dispatches on the exact command name, and each command parses its own remaining arguments. Any
// std::exception that escapes a command is reported as a single line with status 1. A name that
// matches no command falls through the try block: "help" and "--help" print the usage with status
// 0, and anything else gets an error line and status 2.
int runCommand(const std::string& command, const std::vector<std::string>& args) {
    try {
        if (command == "dump") return lawcrate::runDump(args, std::cin, std::cout, std::cerr);
        if (command == "export") return lawcrate::runExport(args, std::cin, std::cout, std::cerr);
        if (command == "print") return lawcrate::runPrint(args, std::cin, std::cout, std::cerr);
        if (command == "password")
            return lawcrate::runPassword(args, std::cin, std::cout, std::cerr);
        // The commands from here on are given no input stream, only the output and error streams.
        if (command == "assemble") return lawcrate::runAssemble(args, std::cout, std::cerr);
        if (command == "interview")
            return lawcrate::runInterview(args, std::cin, std::cout, std::cerr);
        if (command == "compile") return lawcrate::runCompile(args, std::cout, std::cerr);
        if (command == "worksheet") return lawcrate::runWorksheet(args, std::cout, std::cerr);
        if (command == "expand") return lawcrate::runExpand(args, std::cout, std::cerr);
        if (command == "catalog") return lawcrate::runCatalog(args, std::cout, std::cerr);
        if (command == "check") return lawcrate::runCheck(args, std::cout, std::cerr);
        if (command == "dictionary") return lawcrate::runDictionary(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "lawcrate-cli: " << e.what() << "\n";
        return 1;
    }
    if (command == "--help" || command == "help") {
        usage();
        return 0;
    }
    std::cerr << "lawcrate-cli: unknown command \"" << command << "\"\n";
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    // args copies argv without the program name, and an empty command line gets the usage text
    // with status 2.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string command = args.front();
    // The command name is removed so each command sees only its own arguments. For example, "dump
    // A.CSI --json" passes {"A.CSI", "--json"} to runDump.
    args.erase(args.begin());
    const int status = runCommand(command, args);
    // What was written to standard output must have arrived: a full disk or a
    // closed pipe is a failure, whatever the command thought.
    errno = 0;
    std::cout.flush();
    // Both layers are flushed and checked: the C++ stream's state, and the C stdio buffer with its
    // error flag.
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // If the failure left errno at zero, EIO is reported instead.
        const int err = errno ? errno : EIO;
        std::cerr << "lawcrate-cli: cannot write to standard output: " << std::strerror(err)
                  << "\n";
        // A write failure turns a success into status 1 but keeps any nonzero status the command
        // already returned.
        return status == 0 ? 1 : status;
    }
    return status;
}
