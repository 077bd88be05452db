#include "cli/cli_document_host.h"

#include <QGuiApplication>

#include <filesystem>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/user_folders.h"
#include "template/template_folders.h"

namespace lawcrate {

std::optional<std::string> CliDocumentHost::AskOpenPassword() {
    out_ << "This document has been password protected. Enter the password to this document.\n"
         << "Password: " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return utf8ToCp1252(line);
}

void CliDocumentHost::ConvertDocument(const std::string& path) {
    out_ << path
         << ": the document was made with another version of its template and must be "
            "converted before it can be opened\n";
}

CHbriefDoc::Settings CliDocumentSettings(const std::string& templatesFolder,
                                         const std::string& documentPath) {
    CHbriefDoc::Settings s;
    if (!templatesFolder.empty()) s.templateFolders.push_back(templatesFolder);
    if (!documentPath.empty())
        s.templateFolders.push_back(std::filesystem::path(documentPath).parent_path().string());
    if (std::string bundled = BundledTemplatesFolder(); !bundled.empty())
        s.templateFolders.push_back(bundled);
    // No backups: the desktop program's own must not be touched by a command.
    s.composition = CompositionSettings::From(IniFile::load(settingsFilePath()));
    return s;
}

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "lawcrate-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

} // namespace lawcrate
