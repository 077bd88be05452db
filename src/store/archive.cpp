/*
 * Reads and writes the archive's little-endian object stream. On loading, need() checks every read
 * against the bytes left. Object references become positions in loaded_, where each class record
 * and each new object takes the next number from nextIndex() in the order it is met. A new object
 * is created through the registry and fills itself through Serialize, which may read nested
 * objects recursively; depth_ and currentSchema_ are saved around that call. Storing numbers
 * classes and objects in stored_ in the same order, so the numbers a reader assigns match the
 * writer's.
 */
#include "store/archive.h"

#include <cstring>

#include "platform/encoding.h"

namespace lawcrate {

namespace {
// Tag words: 0 is the null reference, 0xFFFF announces an inline class record, and 0x7FFF means a
// 32-bit tag follows. Any other word carries the class flag in bit 15 and the index in its low 15
// bits.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kEscapeTag = 0x7FFF;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// In the widened 32-bit tag this bit marks a class index, so tag word 0x8003 becomes 0x80000003,
// which is class 3.
constexpr std::uint32_t kClassBit = 0x80000000;
constexpr std::size_t kMaxClassNameLength = 64;

[[noreturn]] void fail(ArchiveCause cause, const std::string& detail) {
    throw ArchiveError(cause, detail);
}
} // namespace

Archive::Archive(const Bytes& data, const ClassRegistry& registry)
    : loading_(true), registry_(registry), data_(&data) {
    // Entry 0 stands for null, so positions in loaded_ equal the indices nextIndex() hands out,
    // which start at 1.
    loaded_.emplace_back();
}

Archive::Archive(const ClassRegistry& registry) : loading_(false), registry_(registry) {}

Archive::~Archive() {
    // Objects no caller took (a load that failed half-way) are destroyed in
    // reverse order of reading, so that children go before what they refer to.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        it->owned.reset();
}

// Calling this on a storing archive also fails, because only a loading archive has data.
void Archive::need(std::size_t size) const {
    if (!loading_) fail(ArchiveCause::WriteOnly, "archive is storing");
    if (size > remaining()) fail(ArchiveCause::EndOfFile, "stream ends inside a value");
}

std::uint8_t Archive::readByte() {
    need(1);
    return (*data_)[pos_++];
}

std::uint16_t Archive::readWord() {
    need(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    std::uint16_t v = (*data_)[pos_] | ((*data_)[pos_ + 1] << 8);
    pos_ += 2;
    return v;
}

std::uint32_t Archive::readDword() {
    need(4);
    const std::uint8_t* p = data_->data() + pos_;
    pos_ += 4;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

void Archive::readRaw(void* out, std::size_t size) {
    need(size);
    if (size) std::memcpy(out, data_->data() + pos_, size);
    pos_ += size;
}

std::uint32_t Archive::readCount(std::size_t minItemBytes) {
    std::uint32_t n = readWord();
    if (n == 0xFFFF) n = readDword();
    // The product is taken in 64 bits so that a huge count cannot wrap around. For example, 1000
    // items of 4 bytes with 100 bytes left fails here, before the caller allocates anything.
    if (minItemBytes && std::uint64_t(n) * minItemBytes > remaining())
        fail(ArchiveCause::EndOfFile, "count larger than the data that follows");
    return n;
}

// A byte below 0xFF is the length itself. 0xFF is followed by a word: 0xFFFE marks UTF-16 and
// restarts the length, 0xFFFF is followed by a dword, and any other word is the length. So FF FE
// FF 03 means three wide characters, which is 6 bytes.
std::uint32_t Archive::readStringLength(bool allowWide, bool& wide) {
    std::uint8_t b = readByte();
    if (b < 0xFF) return b;
    std::uint16_t w = readWord();
    if (w == 0xFFFE) {
        if (!allowWide) fail(ArchiveCause::BadIndex, "nested wide string marker");
        wide = true;
        // Passing false allows the wide marker only once, so a chain of markers cannot recurse.
        return readStringLength(false, wide);
    }
    if (w < 0xFFFF) return w;
    return readDword();
}

std::string Archive::readString() {
    bool wide = false;
    std::uint32_t length = readStringLength(true, wide);
    std::size_t bytes = wide ? std::size_t(length) * 2 : length;
    need(bytes);
    std::string raw(reinterpret_cast<const char*>(data_->data() + pos_), bytes);
    pos_ += bytes;
    return wide ? utf16leToCp1252(raw) : raw;
}

std::uint32_t Archive::nextIndex() {
    // Loading and storing share this counter, and it advances once per class record and once per
    // object.
    if (counter_ > kMaxIndex) fail(ArchiveCause::BadIndex, "too many objects in one stream");
    return counter_++;
}

const RuntimeClass* Archive::readClassRecord() {
    std::uint16_t schema = readWord();
    std::uint16_t length = readWord();
    if (length >= kMaxClassNameLength) fail(ArchiveCause::BadClass, "class name too long");
    std::string name(length, '\0');
    readRaw(name.data(), length);
    const RuntimeClass* cls = registry_.find(name);
    if (!cls || !cls->create) fail(ArchiveCause::BadClass, "unknown class \"" + name + "\"");
    if (schema != cls->schema)
        fail(ArchiveCause::BadSchema,
             "class " + name + " stored with schema " + std::to_string(schema));
    // A class record takes an index just as an object does, so a later tag 0x8000|index can name
    // it. Its entry has no object, which is how readReference tells class entries from objects.
    nextIndex();
    LoadEntry entry;
    entry.cls = cls;
    loaded_.push_back(std::move(entry));
    return cls;
}

Persistent* Archive::ReadObject(const RuntimeClass* required) {
    return loaded_[readReference(required)].object;
}

std::uint32_t Archive::readReference(const RuntimeClass* required) {
    std::uint16_t tag = readWord();
    std::uint32_t t =
        tag == kEscapeTag ? readDword() : ((std::uint32_t(tag) & 0x8000) << 16) | (tag & 0x7FFF);
    if (!(t & kClassBit)) {
        if (t == 0) return 0;
        // A class entry has a null object, so a plain tag that points at a class fails here as
        // well.
        if (t >= loaded_.size() || !loaded_[t].object)
            fail(ArchiveCause::BadIndex,
                 "reference to object " + std::to_string(t) + " which was never read");
        const LoadEntry& entry = loaded_[t];
        // An object a caller has taken may be gone already: never touch it again.
        if (entry.complete && !entry.owned)
            fail(ArchiveCause::BadClass, "reference to an object that is placed already");
        if (required && !entry.cls->isDerivedFrom(required))
            fail(ArchiveCause::BadClass, std::string("object is not a ") + required->name);
        return t;
    }

    const RuntimeClass* cls;
    if (tag == kNewClassTag) {
        cls = readClassRecord();
    } else {
        std::uint32_t classIndex = t & ~kClassBit;
        // The index must name a class entry: one with a class and no object.
        if (classIndex == 0 || classIndex >= loaded_.size() || loaded_[classIndex].object ||
            !loaded_[classIndex].cls)
            fail(ArchiveCause::BadIndex,
                 "reference to class " + std::to_string(classIndex) + " which was never read");
        cls = loaded_[classIndex].cls;
    }
    if (required && !cls->isDerivedFrom(required))
        fail(ArchiveCause::BadClass,
             std::string(cls->name) + " where a " + required->name + " belongs");
    // Depth is checked before anything is created, so an over-deep stream allocates nothing more.
    if (depth_ >= kMaxDepth) fail(ArchiveCause::BadClass, "objects nested too deeply");

    // The index is taken and the entry pushed before Serialize, so nested objects get later
    // indices, just as the writer numbers them. After this, loaded_ is addressed only by index,
    // because nested reads push entries and may move the vector.
    std::uint32_t index = nextIndex();
    LoadEntry entry;
    entry.cls = cls;
    entry.owned.reset(cls->create());
    entry.object = entry.owned.get();
    loaded_.push_back(std::move(entry));

    std::uint16_t savedSchema = currentSchema_;
    currentSchema_ = cls->schema;
    ++depth_;
    loaded_[index].object->Serialize(*this);
    --depth_;
    currentSchema_ = savedSchema;
    // While complete is false, ReadOwnedObject refuses this object; this is how a reference from a
    // child back to its ancestor is rejected.
    loaded_[index].complete = true;
    return index;
}

std::unique_ptr<Persistent> Archive::ReadOwnedObject(const RuntimeClass* required) {
    std::uint32_t index = readReference(required);
    if (index == 0) return nullptr;
    LoadEntry& entry = loaded_[index];
    if (!entry.complete || !entry.owned)
        fail(ArchiveCause::BadClass, "one object referenced as a part twice");
    // The entry keeps its object pointer but loses owned, so any later back-reference to it fails
    // in readReference.
    return std::move(entry.owned);
}

void Archive::writeByte(std::uint8_t v) {
    if (loading_) fail(ArchiveCause::ReadOnly, "archive is loading");
    out_.push_back(v);
}

void Archive::writeWord(std::uint16_t v) {
    writeByte(v & 0xFF);
    writeByte(v >> 8);
}

void Archive::writeDword(std::uint32_t v) {
    writeWord(v & 0xFFFF);
    writeWord(v >> 16);
}

void Archive::writeRaw(const void* data, std::size_t size) {
    if (loading_) fail(ArchiveCause::ReadOnly, "archive is loading");
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
}

void Archive::writeCount(std::uint32_t n) {
    // The value 0xFFFF itself is the escape, so it also takes the long form.
    if (n < 0xFFFF) {
        writeWord(static_cast<std::uint16_t>(n));
    } else {
        writeWord(0xFFFF);
        writeDword(n);
    }
}

void Archive::writeString(const std::string& s) {
    std::size_t n = s.size();
    // This mirrors readStringLength, but the writer never emits the wide marker. A word length
    // stops below 0xFFFE because 0xFFFE and 0xFFFF are markers.
    if (n < 255) {
        writeByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        writeByte(0xFF);
        writeWord(static_cast<std::uint16_t>(n));
    } else {
        writeByte(0xFF);
        writeWord(0xFFFF);
        writeDword(static_cast<std::uint32_t>(n));
    }
    writeRaw(s.data(), n);
}

void Archive::writeIndexTag(std::uint32_t index, bool isClass) {
    std::uint32_t value = isClass ? (index | kClassBit) : index;
    // Indices from 0x7FFF upward use the escape followed by the full 32-bit value, with the class
    // bit at bit 31.
    if (index < kEscapeTag) {
        writeWord(static_cast<std::uint16_t>(isClass ? (0x8000 | index) : index));
    } else {
        writeWord(kEscapeTag);
        writeDword(value);
    }
}

void Archive::WriteObject(const Persistent* object) {
    if (!object) {
        writeWord(kNullTag);
        return;
    }
    // An object already written is sent as a plain back-reference, and its contents are not
    // written again.
    if (auto it = stored_.find(object); it != stored_.end()) {
        writeIndexTag(it->second, false);
        return;
    }
    const RuntimeClass* cls = object->runtimeClass();
    if (cls->schema == 0xFFFF)
        throw NotSupportedError(std::string("class ") + cls->name + " cannot be stored");
    // Once a class has been written, later objects of that class name it by index instead of
    // repeating the class record.
    if (auto it = stored_.find(cls); it != stored_.end()) {
        writeIndexTag(it->second, true);
    } else {
        writeWord(kNewClassTag);
        writeWord(cls->schema);
        std::size_t length = std::strlen(cls->name);
        writeWord(static_cast<std::uint16_t>(length));
        writeRaw(cls->name, length);
        // The class takes its index before the object takes its own, the same order in which
        // readClassRecord and readReference consume indices.
        stored_[cls] = nextIndex();
    }
    stored_[object] = nextIndex();
    // Serialize is not const: the same routine loads and stores.
    const_cast<Persistent*>(object)->Serialize(*this);
}

} // namespace lawcrate
