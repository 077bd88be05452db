#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/storage_error.h"

namespace lawcrate {

namespace {

[[noreturn]] void throwErrno(int err, const std::string& what) {
    throw StorageError(StorageError::codeForErrno(err), what, err);
}

// Removes the temporary file unless the rename has taken it over.
class TempFileGuard {
  public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    void release() { path_.clear(); }

  private:
    std::string path_;
};

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throwErrno(n < 0 ? errno : EIO, "cannot write " + path);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Makes the rename itself durable. The new file is already in place when this
// runs, so a failure here (some file systems cannot sync a folder) is not
// reported as a failed save.
void syncDirectory(const std::string& dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

} // namespace

UniqueFd replaceFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                               bool keepLocked) {
    namespace fs = std::filesystem;
    // A link is saved through: the file it names is replaced and the link
    // stays a link. A link to nothing is replaced itself.
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) target = std::move(real);
    }
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..")
        throw StorageError(StorageErrorCode::PathNotFound, "not a file name: " + path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";

    const std::string file = target.string();
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throwErrno(EISDIR, "cannot replace folder " + path);
        mode = st.st_mode & 07777;
    }

    std::string temp = dir + "/." + base + ".XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd) {
        const int err = errno;
        // Where a file is being created, a missing name means a missing folder.
        if (err == ENOENT)
            throw StorageError(StorageErrorCode::PathNotFound, "no folder " + dir, err);
        throwErrno(err, "cannot create a file in " + dir);
    }
    TempFileGuard guard(temp);

    // Set explicitly: mkostemp's 0600 is subject to the umask.
    if (::fchmod(fd.get(), mode) != 0) throwErrno(errno, "cannot set mode of " + temp);
    writeAll(fd.get(), data, size, temp);
    if (::fsync(fd.get()) != 0) throwErrno(errno, "cannot flush " + temp);
    if (keepLocked && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        throwErrno(errno, "cannot lock " + temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) throwErrno(errno, "cannot replace " + path);
    guard.release();
    syncDirectory(dir);

    if (!keepLocked) fd.reset();
    return fd;
}

} // namespace lawcrate
