/*
 * Turns storage-layer and answer-store failure codes into the texts shown to the user, putting the
 * path where a text names the file. AnswerStoreMessage hands the codes that mean the same failure
 * to StorageMessage, so both give the same wording. Any code that has no case of its own ends with
 * the shared unexpected-error text.
 */
#include "document/storage_messages.h"

#include "answers/answer_store.h"
#include "platform/encoding.h"

namespace lawcrate {

namespace {

constexpr const char* kUnexpected = "An unexpected error occurred.";

// Puts the path (in the messages' own encoding) where the text has its
// placeholder: "%s" in most texts, "%1" in the compound-file ones.
std::string withPath(std::string text, const std::string& path) {
    const std::string shown = utf8ToCp1252(path);
    // "%s" is tried before "%1", and only the first placeholder found is replaced; a text with
    // neither comes back unchanged.
    for (const char* placeholder : {"%s", "%1"}) {
        const std::size_t at = text.find(placeholder);
        // The replacement covers both placeholder characters, and the inserted path is not
        // searched again.
        if (at != std::string::npos) return text.replace(at, 2, shown);
    }
    return text;
}

} // namespace

std::string StorageMessage(StorageErrorCode code, const std::string& path) {
    switch (code) {
    case StorageErrorCode::FileNotFound:
        return withPath("%s could not be found.", path);
    case StorageErrorCode::PathNotFound:
        return withPath("The path %s could not be found.", path);
    case StorageErrorCode::AccessDenied:
        return withPath("Access Denied - %s.", path);
    // Some texts name no file, so the path passed in is ignored for them.
    case StorageErrorCode::SharingViolation:
        return "A share violation has occurred.";
    case StorageErrorCode::LockViolation:
        return withPath("File already in use - %s.", path);
    case StorageErrorCode::TooManyOpenFiles:
        return "There are insufficient resources to open another file.";
    case StorageErrorCode::InsufficientMemory:
        return "Available memory is insufficient.\nClose unrelated open windows and retry.";
    case StorageErrorCode::DiskFull:
        return "There is insufficient disk space to complete operation.";
    case StorageErrorCode::InvalidFormat:
        return withPath("The file %1 is not a valid compound file.", path);
    case StorageErrorCode::WriteFault:
        return "A disk error occurred during a write operation.";
    case StorageErrorCode::ReadFault:
        return "A disk error occurred during a read operation.";
    case StorageErrorCode::WriteProtected:
        return "Disk is write-protected.";
    case StorageErrorCode::Unknown:
        break;
    }
    // Unknown, and any enumerator without a case above, falls through to this text.
    return kUnexpected;
}

std::string AnswerStoreMessage(int storeCode, const std::string& path) {
    switch (storeCode) {
    // Bad data is reported as a damaged file naming the path.
    case kStoreBadData:
        return CorruptedFileMessage(path);
    // Read-only and write-only failures share one generic text that names no file.
    case kStoreReadOnly:
    case kStoreWriteOnly:
        return "Unable to perform requested operation.";
    case kStoreFileNotFound:
        return StorageMessage(StorageErrorCode::FileNotFound, path);
    case kStoreBadPath:
        return StorageMessage(StorageErrorCode::PathNotFound, path);
    case kStoreTooManyOpenFiles:
        return StorageMessage(StorageErrorCode::TooManyOpenFiles, path);
    case kStoreAccessDenied:
        return StorageMessage(StorageErrorCode::AccessDenied, path);
    // This code has no StorageErrorCode counterpart, so its text is written here.
    case kStoreDirectoryFull:
        return "There are no more directory entries.";
    case kStoreSharingViolation:
        return StorageMessage(StorageErrorCode::SharingViolation, path);
    case kStoreLockViolation:
        return StorageMessage(StorageErrorCode::LockViolation, path);
    case kStoreDiskFull:
        return StorageMessage(StorageErrorCode::DiskFull, path);
    default:
        return kUnexpected;
    }
}

std::string CorruptedFileMessage(const std::string& path) {
    // The path appears on its own line, set between asterisks.
    return withPath("Corrupted file encountered\n * %s *", path);
}

} // namespace lawcrate
