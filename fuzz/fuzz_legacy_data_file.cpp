// Feeds damaged legacy data files to the reader under each version it is
// asked for, then reads a few records of every key family.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/legacy_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint16_t kVersions[] = {0x600, 0x602, 0x700};
    static constexpr int kRecords[] = {1, 2, 99, 100, 501, 1000, 1001, 2000, 0, -1};
    for (const std::uint16_t version : kVersions) {
        lawcrate::LegacyDataFile file;
        if (!file.OpenBytes(std::vector<std::uint8_t>(data, data + size), version)) continue;
        for (const int record : kRecords) {
            (void)file.RecordExists(record);
            for (int field = 0; field <= 4; ++field)
                (void)file.ReadField(record, field);
        }
    }
    return 0;
}
