#pragma once
// lawcrate-cli for saved documents:
//   dump DOC.lcr            its streams, header, summary, answers and interview state
//   export DOC.lcr --text F.txt | --rtf F.rtf
//   password DOC.lcr        add, change or remove its password (asked on the input)

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

// Whether path is a document file (a compound file with a document header).
bool IsDocumentFile(const std::string& path);
int runDumpDocument(const std::string& path, std::istream& in, std::ostream& out,
                    std::ostream& err);
int runPrint(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);
int runExport(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err);
int runPassword(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

} // namespace lawcrate
