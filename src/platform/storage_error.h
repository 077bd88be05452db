#pragma once
// Failures of the compound-file layer, with the codes the storage messages
// of the document lifecycle are chosen by.

#include <stdexcept>
#include <string>

namespace lawcrate {

enum class StorageErrorCode {
    FileNotFound,
    PathNotFound,
    AccessDenied,
    SharingViolation,
    LockViolation,
    TooManyOpenFiles,
    InsufficientMemory,
    DiskFull,
    InvalidFormat, // not a compound file, or a damaged one
    WriteFault,
    ReadFault,
    WriteProtected, // a read-only file system
    Unknown,
};

class StorageError : public std::runtime_error {
  public:
    StorageError(StorageErrorCode code, const std::string& what, int osError = 0)
        : std::runtime_error(what), code_(code), osError_(osError) {}
    StorageErrorCode code() const { return code_; }
    int osError() const { return osError_; }

    // Maps an errno value to the nearest code; reading says whether the
    // failing call was reading (an input/output error is then a read fault).
    static StorageErrorCode codeForErrno(int err, bool reading = false);

  private:
    StorageErrorCode code_;
    int osError_;
};

} // namespace lawcrate
