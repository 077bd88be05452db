// Feeds damaged legacy data files to the reader. Half of the inputs are taken
// as whole files; the other half keep a sound header (signature, version, key
// length, checksum) in front of fuzzed records, so that the record and field
// readers are reached rather than stopped at the header check.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "document/legacy_data_file.h"

namespace {

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> WithSoundHeader(const std::uint8_t* data, std::size_t size,
                                          std::uint16_t version) {
    using lawcrate::LegacyDataFile;
    std::vector<std::uint8_t> bytes(LegacyDataFile::kHeaderSize, 0);
    for (std::size_t i = 0; i < LegacyDataFile::kSignature.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(LegacyDataFile::kSignature[i]);
    PutWord(bytes, 80, version);
    PutWord(bytes, 82, LegacyDataFile::kKeyLength);
    PutWord(bytes, 84, 16);
    bytes[86] = 'L';
    bytes[87] = 'D';
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 254; ++i)
        sum = static_cast<std::uint16_t>(sum + bytes[i]);
    PutWord(bytes, 254, sum);
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint16_t kVersions[] = {0x600, 0x602, 0x700};
    static constexpr int kRecords[] = {1, 2, 99, 100, 501, 1000, 1001, 2000, 0, -1};
    if (size == 0) return 0;
    const bool soundHeader = (data[0] & 1) != 0;
    for (const std::uint16_t version : kVersions) {
        lawcrate::LegacyDataFile file;
        std::vector<std::uint8_t> bytes = soundHeader
                                              ? WithSoundHeader(data + 1, size - 1, version)
                                              : std::vector<std::uint8_t>(data, data + size);
        if (!file.OpenBytes(std::move(bytes), version)) continue;
        for (const int record : kRecords) {
            (void)file.RecordExists(record);
            for (int field = 0; field <= 4; ++field)
                (void)file.ReadField(record, field);
        }
    }
    return 0;
}
