/*
 * Decides what a file offered for opening is. It tries the file first as a compound document and,
 * when that format is invalid, as a legacy data file, then turns the resulting bits into a message
 * for the user or a choice to convert. A compound document's header names its template, which is
 * looked for in the template folders and loaded without messages so that its date can be compared
 * with the one the document recorded. The loaded template is handed back only for a file whose
 * template was found and is unchanged.
 */
#include "document/document_classification.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "document/document_file.h"
#include "document/document_streams.h"
#include "document/legacy_data_file.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "platform/notifier.h"
#include "template/template_file.h"
#include "template/template_folders.h"

namespace lawcrate {

namespace {

// Answers Ok to everything without showing anything, so that loading a template only to check it
// stays quiet.
class SilentNotifier : public Notifier {
  public:
    NotifyAnswer notify(const std::string&, const std::string&, NotifyButtons,
                        NotifyIcon) override {
        return NotifyAnswer::Ok;
    }
};

// A legacy data file: the signature, then a version word of 6 or 7 in its
// high byte. Its key prefix names its template.
bool classifyLegacy(const std::string& path, const std::vector<std::string>& folders,
                    DocumentClassification& result) {
    // Returns false when the file is not a legacy data file at all, and the caller then marks it
    // as not a document; a legacy file that cannot be read still counts as legacy, with its
    // template missing.
    std::ifstream in(path, std::ios::binary);
    char header[LegacyDataFile::kHeaderSize];
    if (!in.read(header, sizeof header)) return false;
    if (std::string_view(header, LegacyDataFile::kSignature.size()) != LegacyDataFile::kSignature)
        return false;
    // The version word is little-endian: bytes 0x00 then 0x07 give 0x0700, whose high byte 7
    // passes the check.
    const auto version = static_cast<std::uint16_t>(static_cast<std::uint8_t>(header[80]) |
                                                    static_cast<std::uint8_t>(header[81]) << 8);
    if ((version >> 8) != 6 && (version >> 8) != 7) return false;
    LegacyDataFile file;
    if (!file.Open(path, version) || file.keyPrefix().empty()) {
        result.flags = kClassLegacyDataFile | kClassTemplateMissing;
        return true;
    }
    result.flags = kClassLegacyDataFile;
    result.templateFileName = file.keyPrefix() + ".CSI";
    result.templatePath = FindTemplateFile(file.keyPrefix(), folders);
    return true;
}

} // namespace

bool SameDocumentPath(const std::string& a, const std::string& b) {
    // An empty path never matches, so when no document is open nothing counts as already open.
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // equivalent fails when either file does not exist; the paths are then compared as spelled.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return a == b;
}

DocumentClassification ClassifyDocument(const std::string& path, const std::string& openPath,
                                        const std::vector<std::string>& templateFolders,
                                        std::unique_ptr<Template>* checkedTemplate) {
    DocumentClassification result;
    if (SameDocumentPath(path, openPath)) {
        result.flags = kClassAlreadyOpen;
        return result;
    }
    if (path.empty()) {
        result.flags = kClassCannotOpen;
        return result;
    }
    std::unique_ptr<CompoundFile> file;
    try {
        file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
    } catch (const StorageError& e) {
        switch (e.code()) {
        case StorageErrorCode::InvalidFormat:
            // Only an invalid format is tried as a legacy file; the other storage errors each say
            // why the file could not be read.
            if (!classifyLegacy(path, templateFolders, result)) result.flags = kClassNotADocument;
            break;
        case StorageErrorCode::AccessDenied:
            result.flags = kClassAccessDenied;
            break;
        case StorageErrorCode::FileNotFound:
            result.flags = kClassFileNotFound;
            break;
        default:
            result.flags = kClassCannotOpen;
        }
        return result;
    }

    std::optional<DocumentHeader> header;
    try {
        header = ReadHeader(file->root());
    } catch (const DamagedDocumentError&) {
    }
    if (!header) {
        result.flags = kClassNotADocument;
        return result;
    }
    // The password bit stays on every later result; withoutPassword strips it for the message and
    // for the conversion choice.
    if (!header->password.empty()) result.flags |= kClassPasswordProtected;
    result.templateFileName = header->templateName + ".CSI";
    result.templatePath = FindTemplateFile(header->templateName, templateFolders);
    if (result.templatePath.empty()) {
        result.flags |= kClassTemplateMissing;
        return result;
    }
    std::unique_ptr<Template> t;
    try {
        SilentNotifier quiet;
        t = LoadTemplate(result.templatePath, quiet);
    } catch (const std::exception&) {
    }
    // A template that fails to load, or whose date differs from the one in the header, marks the
    // document for conversion; the exception itself is dropped.
    if (!t || t->info().templateDate != header->templateTime) {
        result.flags |= kClassTemplateChanged;
        return result;
    }
    if (header->layoutVersion == 1) result.flags |= kClassOlderLayout;
    if (header->applicationMode() == ApplicationMode::Editor) result.flags |= kClassEditorFile;
    // Only this path hands the template over; every earlier return leaves *checkedTemplate
    // untouched.
    if (checkedTemplate) *checkedTemplate = std::move(t);
    return result;
}

namespace {

// Templates that were withdrawn, with what their users are told instead.
std::string withdrawnTemplateMessage(const std::string& templateFileName) {
    // Compared in lower case, so "NOTWAI.CSI" matches too; any other name gives an empty string.
    const std::string name = asciiLower(templateFileName);
    if (name == "notwai.csi")
        return "This document was originally created with a prior version of the program.  The "
               "\"Notice/Waiver of Notice\" document cannot be converted.  Please recreate your "
               "document using \"Notice of Meeting\" or \"Waiver of Notice\".";
    if (name == "bcorid.csi")
        return "This document cannot be converted.  The Federal ID Number Application can be "
               "updated only in the program in which it was created.";
    if (name == "bomail.csi")
        return "The \"Removal of Name from Mail/Phone List\" letter cannot be converted.  This "
               "letter is no longer included in the program.";
    if (name == "liw_de.csi" || name == "hcp_de.csi")
        return "This document cannot be converted.  The Living Will and Health Care Power of "
               "Attorney for this state have been combined into a single document called an "
               "Advance Health Care Directive.";
    return {};
}

} // namespace

std::string CannotOpenMessage(const DocumentClassification& c, const std::string& path) {
    const std::string shown = utf8ToCp1252(path);
    // The bits are tested in a fixed order and the first one set chooses the message; with the
    // password bit removed, a protected file gets the same message as an unprotected one.
    const std::uint16_t flags = c.withoutPassword();
    if (flags & kClassAccessDenied) return shown + " is in use by another application.";
    if (flags & kClassFileNotFound) return shown + " could not be found.";
    if (flags & kClassTemplateMissing) {
        if (std::string withdrawn = withdrawnTemplateMessage(c.templateFileName);
            !withdrawn.empty())
            return withdrawn;
        std::string base = c.templateFileName.substr(0, c.templateFileName.rfind('.'));
        for (char& ch : base)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The name is wrapped in dots before the search, so only whole entries match: "CQUEST"
        // finds ".CQUEST.", but "QUEST" does not, because every entry has a letter before it.
        if (!base.empty() &&
            std::string(".BQUEST.CQUEST.LQUEST.").find("." + base + ".") != std::string::npos)
            return "Unable to open.  This is not a Lawcrate data file.";
        return "The requested document cannot be found or has been damaged.\nYou must run this "
               "program's Setup utility again and \nselect the \"Re-install\" option to install "
               "the necessary files.";
    }
    if (flags & kClassNotADocument) {
        // Edited documents of the earlier programs kept their source under
        // another extension, which can be opened instead.
        if (asciiLower(path).find(".tbf") != std::string::npos)
            return "This document cannot be opened in this program.  It has been created in the "
                   "Editor of the previous version of Tradebrief or Lawcrate.\n\nBefore the "
                   "Editor could be opened  in the earlier programs, the file this edited .TBF "
                   "document is based on was saved with an .LDC file extension.  This .LDC file "
                   "can be opened  by this program.";
        return shown + " is not a " + kApplicationTitle + " data file.";
    }
    // Reached for the remaining bits, such as already open, template changed or cannot open.
    return "Unable to open " + shown + " .";
}

bool NeedsConversion(const DocumentClassification& c) {
    // The comparisons are exact, so any extra bit keeps a file from conversion: a legacy file with
    // its template missing (0x000A) is not converted, while a protected file with a changed
    // template (0x0104 becomes 0x0004) is.
    const std::uint16_t flags = c.withoutPassword();
    return flags == kClassLegacyDataFile || flags == kClassTemplateChanged ||
           flags == kClassOlderLayout || flags == (kClassOlderLayout | kClassEditorFile);
}

} // namespace lawcrate
