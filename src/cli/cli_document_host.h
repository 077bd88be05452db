#pragma once
// The document's lifecycle at a terminal: the password is asked on the
// terminal's input, the interview's state comes from the command running it,
// files that need converting are reported, and nothing else is asked.

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/document_session.h"

namespace lawcrate {

class CliDocumentHost : public SessionDocumentHost {
  public:
    CliDocumentHost(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::optional<std::string> AskOpenPassword() override;
    std::optional<PasswordEntries> AskPasswordChange(bool hasPassword) override;
    void ConvertDocument(const std::string& path) override;

  private:
    static constexpr std::size_t kMaxPasswordLength = 20;
    std::optional<std::string> readLine(const char* prompt);
    std::optional<std::string> readPassword(const char* prompt);
    std::istream& in_;
    std::ostream& out_;
};

// The document's settings for the command-line tool: templates in the given
// folder, beside the document, then the build's own; composition as the
// settings file says; no autosave and no backups.
Document::Settings CliDocumentSettings(const std::string& templatesFolder,
                                       const std::string& documentPath);

// The text control needs a GUI application for its fonts; none is shown.
void EnsureGuiApplication();

} // namespace lawcrate
