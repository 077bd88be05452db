#pragma once
// An in-memory tree of storages and streams, read from and written to a
// compound file (the structured-storage container) through libgsf.
//
// The whole container is read into memory when it is opened; changes stay in
// memory until commit(), which writes the complete tree to a temporary file
// beside the target, flushes it and renames it over the target. A crash or a
// full disk in the middle of a save therefore leaves the old file as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage_error.h"

namespace lawcrate {

using Bytes = std::vector<std::uint8_t>;

// Names are UTF-8 and compare without regard to case, as in the container.
// A name may start with a control character ("\005SummaryInformation").
class CompoundStream {
  public:
    explicit CompoundStream(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const Bytes& data() const { return data_; }
    Bytes& data() { return data_; }
    void replace(Bytes bytes) { data_ = std::move(bytes); }
    void truncate(std::size_t size) {
        if (size < data_.size()) data_.resize(size);
    }

  private:
    std::string name_;
    Bytes data_;
};

class CompoundStorage {
  public:
    struct Entry {
        std::string name;
        bool isStorage;
    };

    explicit CompoundStorage(std::string name);
    ~CompoundStorage();
    CompoundStorage(const CompoundStorage&) = delete;
    CompoundStorage& operator=(const CompoundStorage&) = delete;

    const std::string& name() const { return name_; }

    // Children in the order they were created or read.
    std::vector<Entry> children() const;

    // Null when there is no child of that name and kind.
    CompoundStream* openStream(const std::string& name);
    const CompoundStream* openStream(const std::string& name) const;
    CompoundStorage* openStorage(const std::string& name);
    const CompoundStorage* openStorage(const std::string& name) const;

    // Creates an empty child, replacing any child of the same name (of either kind).
    // Throws std::invalid_argument for a name the container cannot hold: empty,
    // longer than 31 UTF-16 units, not UTF-8, or containing NUL, slash,
    // backslash, colon or exclamation mark.
    CompoundStream& createStream(const std::string& name);
    CompoundStorage& createStorage(const std::string& name);

    // Removes a child of either kind; false when there is none.
    bool remove(const std::string& name);

    // Copies a child (deeply, for a storage) into target under newName,
    // replacing what target held under that name. False when there is no such child.
    // Throws std::invalid_argument for an invalid newName, as createStream does.
    bool copyTo(const std::string& name, CompoundStorage& target, const std::string& newName) const;

  private:
    struct Child;
    // Index of the child called name, or children_.size() when there is none.
    std::size_t indexOf(const std::string& name) const;
    // Adds child, dropping any child of the same name first.
    void put(std::unique_ptr<Child> child);
    std::string name_;
    std::vector<std::unique_ptr<Child>> children_;
    friend class CompoundFile;
};

// Folds ASCII letters only. The container itself folds all of Unicode, but
// every name this program reads or writes is ASCII, and a full case table is
// not worth carrying for names that never occur.
bool compoundNamesEqual(const std::string& a, const std::string& b);

class CompoundFile {
  public:
    enum class Mode {
        ReadShared,         // templates: read-only, others may read too
        ReadWriteExclusive, // documents: an advisory lock keeps other processes out
    };

    // Opens an existing file. Throws StorageError (FileNotFound, AccessDenied,
    // SharingViolation when another process holds the document, InvalidFormat
    // for anything that is not an intact compound file).
    static std::unique_ptr<CompoundFile> open(const std::string& path, Mode mode);

    // Creates a new, empty container at path, opened ReadWriteExclusive. Nothing is
    // written until commit(); an existing file is replaced only then, but it is
    // locked at once (SharingViolation when another process holds it). A path
    // that is still free is locked from the first commit on.
    static std::unique_ptr<CompoundFile> create(const std::string& path);

    // Parses a container held in memory (no path, cannot commit). Throws
    // StorageError(InvalidFormat) for damaged input.
    static std::unique_ptr<CompoundFile> fromBytes(const Bytes& bytes);

    // A new, empty container in memory.
    static std::unique_ptr<CompoundFile> createInMemory();

    ~CompoundFile();

    CompoundStorage& root() { return *root_; }
    const CompoundStorage& root() const { return *root_; }
    const std::string& path() const { return path_; }
    Mode mode() const { return mode_; }

    // The container as it would be written now.
    Bytes toBytes() const;

    // Writes the whole tree atomically to path(). Throws StorageError
    // (AccessDenied for a read-only file or a container without a path,
    // PathNotFound, DiskFull, WriteFault). The lock is kept throughout.
    void commit();

    // Writes the whole tree atomically to another path, which is this file's
    // path from then on (opened ReadWriteExclusive, the lock moving with it).
    // A container in memory gets its first file this way. Throws StorageError
    // and changes nothing when the write fails.
    void commitAs(const std::string& path);

    // Writes the tree as it is now to path (atomically, mode 0600 for a new
    // file); this file keeps its own path, lock and uncommitted changes.
    void writeCopy(const std::string& path) const;

    // Drops every change since open or the last commit.
    void revert();

  private:
    CompoundFile();
    struct Lock;
    std::string path_;
    Mode mode_ = Mode::ReadShared;
    std::unique_ptr<CompoundStorage> root_;
    Bytes committed_; // what revert() returns to
    std::unique_ptr<Lock> lock_;
};

} // namespace lawcrate
