#pragma once
// The document catalog as it is kept between runs: the compound file
// "filenew.cfg" in the user's cache folder. Its stream "CONFIG" holds the
// file list and the entries, little-endian:
//   WORD file count, then each file name zero-terminated;
//   WORD entry count, then per entry its title, variant text and file name
//   (each zero-terminated), WORD kind, WORD 1 when it has variants else 0,
//   and when 1: WORD variant count, then each variant's name and file name
//   (zero-terminated) and WORD kind.
// A second stream, "KEYWORDS", holds each file's search keywords (WORD count,
// then name and keywords, each zero-terminated), so that a search opens no
// template; readers of "CONFIG" alone pass it over.

#include <stdexcept>
#include <string>

#include "app/document_catalog.h"
#include "platform/compound_file.h"

namespace lawcrate {

inline constexpr const char* kCatalogCacheFile = "filenew.cfg";
inline constexpr const char* kCatalogStream = "CONFIG";
inline constexpr const char* kKeywordsStream = "KEYWORDS";

// A cache stream that ends early or holds more than it says.
class CatalogCacheError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

Bytes WriteCatalogConfig(const DocumentCatalog& catalog);
// The files and entries the stream holds, every file not seen yet.
// Throws CatalogCacheError for a damaged stream.
DocumentCatalog ReadCatalogConfig(const Bytes& bytes);

Bytes WriteCatalogKeywords(const DocumentCatalog& catalog);
// Fills catalog.keywords for the files it lists. Throws CatalogCacheError.
void ReadCatalogKeywords(const Bytes& bytes, DocumentCatalog& catalog);

} // namespace lawcrate
