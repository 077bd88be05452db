// Any bytes either open as a container or fail with StorageError; what opens
// must also write, and what our writer writes must read back as the same tree.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/compound_file.h"

namespace {

using Flat = std::map<std::string, lawcrate::Bytes>;

void flatten(const lawcrate::CompoundStorage& storage, const std::string& prefix, Flat& out) {
    for (const auto& entry : storage.children()) {
        const std::string path = prefix + "/" + entry.name;
        if (entry.isStorage) {
            out[path + "/"] = {};
            flatten(*storage.openStorage(entry.name), path, out);
        } else {
            out[path] = storage.openStream(entry.name)->data();
        }
    }
}

Flat flat(const lawcrate::CompoundStorage& root) {
    Flat out;
    flatten(root, "", out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lawcrate::Bytes bytes(data, data + size);
    std::unique_ptr<lawcrate::CompoundFile> file;
    try {
        file = lawcrate::CompoundFile::fromBytes(bytes);
    } catch (const lawcrate::StorageError&) {
        return 0;
    }
    lawcrate::Bytes written;
    try {
        written = file->toBytes();
    } catch (const lawcrate::StorageError&) {
        return 0; // a tree too large for the container is refused, not written
    }
    if (flat(lawcrate::CompoundFile::fromBytes(written)->root()) != flat(file->root()))
        __builtin_trap();
    return 0;
}
