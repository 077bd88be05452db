/*
 * Converts the catalog to and from the CONFIG and KEYWORDS byte layouts. Writer appends 16-bit
 * little-endian words and zero-terminated texts. Reader takes them back in the same order,
 * throwing CatalogCacheError when the data ends early, a text has no terminator, or bytes are left
 * over. Counts are capped at 65535 so each fits a word, and items past the cap are not written.
 * After reading, entries, variants and files are sorted, and duplicate file names are dropped.
 */
#include "app/catalog_cache.h"

#include <algorithm>
#include <limits>

namespace lawcrate {
namespace {

// The largest count a WORD can hold.
constexpr std::size_t kMostItems = std::numeric_limits<std::uint16_t>::max();

class Writer {
  public:
    // Only the low 16 bits are kept: 300 is written as 0x2C, 0x01.
    void word(std::size_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    // Text is cut at its first zero byte: "ab\0c" is written as "ab" and one zero, so no text ends
    // early when read back.
    void text(const std::string& value) {
        bytes_.insert(bytes_.end(), value.begin(),
                      value.begin() + std::min(value.size(), value.find('\0')));
        bytes_.push_back(0);
    }
    Bytes take() { return std::move(bytes_); }

  private:
    Bytes bytes_;
};

class Reader {
  public:
    // Only a reference is kept; the bytes must outlive the Reader.
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
    std::uint16_t word() {
        // pos_ only advances after a check passes, so it never exceeds the size and this
        // subtraction cannot wrap.
        if (bytes_.size() - pos_ < 2) throw CatalogCacheError("the catalog cache ends early");
        const std::uint16_t value =
            static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }
    std::string text() {
        const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
        // At the very end begin equals end, so an empty remainder also throws.
        const auto end = std::find(begin, bytes_.end(), 0);
        if (end == bytes_.end()) throw CatalogCacheError("a text of the catalog cache has no end");
        std::string value(begin, end);
        pos_ += value.size() + 1;
        return value;
    }
    void finish() const {
        // Leftover bytes are treated as damage, like a stream that ends early.
        if (pos_ != bytes_.size())
            throw CatalogCacheError("the catalog cache holds more than it lists");
    }

  private:
    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

// The count word and the loops that write items use the same cap, so they always agree.
template <class List> std::size_t countOf(const List& list) {
    return std::min(list.size(), kMostItems);
}

} // namespace

Bytes WriteCatalogConfig(const DocumentCatalog& catalog) {
    Writer out;
    out.word(countOf(catalog.files));
    for (std::size_t i = 0; i < countOf(catalog.files); ++i)
        out.text(catalog.files[i].name);
    out.word(countOf(catalog.entries));
    for (std::size_t i = 0; i < countOf(catalog.entries); ++i) {
        const CatalogEntry& entry = catalog.entries[i];
        out.text(entry.title);
        out.text(entry.variantText);
        out.text(entry.fileName);
        out.word(entry.kind);
        // The variants block is written only after a 1, and reading accepts only 0 or 1.
        out.word(entry.hasVariants() ? 1 : 0);
        if (!entry.hasVariants()) continue;
        out.word(countOf(entry.variants));
        for (std::size_t v = 0; v < countOf(entry.variants); ++v) {
            out.text(entry.variants[v].name);
            out.text(entry.variants[v].fileName);
            out.word(entry.variants[v].kind);
        }
    }
    return out.take();
}

DocumentCatalog ReadCatalogConfig(const Bytes& bytes) {
    Reader in(bytes);
    DocumentCatalog catalog;
    for (std::size_t n = in.word(); n > 0; --n)
        catalog.files.push_back(CatalogFile{in.text(), SeenIn::NotSeen});
    for (std::size_t n = in.word(); n > 0; --n) {
        CatalogEntry entry;
        entry.title = in.text();
        entry.variantText = in.text();
        entry.fileName = in.text();
        entry.kind = CatalogKindOf(in.word());
        const std::uint16_t hasVariants = in.word();
        if (hasVariants > 1) throw CatalogCacheError("an entry of the catalog cache is damaged");
        if (hasVariants) {
            for (std::size_t v = in.word(); v > 0; --v) {
                CatalogVariant variant;
                variant.name = in.text();
                variant.fileName = in.text();
                variant.kind = CatalogKindOf(in.word());
                entry.variants.push_back(std::move(variant));
            }
        }
        catalog.entries.push_back(std::move(entry));
    }
    in.finish();
    // Later lookups search both lists by halves; a cache written by hand or
    // damaged need not be in order.
    const auto byTitle = [](const CatalogEntry& a, const CatalogEntry& b) {
        return a.title < b.title;
    };
    // Stable, so entries with equal titles keep their stream order.
    std::stable_sort(catalog.entries.begin(), catalog.entries.end(), byTitle);
    for (CatalogEntry& entry : catalog.entries)
        std::stable_sort(
            entry.variants.begin(), entry.variants.end(),
            [](const CatalogVariant& a, const CatalogVariant& b) { return a.name < b.name; });
    const auto byName = [](const CatalogFile& a, const CatalogFile& b) { return a.name < b.name; };
    std::stable_sort(catalog.files.begin(), catalog.files.end(), byName);
    const auto sameName = [](const CatalogFile& a, const CatalogFile& b) {
        return a.name == b.name;
    };
    // After sorting, duplicates are adjacent; the first of each name is kept.
    catalog.files.erase(std::unique(catalog.files.begin(), catalog.files.end(), sameName),
                        catalog.files.end());
    return catalog;
}

Bytes WriteCatalogKeywords(const DocumentCatalog& catalog) {
    Writer out;
    // Written in the same capped count the loop below honours, by stopping after kMostItems pairs.
    out.word(std::min(catalog.keywords.size(), kMostItems));
    std::size_t written = 0;
    for (const auto& [file, words] : catalog.keywords) {
        if (written++ == kMostItems) break;
        out.text(file);
        out.text(words);
    }
    return out.take();
}

void ReadCatalogKeywords(const Bytes& bytes, DocumentCatalog& catalog) {
    Reader in(bytes);
    // Read into a local map first, so a damaged stream throws before catalog.keywords changes. A
    // repeated name keeps its last keywords, and names not in the catalog are dropped.
    std::map<std::string, std::string> keywords;
    for (std::size_t n = in.word(); n > 0; --n) {
        std::string file = in.text();
        keywords[file] = in.text();
    }
    in.finish();
    for (auto& [file, words] : keywords)
        if (catalog.findFile(file)) catalog.keywords[file] = std::move(words);
}

} // namespace lawcrate
