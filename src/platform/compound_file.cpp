/*
 * Holds a compound file as a tree of storages and streams in memory and moves it between disk and
 * memory. open checks that the file is regular and within the size cap, reads it whole, parses it
 * and keeps the raw bytes as the committed state; create and the in-memory constructors start from
 * an empty root. Edits touch only the tree, finding children by name with ASCII case ignored, and
 * nothing reaches disk until commit, commitAs or writeCopy serialise the tree and pass it to
 * replaceFileAtomically. A writable file keeps an exclusive flock in lock_ whenever it has a file,
 * swapped for the new file's after each commit, and revert rebuilds the tree from the committed
 * bytes.
 */
#include "platform/compound_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/compound_directory.h"
#include "platform/compound_gsf.h"
#include "platform/unique_fd.h"

namespace lawcrate {

namespace {

const char* const kRootName = "Root Entry";

// Only readAll passes reading as true.
[[noreturn]] void throwErrno(int err, const std::string& what, bool reading = false) {
    throw StorageError(StorageError::codeForErrno(err, reading), what, err);
}

// A bad name is the caller's error, so it throws std::invalid_argument rather than StorageError.
void requireValidName(const std::string& name) {
    if (!compound::isValidName(name))
        throw std::invalid_argument("not a valid compound file name: " + name);
}

// Builds into a fresh root, so a parse that throws leaves the caller's current tree untouched.
std::unique_ptr<CompoundStorage> parseTree(const Bytes& bytes) {
    auto root = std::make_unique<CompoundStorage>(kRootName);
    compound::readTree(bytes, *root);
    return root;
}

// Reads at explicit offsets, so the descriptor's position does not matter.
Bytes readAll(int fd, std::size_t size, const std::string& path) {
    Bytes bytes(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno, "cannot read " + path, true);
        if (n == 0) break; // shrank while we read; the parser will judge what is left
        done += static_cast<std::size_t>(n);
    }
    // A file stat reported as 1000 bytes that now holds 600 yields 600 bytes.
    bytes.resize(done);
    return bytes;
}

// Takes the advisory lock on an existing file at path before we replace it, so
// that a document another process holds is never overwritten. Empty when
// there is no file yet.
UniqueFd lockExisting(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        if (errno == ENOENT) return {};
        throwErrno(errno, "cannot open " + path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throwErrno(errno, "cannot examine " + path);
    // Anything but a regular file is reported as EISDIR, the same code a folder gets.
    if (!S_ISREG(st.st_mode)) throwErrno(EISDIR, "not a file: " + path);
    // LOCK_NB makes a lock held elsewhere fail at once rather than wait.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) throwErrno(errno, path + " is in use");
    return fd;
}

} // namespace

// ---- storages ----------------------------------------------------------

struct CompoundStorage::Child {
    // Every Child made in this file sets exactly one of these; name() dereferences storage
    // whenever stream is empty.
    std::unique_ptr<CompoundStream> stream;
    std::unique_ptr<CompoundStorage> storage;

    const std::string& name() const { return stream ? stream->name() : storage->name(); }

    // A deep copy: only the top takes newName, its descendants keep their own names, and stream
    // data is copied through replace.
    std::unique_ptr<Child> clone(const std::string& newName) const {
        auto copy = std::make_unique<Child>();
        if (stream) {
            copy->stream = std::make_unique<CompoundStream>(newName);
            copy->stream->replace(stream->data());
        } else {
            copy->storage = std::make_unique<CompoundStorage>(newName);
            for (const auto& child : storage->children_)
                copy->storage->children_.push_back(child->clone(child->name()));
        }
        return copy;
    }
};

// Compares byte by byte with only a-z folded, so "Data" equals "DATA"; folding keeps lengths,
// which makes the size test exact.
bool compoundNamesEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

CompoundStorage::CompoundStorage(std::string name) : name_(std::move(name)) {}
CompoundStorage::~CompoundStorage() = default;

// A snapshot in child order; a replaced child sits at the end, because put appends.
std::vector<CompoundStorage::Entry> CompoundStorage::children() const {
    std::vector<Entry> entries;
    entries.reserve(children_.size());
    for (const auto& child : children_)
        entries.push_back({child->name(), child->storage != nullptr});
    return entries;
}

// Linear search; the child count means not found.
std::size_t CompoundStorage::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (compoundNamesEqual(children_[i]->name(), name)) return i;
    }
    return children_.size();
}

// A child whose name differs only in case is dropped first, so putting "DATA" removes "Data" along
// with its contents, and the new child goes last.
void CompoundStorage::put(std::unique_ptr<Child> child) {
    const std::size_t i = indexOf(child->name());
    if (i < children_.size()) children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    children_.push_back(std::move(child));
}

// Null both when nothing has this name and when a storage has it.
CompoundStream* CompoundStorage::openStream(const std::string& name) {
    const std::size_t i = indexOf(name);
    return i < children_.size() ? children_[i]->stream.get() : nullptr;
}

const CompoundStream* CompoundStorage::openStream(const std::string& name) const {
    const std::size_t i = indexOf(name);
    return i < children_.size() ? children_[i]->stream.get() : nullptr;
}

CompoundStorage* CompoundStorage::openStorage(const std::string& name) {
    const std::size_t i = indexOf(name);
    return i < children_.size() ? children_[i]->storage.get() : nullptr;
}

const CompoundStorage* CompoundStorage::openStorage(const std::string& name) const {
    const std::size_t i = indexOf(name);
    return i < children_.size() ? children_[i]->storage.get() : nullptr;
}

// Replaces any child of the same name, stream or storage. The reference stays valid while the
// child lives, since it points into the child's own allocation, not the vector.
CompoundStream& CompoundStorage::createStream(const std::string& name) {
    requireValidName(name);
    auto child = std::make_unique<Child>();
    child->stream = std::make_unique<CompoundStream>(name);
    CompoundStream& stream = *child->stream;
    put(std::move(child));
    return stream;
}

CompoundStorage& CompoundStorage::createStorage(const std::string& name) {
    requireValidName(name);
    auto child = std::make_unique<Child>();
    child->storage = std::make_unique<CompoundStorage>(name);
    CompoundStorage& storage = *child->storage;
    put(std::move(child));
    return storage;
}

bool CompoundStorage::remove(const std::string& name) {
    const std::size_t i = indexOf(name);
    if (i == children_.size()) return false;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool CompoundStorage::copyTo(const std::string& name, CompoundStorage& target,
                             const std::string& newName) const {
    // Checked before the lookup, so a bad newName throws even when name is absent.
    requireValidName(newName);
    const std::size_t i = indexOf(name);
    if (i == children_.size()) return false;
    // The copy is complete before target changes, so copying a storage into
    // itself or into one of its own descendants is safe.
    target.put(children_[i]->clone(newName));
    return true;
}

// ---- files -------------------------------------------------------------

struct CompoundFile::Lock {
    // The descriptor whose flock marks the document as ours.
    UniqueFd fd;
};

CompoundFile::CompoundFile() : root_(std::make_unique<CompoundStorage>(kRootName)) {}
CompoundFile::~CompoundFile() = default;

std::unique_ptr<CompoundFile> CompoundFile::open(const std::string& path, Mode mode) {
    const bool writing = mode == Mode::ReadWriteExclusive;
    // O_NONBLOCK keeps a FIFO at path from stalling us; regular files ignore it.
    UniqueFd fd(
        ::open(path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) throwErrno(errno, "cannot open " + path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throwErrno(errno, "cannot examine " + path);
    if (!S_ISREG(st.st_mode))
        throw StorageError(StorageErrorCode::InvalidFormat, "not a regular file: " + path);
    // Writers lock; readers (templates) do not, so any number may read.
    if (writing && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        throwErrno(errno, path + " is in use");
    // Checked before reading, which keeps the buffer below the cap.
    if (static_cast<std::uint64_t>(st.st_size) > compound::kMaxFileSize)
        throw StorageError(StorageErrorCode::InvalidFormat, "implausibly large: " + path);

    Bytes bytes = readAll(fd.get(), static_cast<std::size_t>(st.st_size), path);
    std::unique_ptr<CompoundFile> file(new CompoundFile);
    // Parsed before any member is set; on a throw the object and descriptor are simply destroyed.
    file->root_ = parseTree(bytes);
    file->committed_ = std::move(bytes);
    file->path_ = path;
    file->mode_ = mode;
    // A reader's descriptor is closed when open returns.
    if (writing) file->lock_ = std::make_unique<Lock>(Lock{std::move(fd)});
    return file;
}

// Writes nothing; an existing file at path stays as it is, only locked, until the first commit.
std::unique_ptr<CompoundFile> CompoundFile::create(const std::string& path) {
    UniqueFd existing = lockExisting(path);
    std::unique_ptr<CompoundFile> file(new CompoundFile);
    file->path_ = path;
    file->mode_ = Mode::ReadWriteExclusive;
    if (existing) file->lock_ = std::make_unique<Lock>(Lock{std::move(existing)});
    return file;
}

// No path, so commit refuses it; the bytes are kept for revert.
std::unique_ptr<CompoundFile> CompoundFile::fromBytes(const Bytes& bytes) {
    std::unique_ptr<CompoundFile> file(new CompoundFile);
    file->root_ = parseTree(bytes);
    file->committed_ = bytes;
    return file;
}

std::unique_ptr<CompoundFile> CompoundFile::createInMemory() {
    return std::unique_ptr<CompoundFile>(new CompoundFile);
}

Bytes CompoundFile::toBytes() const {
    return compound::writeTree(*root_);
}

void CompoundFile::commit() {
    if (path_.empty())
        throw StorageError(StorageErrorCode::AccessDenied, "a container in memory has no file");
    if (mode_ != Mode::ReadWriteExclusive)
        throw StorageError(StorageErrorCode::AccessDenied, path_ + " is open for reading only");

    // Serialised before the disk is touched, so a serialising error leaves the file alone.
    Bytes bytes = toBytes();
    // A file created at a path that was free then may have appeared since.
    UniqueFd heldUntilReplaced;
    if (!lock_) heldUntilReplaced = lockExisting(path_);
    // keepLocked returns the new file's descriptor already locked.
    UniqueFd fd = replaceFileAtomically(path_, bytes.data(), bytes.size(), true);
    // The new file was locked before it replaced the old one; dropping the old
    // descriptor now leaves no moment in which the document is free.
    lock_ = std::make_unique<Lock>(Lock{std::move(fd)});
    // Updated only after the replace succeeded, so a failed commit keeps revert at the previous
    // state.
    committed_ = std::move(bytes);
}

void CompoundFile::commitAs(const std::string& path) {
    // Compares strings, so the same file under another spelling of its path takes the path below.
    if (!path_.empty() && path == path_) return commit();
    Bytes bytes = toBytes();
    // Someone else's document at the new path stays theirs.
    UniqueFd heldUntilReplaced = lockExisting(path);
    UniqueFd fd = replaceFileAtomically(path, bytes.data(), bytes.size(), true);
    // The old file's lock goes only once the new one is held.
    lock_ = std::make_unique<Lock>(Lock{std::move(fd)});
    path_ = path;
    // A file opened for reading becomes writable at its new path.
    mode_ = Mode::ReadWriteExclusive;
    committed_ = std::move(bytes);
}

// Changes neither this object's path, lock nor committed bytes; the destination's lock lasts only
// through the replace, and keepLocked is false.
void CompoundFile::writeCopy(const std::string& path) const {
    const Bytes bytes = toBytes();
    UniqueFd heldUntilReplaced = lockExisting(path);
    replaceFileAtomically(path, bytes.data(), bytes.size(), false);
}

// committed_ is empty after create and createInMemory, and reverting then gives an empty root.
void CompoundFile::revert() {
    root_ =
        committed_.empty() ? std::make_unique<CompoundStorage>(kRootName) : parseTree(committed_);
}

} // namespace lawcrate
