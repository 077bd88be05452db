/*
 * Builds the document catalog for one run. The compound cache file is opened or created and its
 * streams are loaded, and their bytes are kept for comparison. Every folder's .csi files are
 * listed, and cached files are marked with the first folder that lists them. Headings are read
 * only for files that are new or lack keywords. After pruning, both streams are written back and
 * committed only when their bytes differ or a stream is missing. Storage, template-load and cache
 * errors caught here become messages in build.problems.
 */
#include "app/catalog_builder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/catalog_cache.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "platform/user_folders.h"
#include "template/template_file.h"
#include "template/template_folders.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Needs a name before the extension, so ".csi" alone is no template; the extension test ignores
// case, so "WILL.CSI" counts.
bool isTemplateName(const std::string& name) {
    return name.size() > 4 && asciiLower(name.substr(name.size() - 4)) == ".csi";
}

// The template files of a folder, sorted so that builds do not depend on the
// order the file system lists them in. A folder that does not exist has none;
// one that cannot be read is a problem.
std::vector<std::string> templateFiles(const std::string& folder,
                                       std::vector<std::string>& problems) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder whose existence cannot be checked is treated as absent, with no problem recorded.
    if (folder.empty() || !fs::exists(folder, ec)) return names;
    fs::directory_iterator it(folder, ec);
    // Listing stops at the first error; names found before it are kept and the error is reported
    // once below.
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A separate error code, so a file whose type cannot be read is only skipped and does not
        // end the listing.
        std::error_code typeError;
        if (isTemplateName(name) && it->is_regular_file(typeError)) names.push_back(name);
    }
    if (ec)
        problems.push_back("The templates folder " + folder + " cannot be read: " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<TemplateHeading> readHeading(const std::string& path,
                                           std::vector<std::string>& problems) {
    // Only these two errors become problems and a null result; any other exception reaches the
    // caller.
    try {
        return ReadTemplateHeading(path);
    } catch (const StorageError& e) {
        problems.push_back("The template " + path + " cannot be read: " + e.what());
    } catch (const TemplateLoadError& e) {
        problems.push_back("The template " + path + " is damaged (" + e.stream() +
                           "): " + e.what());
    }
    return std::nullopt;
}

// The cache file opened for this build, or null when there is none to use
// (the catalog is then built in memory only). A file that is no intact
// compound file is replaced by a new one.
std::unique_ptr<CompoundFile> openCache(const std::string& path,
                                        std::vector<std::string>& problems) {
    // An empty path builds the catalog in memory only.
    if (path.empty()) return nullptr;
    std::string damage;
    try {
        return CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
    } catch (const StorageError& e) {
        // The file is held open elsewhere; it is not touched and no cache is used.
        if (e.code() == StorageErrorCode::SharingViolation) {
            problems.push_back("The catalog cache " + path + " is in use; it is left as it is.");
            return nullptr;
        }
        // A missing file or folder is the normal first run and is created silently. Any other open
        // error is kept as damage and reported once the new file exists.
        if (e.code() != StorageErrorCode::FileNotFound &&
            e.code() != StorageErrorCode::PathNotFound)
            damage = e.what();
    }
    try {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        auto created = CompoundFile::create(path);
        if (!damage.empty())
            problems.push_back("The catalog cache " + path + " is built anew: " + damage);
        return created;
    } catch (const StorageError& e) {
        problems.push_back("The catalog cache " + path + " cannot be written: " + e.what());
        return nullptr;
    }
}

// Without CONFIG the catalog stays empty and every template is read. A damaged CONFIG empties the
// whole catalog, while damaged keywords only clear the keywords.
void readCache(CompoundFile& cache, DocumentCatalog& catalog, std::vector<std::string>& problems) {
    const CompoundStream* config = cache.root().openStream(kCatalogStream);
    if (!config) return;
    try {
        catalog = ReadCatalogConfig(config->data());
    } catch (const CatalogCacheError& e) {
        problems.push_back("The catalog cache is built anew: " + std::string(e.what()));
        catalog = {};
        return;
    }
    if (const CompoundStream* keywords = cache.root().openStream(kKeywordsStream)) {
        try {
            ReadCatalogKeywords(keywords->data(), catalog);
        } catch (const CatalogCacheError&) {
            catalog.keywords.clear(); // read again from the templates below
        }
    }
}

} // namespace

std::vector<CatalogFolder> DefaultCatalogFolders() {
    // The installed folder comes first, so a file in both folders is marked InstalledFolder and
    // found there by CatalogTemplatePath.
    return {{BundledTemplatesFolder(), SeenIn::InstalledFolder},
            {userDataFolder() + "/templates", SeenIn::UserFolder}};
}

std::string DefaultCatalogCachePath() {
    return userCacheFolder() + "/" + kCatalogCacheFile;
}

CatalogBuild BuildCatalog(const std::vector<CatalogFolder>& folders, const std::string& cachePath,
                          const CatalogProgress& progress) {
    CatalogBuild build;
    DocumentCatalog& catalog = build.catalog;
    std::unique_ptr<CompoundFile> cache = openCache(cachePath, build.problems);
    if (cache) readCache(*cache, catalog, build.problems);
    const Bytes oldConfig = WriteCatalogConfig(catalog);
    const Bytes oldKeywords = WriteCatalogKeywords(catalog);

    // All folders are listed before any template is read, so fileCount, the progress total, is
    // known from the first call.
    std::vector<std::pair<const CatalogFolder*, std::vector<std::string>>> listed;
    std::size_t fileCount = 0;
    for (const CatalogFolder& folder : folders) {
        listed.emplace_back(&folder, templateFiles(folder.path, build.problems));
        fileCount += listed.back().second.size();
    }
    for (const auto& [folder, names] : listed) {
        for (const std::string& name : names) {
            const std::string path = (fs::path(folder->path) / name).string();
            // Files are matched by bare name, so the same name in two folders is one catalog file
            // and only the first folder's copy is read.
            if (CatalogFile* file = catalog.findFile(name)) {
                // ReadCatalogConfig leaves every file NotSeen, so the first folder listing a file
                // sets it. Files no folder lists reach PruneCatalog still NotSeen.
                if (file->seen == SeenIn::NotSeen) file->seen = folder->where;
                if (catalog.keywords.count(name)) continue;
                // Listed by an older cache without its keywords: read them once.
                if (auto heading = readHeading(path, build.problems)) {
                    catalog.keywords[name] = heading->searchKeywords;
                    ++build.templatesRead;
                }
            } else if (auto heading = readHeading(path, build.problems)) {
                InsertTemplate(catalog, *heading, name, folder->where);
                ++build.templatesRead;
            }
            // Called for every listed file, including cached ones read from nowhere, so read can
            // stay below files: 10 cached plus 2 new files report (0, 12) up to (2, 12).
            if (progress) progress(build.templatesRead, fileCount);
        }
    }
    PruneCatalog(catalog);

    if (!cache) return build;
    Bytes config = WriteCatalogConfig(catalog);
    Bytes keywords = WriteCatalogKeywords(catalog);
    // A cache lacking either stream is rewritten even when the bytes match.
    const bool unchanged = cache->root().openStream(kCatalogStream) &&
                           cache->root().openStream(kKeywordsStream) && config == oldConfig &&
                           keywords == oldKeywords;
    if (unchanged) return build;
    try {
        // cacheWritten is set only after both streams are replaced and the commit succeeds.
        cache->root().createStream(kCatalogStream).replace(std::move(config));
        cache->root().createStream(kKeywordsStream).replace(std::move(keywords));
        cache->commit();
        build.cacheWritten = true;
    } catch (const StorageError& e) {
        build.problems.push_back("The catalog cache " + cachePath +
                                 " cannot be written: " + e.what());
    }
    return build;
}

std::string CatalogTemplatePath(const std::vector<CatalogFolder>& folders,
                                const std::string& fileName) {
    std::error_code ec;
    for (const CatalogFolder& folder : folders) {
        // An empty name, one holding '/', and "." or ".." are never looked up, so no folder's
        // parent or the folder itself is returned.
        if (folder.path.empty() || fileName.empty() || fileName.find('/') != std::string::npos ||
            fileName == "." || fileName == "..")
            continue;
        const fs::path path = fs::path(folder.path) / fileName;
        // An error testing the path counts as not found, and the next folder is tried.
        if (fs::is_regular_file(path, ec)) return path.string();
    }
    return {};
}

} // namespace lawcrate
