// Feeds damaged dictionary files to the look-ups: the bytes are the whole
// container; whatever opens is then read by number and by word.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dictionary/legal_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<lawcrate::CompoundFile> file;
    try {
        file = lawcrate::CompoundFile::fromBytes(lawcrate::Bytes(data, data + size));
    } catch (const lawcrate::StorageError&) {
        return 0;
    }
    lawcrate::LegalDictionary dictionary;
    if (!dictionary.Open(file->root(), false)) return 0;
    std::string title, definition;
    for (std::uint32_t number : {0u, 1u, 2u, 12u, 65535u})
        dictionary.ReadEntry(number, title, definition);
    for (const char* word : {"executor", " Lease ", "a", "\xC9MANCIPATION", "x/y"})
        dictionary.ReadEntry(dictionary.FindWord(word), title, definition);
    return 0;
}
