// Any bytes either open as a container or fail with StorageError; what opens
// must also write.
#include <cstddef>
#include <cstdint>

#include "platform/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lawcrate::Bytes bytes(data, data + size);
    try {
        auto file = lawcrate::CompoundFile::fromBytes(bytes);
        file->toBytes();
    } catch (const lawcrate::StorageError&) {
    }
    return 0;
}
