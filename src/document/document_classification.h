#pragma once
// What a file offered for opening is: one of our documents, a document
// that needs converting first, a legacy data file, or nothing we can open.
// The file-open dialog and opening both ask this before reading a document.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lawcrate {

class Template;

// Bits of a classification; 0 is an ordinary document.
enum DocumentClassFlag : std::uint16_t {
    kClassNotADocument = 0x0001,
    kClassLegacyDataFile = 0x0002,  // needs converting
    kClassTemplateChanged = 0x0004, // needs converting: template unreadable or newer
    kClassTemplateMissing = 0x0008,
    kClassEditorFile = 0x0010,
    kClassPasswordProtected = 0x0100,
    kClassAlreadyOpen = 0x0200,
    kClassAccessDenied = 0x0400,
    kClassCannotOpen = 0x0800,
    kClassOlderLayout = 0x2000, // needs converting: saved without the preview state
    kClassFileNotFound = 0x8000,
};

struct DocumentClassification {
    std::uint16_t flags = 0;
    // NAME.CSI as the file names it (empty when it names none).
    std::string templateFileName;
    // Where that template was found (empty when it was not).
    std::string templatePath;

    // The classification without the password bit, which opening handles itself.
    std::uint16_t withoutPassword() const {
        return static_cast<std::uint16_t>(flags & ~kClassPasswordProtected);
    }
};

// Whether two paths name the same file (however spelled, through links).
bool SameDocumentPath(const std::string& a, const std::string& b);

// Classifies path; openPath is the document open now (empty for none) and
// templateFolders are searched for the template the file names. The
// template it loaded to check is handed over through checkedTemplate when
// the file is a document of that template as it is now.
DocumentClassification ClassifyDocument(const std::string& path, const std::string& openPath,
                                        const std::vector<std::string>& templateFolders,
                                        std::unique_ptr<Template>* checkedTemplate = nullptr);

// Why a file of this classification cannot be opened, in the user's words
// (Windows-1252): a template that is not installed, a file in use or
// missing, or a file that is not a document at all.
std::string CannotOpenMessage(const DocumentClassification& c, const std::string& path);

// Whether opening hands the file to conversion instead.
bool NeedsConversion(const DocumentClassification& c);

} // namespace lawcrate
