/*
 * Translates errno values into the storage error codes by which messages are chosen. Any value not
 * listed maps to Unknown.
 */
#include "platform/storage_error.h"

#include <cerrno>

namespace lawcrate {

StorageErrorCode StorageError::codeForErrno(int err, bool reading) {
    switch (err) {
    case ENOENT:
        return StorageErrorCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return StorageErrorCode::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return StorageErrorCode::AccessDenied;
    case EWOULDBLOCK: // a lock someone else holds
    case ETXTBSY:
    case EBUSY:
        return StorageErrorCode::SharingViolation;
    case ENOLCK:
    case EDEADLK:
        return StorageErrorCode::LockViolation;
    case EMFILE:
    case ENFILE:
        return StorageErrorCode::TooManyOpenFiles;
    case ENOMEM:
        return StorageErrorCode::InsufficientMemory;
    case ENOSPC:
    case EDQUOT:
    // A reached quota or file-size limit is reported as a full disk.
    case EFBIG:
        return StorageErrorCode::DiskFull;
    case EROFS:
        return StorageErrorCode::WriteProtected;
    case EIO:
        // Only EIO depends on direction: it is ReadFault when reading and WriteFault otherwise,
        // which is the default.
        return reading ? StorageErrorCode::ReadFault : StorageErrorCode::WriteFault;
    default:
        return StorageErrorCode::Unknown;
    }
}

} // namespace lawcrate
