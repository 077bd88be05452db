#pragma once
// Sending the document by mail: a copy in the format the preferences choose,
// written into a private folder under a name made from the title, attached
// to a new message of the user's mail program. The copy stays until the
// program ends, because the mail program reads it after it was started.

#include <memory>
#include <string>

#include "app/office_conversion.h"
#include "app/preferences_sheet.h"

class QTemporaryDir;

namespace lawcrate {

class Document;
class Preferences;

// The first of "SendRTF", "SendDOC" and "SendTXT" that is on; the
// document's own file format when none is.
SendFormat SendFormatFrom(const Preferences& preferences);

// A file name made from a title (Windows-1252): no folder separators, no
// control characters, no leading dots, at most 100 characters, "Document"
// when nothing is left; UTF-8.
std::string SafeFileName(const std::string& title);

// Whether the mail program's launcher is there; without it there is no Send.
bool MailAvailable();

class SendFolder {
  public:
    SendFolder();
    ~SendFolder();
    SendFolder(const SendFolder&) = delete;
    SendFolder& operator=(const SendFolder&) = delete;

    // Writes the attachment for doc and returns its path; empty with error
    // set when it could not be written. The document is left as it was.
    std::string writeAttachment(Document& doc, SendFormat format, const OfficeConverter& converter,
                                std::string& error);

  private:
    std::unique_ptr<QTemporaryDir> folder_;
    int sends_ = 0;
};

// Opens a new message with the file attached; false when the mail program
// could not be started.
bool StartMail(const std::string& attachment);

} // namespace lawcrate
