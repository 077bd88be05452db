#include "platform/compound_gsf.h"

#include <gsf/gsf.h>

#include <map>
#include <mutex>

#include "platform/compound_directory.h"
#include "platform/compound_writer.h"

namespace lawcrate::compound {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// libgsf reports damage through g_log (warnings and failed g_return_if_fail
// checks) and then carries on with whatever it could read. While we parse or
// write, its messages are swallowed and remembered, and any of them makes the
// whole operation fail; outside those scopes they go to GLib's default handler.
thread_local int tQuietDepth = 0;
thread_local bool tComplained = false;

void gsfLogHandler(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (tQuietDepth > 0) {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            tComplained = true;
        return;
    }
    g_log_default_handler(domain, level, message, nullptr);
}

void ensureGsf() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels =
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        // Some of libgsf's messages carry no domain at all.
        for (const char* domain : {"libgsf", "libgsf:msole", static_cast<const char*>(nullptr)})
            g_log_set_handler(domain, levels, gsfLogHandler, nullptr);
    });
}

class QuietGsf {
  public:
    QuietGsf() {
        ensureGsf();
        if (tQuietDepth++ == 0) tComplained = false;
    }
    ~QuietGsf() { --tQuietDepth; }
    QuietGsf(const QuietGsf&) = delete;
    QuietGsf& operator=(const QuietGsf&) = delete;
    bool complained() const { return tComplained; }
};

[[noreturn]] void damaged(const std::string& why) {
    throw StorageError(StorageErrorCode::InvalidFormat, "damaged compound file: " + why);
}

// Copies libgsf's view of one storage into out, checking that it agrees with
// our own directory scan entry for entry. The scan supplies the names.
void copyStorage(GsfInfile* in, const Directory& dir, std::size_t nodeIndex, CompoundStorage& out) {
    const DirectoryNode& node = dir.nodes[nodeIndex];
    const int count = gsf_infile_num_children(in);
    if (count < 0 || static_cast<std::size_t>(count) != node.children.size())
        damaged("directory read two ways disagrees");

    std::map<std::string, std::size_t> unmatched;
    for (std::size_t c : node.children)
        unmatched.emplace(dir.nodes[c].name, c);

    for (int i = 0; i < count; ++i) {
        const char* gsfName = gsf_infile_name_by_index(in, i);
        const auto match = gsfName ? unmatched.find(gsfName) : unmatched.end();
        if (match == unmatched.end()) damaged("entry name read two ways disagrees");
        const DirectoryNode& entry = dir.nodes[match->second];
        const std::size_t entryIndex = match->second;
        unmatched.erase(match);

        GPtr<GsfInput> child(gsf_infile_child_by_index(in, i));
        if (!child) damaged("unreadable entry " + entry.name);
        const bool isStorage =
            GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0;
        if (isStorage != entry.isStorage) damaged("entry kind read two ways disagrees");

        if (isStorage) {
            copyStorage(GSF_INFILE(child.get()), dir, entryIndex, out.createStorage(entry.name));
            continue;
        }
        const gsf_off_t size = gsf_input_size(child.get());
        if (size < 0 || static_cast<std::uint64_t>(size) != entry.streamSize)
            damaged("stream size read two ways disagrees");
        Bytes data(static_cast<std::size_t>(size));
        if (!data.empty() && !gsf_input_read(child.get(), data.size(), data.data()))
            damaged("unreadable stream " + entry.name);
        out.createStream(entry.name).replace(std::move(data));
    }
}

} // namespace

void readTree(const Bytes& bytes, CompoundStorage& root) {
    const Directory dir = scanDirectory(bytes.data(), bytes.size());

    QuietGsf quiet;
    GPtr<GsfInput> input(
        gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
    GError* error = nullptr;
    GPtr<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
    if (error) g_error_free(error);
    if (!infile || quiet.complained()) damaged("rejected by the container reader");
    copyStorage(infile.get(), dir, 0, root);
    if (quiet.complained()) damaged("rejected by the container reader");
}

Bytes writeTree(const CompoundStorage& root) {
    Bytes bytes = writeContainer(root);
    try {
        // Never write what we could not open again.
        scanDirectory(bytes.data(), bytes.size());
    } catch (const StorageError& e) {
        throw StorageError(StorageErrorCode::WriteFault,
                           std::string("the container would not read back (") + e.what() + ")");
    }
    return bytes;
}

} // namespace lawcrate::compound
