#pragma once
// Building the document catalog once a run: the cache of the last run is
// read, the template folders are listed, only templates not listed before are
// opened (and only their headings read), what has gone is pruned, and the
// cache is written back when it changed. A damaged cache is built anew from
// the templates; a folder or template that cannot be read is passed over with
// the reason among the build's problems, for the log.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/document_catalog.h"

namespace lawcrate {

struct CatalogFolder {
    std::string path;
    SeenIn where = SeenIn::InstalledFolder;
};

// The templates that come with the program, then the user's own templates
// folder ("templates" in the user data folder).
std::vector<CatalogFolder> DefaultCatalogFolders();
// "filenew.cfg" in the user cache folder.
std::string DefaultCatalogCachePath();

struct CatalogBuild {
    DocumentCatalog catalog;
    std::vector<std::string> problems; // what was passed over, and why
    std::size_t templatesRead = 0;     // templates whose headings were read in this build
    bool cacheWritten = false;
};

// Called after each template read with how many have been read of how many
// could be; the desktop program shows its wait window from this.
using CatalogProgress = std::function<void(std::size_t read, std::size_t files)>;

CatalogBuild BuildCatalog(const std::vector<CatalogFolder>& folders, const std::string& cachePath,
                          const CatalogProgress& progress = {});

// The path of a catalog file in the first folder that has it; empty when
// none has it.
std::string CatalogTemplatePath(const std::vector<CatalogFolder>& folders,
                                const std::string& fileName);

} // namespace lawcrate
