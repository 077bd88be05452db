/*
 * Provides the terminal side of a document session. Prompts are written to the output stream and
 * lines are read from the input stream, and end of input yields no answer. Password entries are
 * limited by character count. The file also builds the document settings that the commands use and
 * creates a hidden GUI application.
 */
#include "cli/cli_document_host.h"

#include <QGuiApplication>

#include <filesystem>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/runtime_folder.h"
#include "platform/user_folders.h"
#include "template/template_folders.h"

namespace lawcrate {

namespace {

// Each character of the UTF-8 text becomes one byte of Windows-1252 (or "?").
std::size_t characterCount(const std::string& utf8) {
    // For example, "é" is two bytes in UTF-8 but one in Windows-1252, so it counts as one
    // character.
    return utf8ToCp1252(utf8).size();
}

} // namespace

std::optional<std::string> CliDocumentHost::readLine(const char* prompt) {
    out_ << prompt << std::flush;
    std::string line;
    // End of input gives no answer. A trailing carriage return is dropped, so CRLF input gives the
    // same text as LF input.
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> CliDocumentHost::AskOpenPassword() {
    out_ << "This document has been password protected. Enter the password to this document.\n";
    return readLine("Password: ");
}

// A password field holds at most 20 characters (not bytes: the password is
// kept as typed, in UTF-8); a longer entry is asked again.
std::optional<std::string> CliDocumentHost::readPassword(const char* prompt) {
    for (;;) {
        auto entry = readLine(prompt);
        // End of input ends the loop with no answer instead of asking again.
        if (!entry || characterCount(*entry) <= kMaxPasswordLength) return entry;
        out_ << "A password has at most " << kMaxPasswordLength << " characters.\n";
    }
}

std::optional<PasswordEntries> CliDocumentHost::AskPasswordChange(bool hasPassword) {
    if (hasPassword)
        out_ << "To remove the password from this document, enter the current password, leave "
                "the other fields blank, and press the OK button.\n"
                "To change the password for this document, enter the current password, then "
                "enter the new password and confirm it.\n";
    else
        out_ << "To add a password to this document, enter a password of up to 20 characters "
                "and confirm it.\n";
    PasswordEntries entries;
    if (hasPassword) {
        // Not limited: a longer password set before must still be removable.
        auto current = readLine("Current password: ");
        if (!current) return std::nullopt;
        entries.current = *current;
    }
    // Both the new password and its confirmation are limited, but whether they match is not
    // checked here.
    auto fresh = readPassword("New password: ");
    if (!fresh) return std::nullopt;
    auto confirm = readPassword("Confirm password: ");
    if (!confirm) return std::nullopt;
    entries.newPassword = *fresh;
    entries.confirm = *confirm;
    return entries;
}

void CliDocumentHost::ConvertDocument(const std::string& path) {
    // Only reports on the output stream; nothing is converted here.
    out_ << path
         << ": the document was made with another version of its template and must be "
            "converted before it can be opened\n";
}

Document::Settings CliDocumentSettings(const std::string& templatesFolder,
                                       const std::string& documentPath) {
    Document::Settings s;
    // Folders are added in order: the given folder, the document's folder, then the bundled one,
    // each only when it is not empty.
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
    // Does nothing when an application already exists. argc and argv are static because
    // QGuiApplication keeps references to them for its whole life. The offscreen platform is set
    // before the application is created, so no display is needed.
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "lawcrate-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareRuntimeFolder();
    static QGuiApplication app(argc, argv);
}

} // namespace lawcrate
