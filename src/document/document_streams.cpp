/*
 * Reads and writes three streams of a document's compound storage (the header, the safekeeping
 * strings and the preview state), each as one Archive with an empty class registry. Writers fill
 * an archive and store its bytes under the stream's name. Readers go through readStream, which
 * gives none for a missing stream and turns any ArchiveError into DamagedDocumentError naming the
 * stream. The preview state pairs the view's margins with each template fragment's start and
 * length tables, matched to the template by position, so reading needs a template with the same
 * sections and fragments. Nothing in the template changes until the whole stream has been checked.
 */
#include "document/document_streams.h"

#include "platform/compound_file.h"
#include "store/archive.h"
#include "store/archive_error.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// One empty registry, built on first use and shared by every archive here.
const ClassRegistry& noClasses() {
    static const ClassRegistry none;
    return none;
}

// The stream's contents become exactly the archive's bytes.
void writeStream(CompoundStorage& root, const char* name, const Archive& ar) {
    root.createStream(name).replace(ar.bytes());
}

// Reads a whole stream with read; none when it is missing.
template <class Read>
auto readStream(const CompoundStorage& root, const char* name, Read read)
    -> std::optional<decltype(read(std::declval<Archive&>()))> {
    // A missing stream gives none rather than an error, while an ArchiveError thrown by read
    // becomes DamagedDocumentError naming the stream; other exceptions pass through unchanged.
    const CompoundStream* stream = root.openStream(name);
    if (!stream) return std::nullopt;
    try {
        Archive ar(stream->data(), noClasses());
        return read(ar);
    } catch (const ArchiveError&) {
        throw DamagedDocumentError(name);
    }
}

// Accepts "will.tpl". Rejects an empty name and any name holding a slash, a backslash, ".." or a
// colon, such as "../will.tpl" or "C:will.tpl".
bool bareFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.find(':') == std::string::npos;
}

// Collects the fragments anywhere under section, in the order NextInTree visits them; the preview
// state's tables depend on this order being the same when written and when read.
std::vector<CcsiFragment*> fragmentsOf(const CTnode& section) {
    std::vector<CcsiFragment*> out;
    for (CTleaf* n = section.FirstChild(); n; n = NextInTree(&section, n))
        if (auto* f = dynamic_cast<CcsiFragment*>(n)) out.push_back(f);
    return out;
}

} // namespace

// This field order is the stream's format and must match ReadHeader exactly; the 64-bit template
// time is split into two dwords, low half first.
void WriteHeader(const DocumentHeader& h, CompoundStorage& root) {
    Archive ar(noClasses());
    ar.writeWord(h.headerVersion);
    ar.writeWord(h.layoutVersion);
    ar.writeWord(h.reservedA);
    ar.writeWord(h.reservedB);
    ar.writeString(h.templateName);
    ar.writeString(h.documentType);
    ar.writeString(h.password);
    ar.writeWord(h.mode);
    ar.writeDword(static_cast<std::uint32_t>(h.templateTime));
    ar.writeDword(static_cast<std::uint32_t>(h.templateTime >> 32));
    ar.writeString(h.profileName);
    ar.writeWord(h.refresh);
    writeStream(root, kHeaderStream, ar);
}

std::optional<DocumentHeader> ReadHeader(const CompoundStorage& root) {
    auto header = readStream(root, kHeaderStream, [](Archive& ar) {
        DocumentHeader h;
        h.headerVersion = ar.readWord();
        h.layoutVersion = ar.readWord();
        h.reservedA = ar.readWord();
        h.reservedB = ar.readWord();
        h.templateName = ar.readString();
        h.documentType = ar.readString();
        h.password = ar.readString();
        h.mode = ar.readWord();
        const std::uint64_t low = ar.readDword();
        // Example: a low dword of 2 and a high dword of 1 give 0x100000002.
        h.templateTime = low | (std::uint64_t(ar.readDword()) << 32);
        h.profileName = ar.readString();
        h.refresh = ar.readWord();
        return h;
    });
    // A document names its template by file name only: a path could reach
    // any file on the machine.
    if (header && !bareFileName(header->templateName)) throw DamagedDocumentError(kHeaderStream);
    return header;
}

void WriteSafeKeeping(const std::vector<std::string>& strings, CompoundStorage& root) {
    Archive ar(noClasses());
    // The count comes first so that the reader knows how many strings follow.
    ar.writeCount(static_cast<std::uint32_t>(strings.size()));
    for (const std::string& s : strings)
        ar.writeString(s);
    writeStream(root, kSafeKeepingStream, ar);
}

std::optional<std::vector<std::string>> ReadSafeKeeping(const CompoundStorage& root) {
    return readStream(root, kSafeKeepingStream, [](Archive& ar) {
        const std::uint32_t n = ar.readCount(1);
        std::vector<std::string> strings;
        strings.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            strings.push_back(ar.readString());
        return strings;
    });
}

void WritePreviewState(const Margins& m, const Template& t, CompoundStorage& root) {
    Archive ar(noClasses());
    // Margins go out as 16-bit words in the order left, top, right, bottom. Then come each
    // fragment's starts and lengths, as a count followed by that many longs, section by top-level
    // section of the template body.
    for (std::int16_t v : {m.left, m.top, m.right, m.bottom})
        ar.writeWord(static_cast<std::uint16_t>(v));
    for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next())
        for (CcsiFragment* f : fragmentsOf(*static_cast<CTnode*>(s))) {
            for (const auto* table : {&f->starts, &f->lengths}) {
                ar.writeCount(static_cast<std::uint32_t>(table->size()));
                for (std::int32_t v : *table)
                    ar.writeLong(v);
            }
        }
    writeStream(root, kPreviewStateStream, ar);
}

std::optional<Margins> ReadPreviewState(Template& t, std::size_t textLength,
                                        const CompoundStorage& root, bool textIsComposed) {
    struct Tables {
        std::vector<std::int32_t> starts, lengths;
    };
    // Everything is read into local tables first, so a damaged stream leaves the template's
    // fragments as they were.
    auto read = readStream(root, kPreviewStateStream, [&](Archive& ar) {
        std::pair<Margins, std::vector<Tables>> out;
        Margins& m = out.first;
        for (std::int16_t* v : {&m.left, &m.top, &m.right, &m.bottom})
            *v = static_cast<std::int16_t>(ar.readWord());
        for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next())
            for (std::size_t i = 0, n = fragmentsOf(*static_cast<CTnode*>(s)).size(); i < n; ++i) {
                Tables tables;
                for (auto* table : {&tables.starts, &tables.lengths}) {
                    const std::uint32_t count = ar.readCount(4);
                    table->reserve(count);
                    for (std::uint32_t k = 0; k < count; ++k)
                        table->push_back(ar.readLong());
                }
                out.second.push_back(std::move(tables));
            }
        return out;
    });
    if (!read) return std::nullopt;
    // Check before anything changes: margins, one entry per instance in every
    // fragment of a section, and positions that add up to exactly the text
    // (unless the user edited the text since, in the editor).
    const Margins& m = read->first;
    // Negative margins are refused; zero stays as stored.
    for (std::int16_t v : {m.left, m.top, m.right, m.bottom})
        if (v < 0) throw DamagedDocumentError(kPreviewStateStream);
    std::size_t index = 0;
    std::int64_t running = 0;
    for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next()) {
        const std::vector<CcsiFragment*> fragments = fragmentsOf(*static_cast<CTnode*>(s));
        if (fragments.empty()) continue;
        // The section's first fragment sets the number of instances, and every fragment of the
        // section must have that many starts and lengths.
        const std::size_t instances = read->second[index].starts.size();
        // Positions run in document order: instance by instance, fragment by fragment.
        for (std::size_t k = 0; k < instances; ++k)
            for (std::size_t i = 0; i < fragments.size(); ++i) {
                const Tables& tables = read->second[index + i];
                if (tables.starts.size() != instances || tables.lengths.size() != instances)
                    throw DamagedDocumentError(kPreviewStateStream);
                // Each start must equal the sum of all earlier lengths. Example with fragments A
                // and B over two instances: A starts {0,12} lengths {5,4}, B starts {5,16} lengths
                // {7,3}. These are checked as A0 at 0, B0 at 5, A1 at 12 and B1 at 16, leaving
                // running at 19.
                if (tables.starts[k] != running || tables.lengths[k] < 0)
                    throw DamagedDocumentError(kPreviewStateStream);
                running += tables.lengths[k];
            }
        // A section with fragments but no instances is refused; sections without fragments were
        // skipped above without using an index.
        if (instances == 0) throw DamagedDocumentError(kPreviewStateStream);
        index += fragments.size();
    }
    // Only when textIsComposed must the lengths add up to the text's length exactly, 19 in the
    // example above.
    if (textIsComposed && running != static_cast<std::int64_t>(textLength))
        throw DamagedDocumentError(kPreviewStateStream);
    // Only now are the tables moved into the fragments, in the order they were read.
    index = 0;
    for (CTleaf* s = t.info().body.FirstChild(); s; s = s->next())
        for (CcsiFragment* f : fragmentsOf(*static_cast<CTnode*>(s))) {
            f->starts = std::move(read->second[index].starts);
            f->lengths = std::move(read->second[index].lengths);
            ++index;
        }
    return m;
}

} // namespace lawcrate
