// Feeds damaged document streams to their readers against the bundled
// will, whose body has repeated sections. The input is: the header stream's
// length and the safekeeping stream's length (16 bits each, little-endian),
// the text's length (32 bits), then the header, the safekeeping record and
// the rest as the "Preview State Stream".
//
// Refusals must come as DamagedDocumentError. A refused preview state leaves
// the position tables as they were; an accepted one has every fragment start
// where the text before it ends, within the text. An accepted header writes
// and reads back the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document_streams.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace {

using namespace lawcrate;

Template& will() {
    static std::unique_ptr<Template> t = [] {
        const std::vector<std::uint8_t>& bytes = testing::bundledTemplateBytes("SINGEL");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        return LoadTemplate(file->root());
    }();
    return *t;
}

std::vector<const CcsiFragment*> fragmentsOf(const Template& t) {
    std::vector<const CcsiFragment*> out;
    for (CTleaf* n = t.info().body.FirstChild(); n; n = NextInTree(&t.info().body, n))
        if (auto* f = dynamic_cast<const CcsiFragment*>(n)) out.push_back(f);
    return out;
}

using Tables = std::vector<std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>>>;

Tables tablesOf(const Template& t) {
    Tables out;
    for (const CcsiFragment* f : fragmentsOf(t))
        out.emplace_back(f->starts, f->lengths);
    return out;
}

// Document order: sections, their instances, their paragraphs and fragments.
bool startsAddUp(const Template& t, std::size_t textLength) {
    std::int64_t running = 0;
    for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next()) {
        auto* section = dynamic_cast<CcsiSection*>(s);
        if (!section) continue;
        for (std::size_t k = 0; k < section->InstanceCount(); ++k)
            for (CTleaf* p = section->FirstChild(); p; p = p->next())
                for (CTleaf* n = static_cast<CTnode*>(p)->FirstChild(); n; n = n->next()) {
                    auto* f = dynamic_cast<CcsiFragment*>(n);
                    if (!f) continue;
                    if (k >= f->starts.size() || f->starts[k] != running) return false;
                    running += f->lengths[k];
                }
    }
    return running <= static_cast<std::int64_t>(textLength);
}

Bytes slice(const std::uint8_t* data, std::size_t from, std::size_t count) {
    return Bytes(data + from, data + from + count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::size_t headerSize = data[0] | (data[1] << 8), keepSize = data[2] | (data[3] << 8);
    const std::size_t textLength =
        data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::size_t>(data[7]) << 24);
    std::size_t at = 8;
    headerSize = std::min(headerSize, size - at);
    keepSize = std::min(keepSize, size - at - headerSize);

    auto file = CompoundFile::createInMemory();
    CompoundStorage& root = file->root();
    root.createStream(kHeaderStream).replace(slice(data, at, headerSize));
    root.createStream(kSafeKeepingStream).replace(slice(data, at + headerSize, keepSize));
    const std::size_t rest = at + headerSize + keepSize;
    root.createStream(kPreviewStateStream).replace(slice(data, rest, size - rest));

    try {
        if (const auto header = ReadHeader(root)) {
            auto again = CompoundFile::createInMemory();
            WriteHeader(*header, again->root());
            const auto back = ReadHeader(again->root());
            if (!back || back->templateName != header->templateName ||
                back->password != header->password || back->mode != header->mode ||
                back->templateTime != header->templateTime)
                __builtin_trap();
        }
    } catch (const DamagedDocumentError&) {
    }
    try {
        (void)ReadSafeKeeping(root);
    } catch (const DamagedDocumentError&) {
    }

    Template& t = will();
    const Tables before = tablesOf(t);
    try {
        // A composed text, or an edited one, as the input's first byte says.
        const bool composed = size > 0 && (data[0] & 1);
        if (ReadPreviewState(t, textLength, root, composed) && composed &&
            !startsAddUp(t, textLength))
            __builtin_trap();
    } catch (const DamagedDocumentError&) {
        if (tablesOf(t) != before) __builtin_trap();
    }
    return 0;
}
