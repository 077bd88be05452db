#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_faults.h"
#include "platform/storage_error.h"

namespace lawcrate {

namespace {

// Our temporary files: "." + the target's name + "." + six random characters.
constexpr std::size_t kRandomChars = 6;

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

// The system call's result, or -1 with errno set when a test planned this
// operation to fail.
template <class Call> int faultable(FileOperation operation, Call call) {
    if (const int injected = InjectedFileFault(operation)) {
        errno = injected;
        return -1;
    }
    return call();
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = faultable(FileOperation::Write,
                                    [&] { return static_cast<int>(::write(fd, data, size)); });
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
    if (fd) faultable(FileOperation::FolderSync, [&] { return ::fsync(fd.get()); });
}

// Temporary files of earlier saves of this target that were killed before
// they could remove them. A save in progress holds its temporary file
// locked, so only abandoned ones are removed.
void removeAbandonedTempFiles(const std::string& dir, const std::string& base) {
    const std::string prefix = "." + base + ".";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kRandomChars || name.compare(0, prefix.size(), prefix))
            continue;
        const std::string path = dir + "/" + name;
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::closedir(folder);
}

// A device, a pipe or a socket is written as it is: replacing it by a
// regular file would destroy it.
void writeInPlace(const std::string& file, const std::string& path, const std::uint8_t* data,
                  std::size_t size) {
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd) throwErrno(errno, "cannot write " + path);
    writeAll(fd.get(), data, size, path);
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
        if (!S_ISREG(st.st_mode)) {
            if (keepLocked)
                throw StorageError(StorageErrorCode::AccessDenied,
                                   "not a regular file, so no document can be kept there: " + path);
            writeInPlace(file, path, data, size);
            return UniqueFd();
        }
        // The read and write permissions carry over; set-user-id, set-group-id,
        // sticky and execute bits never do.
        mode = st.st_mode & 0666;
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
    // Locked while it lives, so that no other save takes it for abandoned.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) throwErrno(errno, "cannot lock " + temp);

    // Set explicitly: mkostemp's 0600 is subject to the umask.
    if (::fchmod(fd.get(), mode) != 0) throwErrno(errno, "cannot set mode of " + temp);
    writeAll(fd.get(), data, size, temp);
    if (faultable(FileOperation::Flush, [&] { return ::fsync(fd.get()); }) != 0)
        throwErrno(errno, "cannot flush " + temp);
    if (faultable(FileOperation::Rename, [&] { return ::rename(temp.c_str(), file.c_str()); }) != 0)
        throwErrno(errno, "cannot replace " + path);
    guard.release();
    syncDirectory(dir);
    removeAbandonedTempFiles(dir, base);

    if (!keepLocked) fd.reset();
    return fd;
}

} // namespace lawcrate
