#pragma once
// The legal data file of the previous product generation: a flat file of
// keyed records, read only, so that conversion and the personal information
// store can take over what users typed years ago.
//
// Layout (little-endian words):
//   header, 256 bytes: signature (34 bytes), version at 80, key length at 82
//   (always 8), index capacity hint at 84, key prefix (zero-terminated) at
//   86, and at 254 the 16-bit sum of bytes 0 to 253;
//   records back to back from 256: marker 0x1234ABCD, allocated size, used
//   length (0 for a deleted record), key (zero-padded), then the allocated
//   data area.
//
// A logical record holds a field count, a word we do not use, and fields of
// a 12-byte header and data each. See ReadField for how a record number
// becomes a key and how a field's text is found.
//
// The whole file is read into memory once. Every count, length and offset is
// checked against the bytes before it is used; failures leave one of the
// codes below in error().

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

// The numeric codes callers see in LegacyDataFile::error().
enum LegacyDataError : int {
    kLegacyOk = 0,
    kLegacyCannotRead = 2,         // the file could not be opened or read
    kLegacyFieldBeyondRecord = 16, // no such field in the record, or its text is empty
    kLegacyIndex = 112,            // the index cannot be built (too big, or a damaged record)
    kLegacyOutOfMemory = 113,
    kLegacyKeyLength = 131,
    kLegacyVersion = 132,
    kLegacySignature = 133,
    kLegacyChecksum = 135,
    kLegacyKeyNotFound = 140,
    kLegacyEmptyEntry = 151,
    kLegacySeparateEntryNotAllowed = 165,
    kLegacyVersionSixMismatch = 170, // a 0x600 file opened for another version
};

// A field's text with its raw field header; the header's bytes beyond the
// lengths and the separate-entry flag are passed on for the caller to read.
struct LegacyField {
    std::string text;                      // Windows-1252 bytes
    std::array<std::uint8_t, 12> header{}; // all zero for the notes entry
};

class LegacyDataFile {
  public:
    static constexpr std::size_t kHeaderSize = 256;
    static constexpr std::size_t kKeyLength = 8;
    static constexpr std::uint32_t kRecordMarker = 0x1234ABCD;
    // The signature's bytes; they identify the format and are compared exactly.
    static constexpr std::string_view kSignature = "Corvane Technology Legal Data File";
    // Larger files are refused rather than read into memory.
    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;

    // Opens the file for reading; false with error() set when it is not a
    // legacy data file of exactly expectedVersion or is damaged.
    bool Open(const std::string& path, std::uint16_t expectedVersion);
    bool OpenBytes(std::vector<std::uint8_t> bytes, std::uint16_t expectedVersion);
    void Close();

    bool isOpen() const { return open_; }
    int error() const { return error_; }
    std::uint16_t version() const { return version_; }
    std::string keyPrefix() const { return keyPrefix_; }

    // The text of field `field` (from 1) of logical record `record`;
    // nothing, with error() set, when it cannot be read or is empty.
    std::optional<std::string> ReadField(int record, int field);
    std::optional<LegacyField> ReadFieldEntry(int record, int field);

    // Whether the record's entry is present and not empty.
    bool RecordExists(int record) const;

    // The data of the entry with this key (its used length); nothing, with
    // error() set, when there is no such entry.
    std::optional<std::string> ReadEntry(std::string_view key);

    // The key under which a logical record is kept.
    std::string RecordKey(int record) const;

  private:
    struct IndexEntry {
        std::string key;
        std::size_t offset = 0; // of the entry's data
        std::size_t length = 0; // used length
    };

    bool Fail(int code);
    bool BuildIndex();
    const IndexEntry* Find(std::string_view key) const;

    std::vector<std::uint8_t> bytes_;
    std::vector<IndexEntry> index_;
    std::string keyPrefix_;
    std::uint16_t version_ = 0;
    int error_ = kLegacyOk;
    bool open_ = false;
};

} // namespace lawcrate
