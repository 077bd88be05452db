#pragma once
// The archive encoding: the little-endian object format in which every
// template stream, and several document streams, are written.
//
// Loading reads from a byte buffer that is treated as possibly damaged: every
// value is checked against the bytes left, every count and length before
// anything is allocated, and object references against the objects really read.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/archive_error.h"
#include "store/persistent.h"

namespace lawcrate {

class Archive {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // Loading from data (which must outlive the archive).
    Archive(const Bytes& data, const ClassRegistry& registry);
    // Storing; the result is in bytes().
    explicit Archive(const ClassRegistry& registry);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }

    void* context() const { return context_; }
    void setContext(void* context) { context_ = context; }

    // Schema number of the class of the object being loaded.
    std::uint16_t currentSchema() const { return currentSchema_; }

    // Loading.
    std::uint8_t readByte();
    std::uint16_t readWord();
    std::uint32_t readDword();
    std::int32_t readLong() { return static_cast<std::int32_t>(readDword()); }
    void readRaw(void* out, std::size_t size);
    // A count whose items take at least minItemBytes each: a count that cannot
    // fit in the bytes left fails before the caller allocates for it.
    std::uint32_t readCount(std::size_t minItemBytes = 1);
    std::string readString();
    std::size_t remaining() const { return data_ ? data_->size() - pos_ : 0; }
    std::size_t position() const { return pos_; }

    // Reads an object reference. The object stays owned by the archive until
    // a caller takes it with ReadOwnedObject(); until then a back-reference
    // returns the same pointer again. A back-reference to an object a caller
    // has taken fails with bad class. Null for a null reference.
    Persistent* ReadObject(const RuntimeClass* required = nullptr);

    // Reads a reference to a new object and takes ownership of it. An object
    // that is already owned elsewhere, or still being read (a reference to an
    // ancestor), fails with bad class: a damaged stream cannot place one object
    // twice or make a node its own descendant.
    std::unique_ptr<Persistent> ReadOwnedObject(const RuntimeClass* required = nullptr);
    template <class T> std::unique_ptr<T> ReadOwned() {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(&T::classInfo).release()));
    }

    // Storing.
    void writeByte(std::uint8_t v);
    void writeWord(std::uint16_t v);
    void writeDword(std::uint32_t v);
    void writeLong(std::int32_t v) { writeDword(static_cast<std::uint32_t>(v)); }
    void writeRaw(const void* data, std::size_t size);
    void writeCount(std::uint32_t n);
    void writeString(const std::string& s);
    void WriteObject(const Persistent* object);

    const Bytes& bytes() const { return out_; }

    // Nesting of objects inside objects is bounded so that a damaged stream
    // cannot exhaust the stack.
    static constexpr int kMaxDepth = 200;
    static constexpr std::uint32_t kMaxIndex = 0x3FFFFFFE;

  private:
    struct LoadEntry {
        const RuntimeClass* cls = nullptr; // set for class entries and objects
        Persistent* object = nullptr;      // null for class entries
        std::unique_ptr<Persistent> owned; // held until a caller takes it
        bool complete = false;
    };

    // Index of the object read, 0 for null.
    std::uint32_t readReference(const RuntimeClass* required);
    void need(std::size_t size) const;
    std::uint32_t readStringLength(bool allowWide, bool& wide);
    const RuntimeClass* readClassRecord();
    std::uint32_t nextIndex();
    void writeIndexTag(std::uint32_t index, bool isClass);

    bool loading_;
    const ClassRegistry& registry_;
    void* context_ = nullptr;
    std::uint16_t currentSchema_ = 0;
    int depth_ = 0;

    const Bytes* data_ = nullptr;
    std::size_t pos_ = 0;
    std::vector<LoadEntry> loaded_; // index 0 unused

    Bytes out_;
    std::unordered_map<const void*, std::uint32_t> stored_; // classes and objects
    std::uint32_t counter_ = 1;
};

// Loads or stores a value that is kept wider than it is written: as a
// 16-bit word (widened without sign when loading) or a 32-bit double word.
template <class T> void serializeWord(Archive& ar, T& value) {
    if (ar.IsLoading())
        value = static_cast<T>(ar.readWord());
    else
        ar.writeWord(static_cast<std::uint16_t>(value));
}

template <class T> void serializeDword(Archive& ar, T& value) {
    if (ar.IsLoading())
        value = static_cast<T>(ar.readDword());
    else
        ar.writeDword(static_cast<std::uint32_t>(value));
}

inline void serializeString(Archive& ar, std::string& text) {
    if (ar.IsLoading())
        text = ar.readString();
    else
        ar.writeString(text);
}

} // namespace lawcrate
