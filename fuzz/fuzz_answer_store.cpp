// Feeds damaged answer streams to the store: the first byte says how much of
// the rest is the index; the remainder is page 0. Whatever opens is then used.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "answers/answer_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t indexSize = std::min<std::size_t>(data[0] * 4u, size - 1);
    auto file = lawcrate::CompoundFile::createInMemory();
    file->root().createStream("DATAINDEX").replace(lawcrate::Bytes(data + 1, data + 1 + indexSize));
    file->root().createStream("CVDXM#0").replace(
        lawcrate::Bytes(data + 1 + indexSize, data + size));
    lawcrate::AnswerStore store(2);
    if (store.OpenStore(file->root()) != lawcrate::kStoreOk) return 0;
    lawcrate::AnswerValue v;
    for (std::uint32_t token = 0; token < 4; ++token) {
        store.Get(token, 0, v);
        store.Put(lawcrate::AnswerValue::text("x"), token, 1);
        store.Delete(token, 0);
        store.Count(token);
    }
    store.Flush();
    return 0;
}
