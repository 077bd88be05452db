#include "document/legacy_data_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <new>

namespace lawcrate {

namespace {

constexpr std::size_t kVersionOffset = 80;
constexpr std::size_t kKeyLengthOffset = 82;
constexpr std::size_t kCapacityOffset = 84;
constexpr std::size_t kPrefixOffset = 86;
constexpr std::size_t kChecksumOffset = 254;
constexpr std::size_t kRecordHeaderSize = 8 + LegacyDataFile::kKeyLength;
constexpr std::size_t kFieldHeaderSize = 12;
constexpr std::size_t kRecordContentsHeaderSize = 4; // field count and a word we skip
constexpr std::uint8_t kSeparateEntryFlag = 0x40;    // in field-header byte 1

// The one version for which a mismatch has its own code: a first-generation
// file opened as a later one.
constexpr std::uint16_t kVersionSix = 0x600;
constexpr std::uint16_t kDefaultCapacity = 16;

constexpr int kNotesRecord = 2000;

std::uint16_t Word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t DoubleWord(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Word(p)) | (static_cast<std::uint32_t>(Word(p + 2)) << 16);
}

// Bytes up to the first zero, as C strings in these files end.
std::string TextUpToZero(const std::uint8_t* p, std::size_t n) {
    const auto* end = std::find(p, p + n, std::uint8_t{0});
    return std::string(p, end);
}

template <typename... Args> std::string Format(const char* format, Args... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0) return {};
    return std::string(buffer,
                       std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

} // namespace

bool LegacyDataFile::Fail(int code) {
    error_ = code;
    return false;
}

bool LegacyDataFile::Open(const std::string& path, std::uint16_t expectedVersion) {
    Close();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(kLegacyCannotRead);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return Fail(kLegacyCannotRead);
    if (static_cast<std::uint64_t>(size) > kMaxFileSize) return Fail(kLegacyIndex);
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Fail(kLegacyOutOfMemory);
    }
    if (!bytes.empty() &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Fail(kLegacyCannotRead);
    return OpenBytes(std::move(bytes), expectedVersion);
}

bool LegacyDataFile::OpenBytes(std::vector<std::uint8_t> bytes, std::uint16_t expectedVersion) {
    Close();
    if (bytes.size() > kMaxFileSize) return Fail(kLegacyIndex);
    bytes_ = std::move(bytes);
    const std::uint8_t* h = bytes_.data();

    // A file too short for the header is simply not one of ours.
    if (bytes_.size() < kHeaderSize ||
        !std::equal(kSignature.begin(), kSignature.end(), h,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
        bytes_.clear();
        return Fail(kLegacySignature);
    }
    const std::uint16_t version = Word(h + kVersionOffset);
    if (version != expectedVersion) {
        bytes_.clear();
        return Fail(version == kVersionSix ? kLegacyVersionSixMismatch : kLegacyVersion);
    }
    if (Word(h + kKeyLengthOffset) != kKeyLength) {
        bytes_.clear();
        return Fail(kLegacyKeyLength);
    }
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < kChecksumOffset; ++i)
        sum = static_cast<std::uint16_t>(sum + h[i]);
    if (sum != Word(h + kChecksumOffset)) {
        bytes_.clear();
        return Fail(kLegacyChecksum);
    }
    version_ = version;
    keyPrefix_ = TextUpToZero(h + kPrefixOffset, kChecksumOffset - kPrefixOffset);
    if (!BuildIndex()) {
        const int code = error_;
        Close();
        return Fail(code);
    }
    open_ = true;
    error_ = kLegacyOk;
    return true;
}

bool LegacyDataFile::BuildIndex() {
    const std::size_t size = bytes_.size();
    try {
        // The header's capacity is only a hint; never reserve more entries
        // than the file could hold.
        std::size_t capacity = Word(bytes_.data() + kCapacityOffset);
        if (capacity == 0) capacity = kDefaultCapacity;
        capacity = std::min(capacity, (size - kHeaderSize) / kRecordHeaderSize + 1);
        index_.reserve(capacity);

        std::size_t pos = kHeaderSize;
        while (pos < size) {
            if (size - pos < kRecordHeaderSize) return Fail(kLegacyIndex);
            const std::uint8_t* r = bytes_.data() + pos;
            if (DoubleWord(r) != kRecordMarker) return Fail(kLegacyIndex);
            const std::size_t allocated = Word(r + 4);
            const std::size_t used = Word(r + 6);
            // A used length beyond the data area would read the next record.
            if (used > allocated) return Fail(kLegacyIndex);
            if (size - pos - kRecordHeaderSize < allocated) return Fail(kLegacyIndex);
            if (used != 0)
                index_.push_back({TextUpToZero(r + 8, kKeyLength), pos + kRecordHeaderSize, used});
            pos += kRecordHeaderSize + allocated;
        }
        // Stable, so that of two live entries with one key the first in the
        // file is the one found.
        std::stable_sort(index_.begin(), index_.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
    } catch (const std::bad_alloc&) {
        return Fail(kLegacyIndex);
    }
    return true;
}

void LegacyDataFile::Close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    index_.clear();
    index_.shrink_to_fit();
    keyPrefix_.clear();
    version_ = 0;
    error_ = kLegacyOk;
    open_ = false;
}

const LegacyDataFile::IndexEntry* LegacyDataFile::Find(std::string_view key) const {
    // Keys are stored in kKeyLength bytes: a longer one cannot be in the file.
    if (key.size() > kKeyLength) return nullptr;
    const auto it = std::lower_bound(
        index_.begin(), index_.end(), key,
        [](const IndexEntry& e, std::string_view k) { return std::string_view(e.key) < k; });
    if (it == index_.end() || it->key != key) return nullptr;
    return &*it;
}

std::string LegacyDataFile::RecordKey(int record) const {
    if (record >= 501 && record <= 999) return "SAFEKEEP";
    if (record >= 1000 && record <= 1098) return Format("PRSNFO%02d", record - 1000);
    if (record == kNotesRecord) return "NOTE0001";
    return Format("%s%02d", keyPrefix_.c_str(), record);
}

bool LegacyDataFile::RecordExists(int record) const {
    // The index holds only entries with data, so presence means not empty.
    return open_ && Find(RecordKey(record)) != nullptr;
}

std::optional<std::string> LegacyDataFile::ReadEntry(std::string_view key) {
    const IndexEntry* entry = open_ ? Find(key) : nullptr;
    if (!entry) {
        error_ = kLegacyKeyNotFound;
        return std::nullopt;
    }
    if (entry->length == 0) {
        error_ = kLegacyEmptyEntry;
        return std::nullopt;
    }
    try {
        std::string data(bytes_.begin() + static_cast<std::ptrdiff_t>(entry->offset),
                         bytes_.begin() +
                             static_cast<std::ptrdiff_t>(entry->offset + entry->length));
        error_ = kLegacyOk;
        return data;
    } catch (const std::bad_alloc&) {
        error_ = kLegacyOutOfMemory;
        return std::nullopt;
    }
}

std::optional<std::string> LegacyDataFile::ReadField(int record, int field) {
    auto entry = ReadFieldEntry(record, field);
    if (!entry) return std::nullopt;
    return std::move(entry->text);
}

std::optional<LegacyField> LegacyDataFile::ReadFieldEntry(int record, int field) {
    const auto data = ReadEntry(RecordKey(record));
    if (!data) return std::nullopt;

    LegacyField result;
    if (record == kNotesRecord) {
        result.text =
            TextUpToZero(reinterpret_cast<const std::uint8_t*>(data->data()), data->size());
    } else {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data->data());
        const std::size_t size = data->size();
        if (size < kRecordContentsHeaderSize) {
            error_ = kLegacyEmptyEntry;
            return std::nullopt;
        }
        const int count = Word(p);
        if (field < 1 || field > count) {
            error_ = kLegacyFieldBeyondRecord;
            return std::nullopt;
        }
        // Step over the fields before this one; each step moves at least a
        // field header, so the walk ends at the record's end.
        std::size_t pos = kRecordContentsHeaderSize;
        for (int f = 1;; ++f) {
            if (size - pos < kFieldHeaderSize) {
                error_ = kLegacyFieldBeyondRecord;
                return std::nullopt;
            }
            if (f == field) break;
            const std::size_t length = Word(p + pos + 10);
            const std::size_t step = kFieldHeaderSize + length + (length & 1);
            if (size - pos < step) {
                error_ = kLegacyFieldBeyondRecord;
                return std::nullopt;
            }
            pos += step;
        }
        std::copy_n(p + pos, kFieldHeaderSize, result.header.begin());
        const std::size_t textLength =
            std::size_t{Word(p + pos + 4)} + (Word(p + pos + 6) != 0 ? 1 : 0);

        if (result.header[1] & kSeparateEntryFlag) {
            // The separate entry's key has room for two digits of record and
            // four of field, and no more.
            if (record < 0 || record > 99 || field > 9999) {
                error_ = kLegacySeparateEntryNotAllowed;
                return std::nullopt;
            }
            const auto separate = ReadEntry(Format("WF%02d%04d", record, field));
            if (!separate) return std::nullopt;
            result.text = TextUpToZero(reinterpret_cast<const std::uint8_t*>(separate->data()),
                                       std::min(textLength, separate->size()));
        } else {
            // The copy stays inside the field's own data and the record, even
            // when the lengths in the field header say more.
            const std::size_t dataLength =
                std::min<std::size_t>(Word(p + pos + 10), size - pos - kFieldHeaderSize);
            result.text =
                TextUpToZero(p + pos + kFieldHeaderSize, std::min(textLength, dataLength));
        }
    }
    if (result.text.empty()) {
        error_ = kLegacyFieldBeyondRecord;
        return std::nullopt;
    }
    error_ = kLegacyOk;
    return result;
}

} // namespace lawcrate
