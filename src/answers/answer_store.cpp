/*
 * Keeps answers keyed by field token and instance in a compound storage, as one index stream and
 * numbered page streams, and turns every stream or archive failure into a result code. The sorted
 * entry vector maps each key to a page and slot, and a sorted free list holds emptied slots for
 * reuse. Pages are loaded into a cache bounded by the page budget and evicted least used first,
 * being written back when dirty. OpenStore must succeed before Get, Put, Delete, VerifyAll or
 * Flush do anything but return kStoreFailure. The destructor and Flush write the index before the
 * cached pages.
 */
#include "answers/answer_store.h"

#include <algorithm>
#include <new>
#include <set>

#include "store/archive.h"

namespace lawcrate {

namespace {

// Highest page number; putNew refuses to open a page past it.
constexpr std::uint16_t kLastPage = 0xFFFF;
// Bytes per index entry: a 32-bit token and three 16-bit words (instance, page, slot).
constexpr std::size_t kEntryBytes = 10;
// Bytes per free location: a page word and a slot word.
constexpr std::size_t kLocationBytes = 4;

int resultForArchive(ArchiveCause cause) {
    switch (cause) {
    case ArchiveCause::None:
        return kStoreOk;
    // A stream that ends early is damaged data, not an I/O failure.
    case ArchiveCause::EndOfFile:
        return kStoreBadData;
    case ArchiveCause::ReadOnly:
        return kStoreReadOnly;
    case ArchiveCause::WriteOnly:
        return kStoreWriteOnly;
    case ArchiveCause::BadIndex:
        return kStoreBadIndex;
    case ArchiveCause::BadClass:
        return kStoreBadClass;
    case ArchiveCause::BadSchema:
        return kStoreBadSchema;
    default:
        return kStoreFailure;
    }
}

// Several storage codes share a store code (both faults become kStoreHardIO, write protection
// becomes kStoreAccessDenied); codes not listed become kStoreFailure.
int resultForStorage(StorageErrorCode code) {
    switch (code) {
    case StorageErrorCode::FileNotFound:
        return kStoreFileNotFound;
    case StorageErrorCode::PathNotFound:
        return kStoreBadPath;
    case StorageErrorCode::TooManyOpenFiles:
        return kStoreTooManyOpenFiles;
    case StorageErrorCode::AccessDenied:
        return kStoreAccessDenied;
    case StorageErrorCode::InvalidFormat:
        return kStoreInvalidFile;
    case StorageErrorCode::WriteFault:
    case StorageErrorCode::ReadFault:
        return kStoreHardIO;
    case StorageErrorCode::WriteProtected:
        return kStoreAccessDenied;
    case StorageErrorCode::SharingViolation:
        return kStoreSharingViolation;
    case StorageErrorCode::LockViolation:
        return kStoreLockViolation;
    case StorageErrorCode::DiskFull:
        return kStoreDiskFull;
    case StorageErrorCode::InsufficientMemory:
        return kStoreOutOfMemory;
    default:
        return kStoreFailure;
    }
}

// Runs one step that reads or writes streams and turns what it throws into
// the store's codes: no exception leaves the store.
template <class Step> int guarded(Step step) {
    try {
        return step();
    } catch (const ArchiveError& e) {
        return resultForArchive(e.cause());
    } catch (const StorageError& e) {
        return resultForStorage(e.code());
    } catch (const std::bad_alloc&) {
        return kStoreOutOfMemory;
    } catch (const std::exception&) {
        return kStoreFailure;
    }
}

// An archive over a stream's bytes; nothing in the answer streams is an
// object, so no classes are needed.
const ClassRegistry& noClasses() {
    // One empty registry shared by every archive the store builds.
    static const ClassRegistry none;
    return none;
}

// Orders keys by token, then instance: (5, 2) < (5, 3) < (6, 0).
bool keyLess(std::uint32_t token, std::uint16_t instance, std::uint32_t otherToken,
             std::uint16_t otherInstance) {
    return token < otherToken || (token == otherToken && instance < otherInstance);
}

} // namespace

std::string answerPageStreamName(std::uint16_t page) {
    return "CVDXM#" + std::to_string(page);
}

// The budget is at least 1, so loadPage always has room once it has evicted every other page.
AnswerStore::AnswerStore(std::size_t pageBudget) : pageBudget_(pageBudget < 1 ? 1 : pageBudget) {}

AnswerStore::~AnswerStore() {
    // A store that was never opened has nothing to write.
    if (!storage_) return;
    // Pages are written only after the index is, and writing stops at the first failure.
    if (writeIndex() != kStoreOk) return;
    for (auto& [number, page] : cache_)
        if (writePage(number, page) != kStoreOk) break;
}

int AnswerStore::OpenStore(CompoundStorage& storage) {
    // A second call returns success even when given another storage; the first stays in use.
    if (storage_) return kStoreOk;
    return guarded([&] {
        CompoundStream* index = storage.openStream(kAnswerIndexStream);
        if (!index) index = &storage.createStream(kAnswerIndexStream);
        if (!index->data().empty()) {
            // The index is read before storage_ is set, so a damaged index leaves the store
            // unopened and later calls return kStoreFailure.
            int result = readIndex(index->data());
            if (result != kStoreOk) return result;
        }
        storage_ = &storage;
        return int(kStoreOk);
    });
}

int AnswerStore::VerifyAll() {
    if (!storage_) return kStoreFailure;
    for (const Entry& e : entries_) {
        // A page the index names must exist; loading would make an empty one.
        if (!cache_.count(e.page) && !storage_->openStream(answerPageStreamName(e.page)))
            return kStoreBadData;
        // Loading may evict pages, so after this loop the cache holds at most pageBudget_ of them.
        Page* page = nullptr;
        if (const int result = loadPage(e.page, page); result != kStoreOk) return result;
        if (e.slot >= page->values.size()) return kStoreBadData;
    }
    return kStoreOk;
}

// The index of a damaged file must not send lookups astray: entries and free
// locations have to be in order, and no location may be claimed twice.
int AnswerStore::readIndex(const Bytes& data) {
    // Layout: entry count, entries, free count, free locations, current page, full flag, and
    // nothing after; readWord past the end throws and becomes a code in the caller's guarded.
    Archive ar(data, noClasses());
    std::uint16_t n = ar.readWord();
    // Checks the count against the bytes left before allocating: a count of 1000 needs 10000
    // bytes.
    if (std::size_t(n) * kEntryBytes > ar.remaining()) return kStoreBadData;
    std::vector<Entry> entries(n);
    // Page and slot packed into one key: page 2, slot 7 gives 0x00020007; entries and free
    // locations share this set.
    std::set<std::uint32_t> claimed;
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries[i];
        e.token = ar.readDword();
        e.instance = ar.readWord();
        e.page = ar.readWord();
        e.slot = ar.readWord();
        // Strict order also rejects a repeated key.
        if (i > 0 && !keyLess(entries[i - 1].token, entries[i - 1].instance, e.token, e.instance))
            return kStoreBadData;
        if (!claimed.insert((std::uint32_t(e.page) << 16) | e.slot).second) return kStoreBadData;
    }
    std::uint16_t f = ar.readWord();
    if (std::size_t(f) * kLocationBytes > ar.remaining()) return kStoreBadData;
    std::vector<Location> freeList(f);
    for (std::size_t i = 0; i < f; ++i) {
        freeList[i].page = ar.readWord();
        freeList[i].slot = ar.readWord();
        // Location compares by page, then slot, so the free list must be strictly ascending.
        if (i > 0 && !(freeList[i - 1] < freeList[i])) return kStoreBadData;
        if (!claimed.insert((std::uint32_t(freeList[i].page) << 16) | freeList[i].slot).second)
            return kStoreBadData;
    }
    std::uint16_t current = ar.readWord();
    std::uint16_t full = ar.readWord();
    if (ar.remaining() != 0) return kStoreBadData;
    // Members change only after the whole index checked out, so a failure leaves the earlier
    // state.
    entries_ = std::move(entries);
    freeList_ = std::move(freeList);
    currentPage_ = current;
    pageFull_ = full;
    // What was just read matches the stream, so nothing needs writing.
    indexDirty_ = false;
    return kStoreOk;
}

// Writes the layout readIndex expects and replaces the whole index stream.
int AnswerStore::writeIndex() {
    if (!indexDirty_) return kStoreOk;
    return guarded([&] {
        Archive ar(noClasses());
        ar.writeWord(static_cast<std::uint16_t>(entries_.size()));
        for (const Entry& e : entries_) {
            ar.writeDword(e.token);
            ar.writeWord(e.instance);
            ar.writeWord(e.page);
            ar.writeWord(e.slot);
        }
        ar.writeWord(static_cast<std::uint16_t>(freeList_.size()));
        for (const Location& l : freeList_) {
            ar.writeWord(l.page);
            ar.writeWord(l.slot);
        }
        ar.writeWord(currentPage_);
        ar.writeWord(pageFull_);
        storage_->createStream(kAnswerIndexStream).replace(ar.bytes());
        indexDirty_ = false;
        return int(kStoreOk);
    });
}

// Layout: value count, then each value; a clean page is skipped.
int AnswerStore::writePage(std::uint16_t number, Page& page) {
    if (!page.dirty) return kStoreOk;
    return guarded([&] {
        Archive ar(noClasses());
        ar.writeWord(static_cast<std::uint16_t>(page.values.size()));
        for (const AnswerValue& v : page.values)
            v.write(ar);
        storage_->createStream(answerPageStreamName(number)).replace(ar.bytes());
        page.dirty = false;
        return int(kStoreOk);
    });
}

// Drops the least used cached page other than keep (the first in page
// order among equals), writing it back first when it changed.
bool AnswerStore::evictOneExcept(std::uint16_t keep, int& result) {
    auto victim = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first != keep && (victim == cache_.end() || it->second.uses < victim->second.uses))
            victim = it;
    if (victim == cache_.end()) {
        result = kStoreOutOfMemory;
        return false;
    }
    if (writePage(victim->first, victim->second) != kStoreOk) {
        // A page that cannot be written stays cached and the caller sees kStoreOutOfMemory.
        result = kStoreOutOfMemory;
        return false;
    }
    cache_.erase(victim);
    return true;
}

// The returned pointer stays valid while the page is cached; a later loadPage may evict it.
int AnswerStore::loadPage(std::uint16_t number, Page*& page) {
    if (auto it = cache_.find(number); it != cache_.end()) {
        // Each hit raises the use count that eviction compares.
        ++it->second.uses;
        page = &it->second;
        return kStoreOk;
    }
    int result = kStoreOk;
    while (cache_.size() >= pageBudget_)
        if (!evictOneExcept(number, result)) return result;
    return guarded([&] {
        const std::string name = answerPageStreamName(number);
        CompoundStream* stream = storage_->openStream(name);
        // A missing page stream is created and yields a page with no values.
        if (!stream) stream = &storage_->createStream(name);
        Page loaded;
        if (!stream->data().empty()) {
            Archive ar(stream->data(), noClasses());
            std::uint16_t count = ar.readWord();
            // Rejects a count that could not fit at two bytes a value, before reserving room for
            // it.
            if (std::size_t(count) * 2 > ar.remaining()) return int(kStoreBadData);
            loaded.values.reserve(count);
            for (std::uint16_t i = 0; i < count; ++i)
                loaded.values.push_back(AnswerValue::read(ar));
            // Bytes left after the values mean the page is damaged.
            if (ar.remaining() != 0) return int(kStoreBadData);
        }
        page = &cache_.emplace(number, std::move(loaded)).first->second;
        return int(kStoreOk);
    });
}

std::vector<AnswerStore::Entry>::iterator AnswerStore::lowerBound(std::uint32_t token,
                                                                  std::uint16_t instance) {
    // Compares entries with a bare (token, instance) pair, so no Entry has to be built for the
    // search.
    return std::lower_bound(entries_.begin(), entries_.end(), std::pair(token, instance),
                            [](const Entry& e, const std::pair<std::uint32_t, std::uint16_t>& k) {
                                return keyLess(e.token, e.instance, k.first, k.second);
                            });
}

std::vector<AnswerStore::Entry>::iterator AnswerStore::find(std::uint32_t token,
                                                            std::uint16_t instance) {
    auto it = lowerBound(token, instance);
    return it != entries_.end() && it->token == token && it->instance == instance ? it
                                                                                  : entries_.end();
}

int AnswerStore::Get(std::uint32_t token, std::uint16_t instance, AnswerValue& value) {
    if (!storage_) return kStoreFailure;
    auto entry = find(token, instance);
    if (entry == entries_.end()) return kStoreNoEntry;
    Page* page = nullptr;
    if (int result = loadPage(entry->page, page); result != kStoreOk) return result;
    if (entry->slot >= page->values.size()) return kStoreBadData;
    value = page->values[entry->slot];
    return kStoreOk;
}

int AnswerStore::Put(const AnswerValue& value, std::uint32_t token, std::uint16_t instance) {
    if (!storage_) return kStoreFailure;
    // Counts the call even when it then fails.
    ++changes_;
    auto entry = find(token, instance);
    if (entry == entries_.end()) return putNew(value, token, instance);
    Page* page = nullptr;
    if (int result = loadPage(entry->page, page); result != kStoreOk) return result;
    if (entry->slot >= page->values.size()) return kStoreBadData;
    page->values[entry->slot] = value;
    page->dirty = true;
    indexDirty_ = true;
    return kStoreOk;
}

int AnswerStore::putNew(const AnswerValue& value, std::uint32_t token, std::uint16_t instance) {
    // The index counts its entries in 16 bits.
    if (entries_.size() >= 0xFFFF) return kStoreFailure;
    Location where;
    Page* page = nullptr;
    if (!freeList_.empty()) {
        where = freeList_.front();
        if (int result = loadPage(where.page, page); result != kStoreOk) return result;
        if (where.slot >= page->values.size()) return kStoreBadData;
        page->values[where.slot] = value;
        freeList_.erase(freeList_.begin());
    } else {
        std::uint16_t number = currentPage_;
        // A full current page moves new values to the next page: page 3 holding 75 values sends
        // the next one to page 4, slot 0.
        if (pageFull_) {
            if (currentPage_ == kLastPage) return kStoreNoPageLeft;
            number = static_cast<std::uint16_t>(currentPage_ + 1);
        }
        if (int result = loadPage(number, page); result != kStoreOk) return result;
        // A page read from a stream may hold up to 0xFFFF values, more than a 16-bit slot can
        // reach.
        if (page->values.size() >= 0xFFFF) return kStoreBadData; // slots are 16-bit
        // currentPage_ changes only after the page loaded, so a failed load leaves it as it was.
        currentPage_ = number;
        if (pageFull_) pageFull_ = 0;
        where = {number, static_cast<std::uint16_t>(page->values.size())};
        page->values.push_back(value);
        if (page->values.size() >= kValuesPerPage) pageFull_ = 1;
    }
    // Inserting at the lower bound keeps entries_ sorted.
    entries_.insert(lowerBound(token, instance), Entry{token, instance, where.page, where.slot});
    page->dirty = true;
    indexDirty_ = true;
    return kStoreOk;
}

int AnswerStore::Delete(std::uint32_t token, std::uint16_t instance) {
    if (!storage_) return kStoreFailure;
    ++changes_;
    auto entry = find(token, instance);
    if (entry == entries_.end()) return kStoreNoEntry;
    Page* page = nullptr;
    if (int result = loadPage(entry->page, page); result != kStoreOk) return result;
    if (entry->slot >= page->values.size()) return kStoreBadData;
    Location freed{entry->page, entry->slot};
    freeList_.insert(std::lower_bound(freeList_.begin(), freeList_.end(), freed), freed);
    // The slot keeps its place in the page, holding an empty value until putNew reuses it.
    page->values[freed.slot] = AnswerValue();
    page->dirty = true;
    // Later instances of the same token follow directly in sorted order: deleting instance 1 of
    // instances 0, 1, 2 leaves 0 and 1, the old 2 becoming 1.
    auto next = entries_.erase(entry);
    // Instances stay without gaps: every later instance of the token moves down.
    for (; next != entries_.end() && next->token == token; ++next)
        --next->instance;
    indexDirty_ = true;
    return kStoreOk;
}

std::uint16_t AnswerStore::Count(std::uint32_t token) const {
    // equal_range calls the comparator both as (Entry, token) and as (token, Entry); if constexpr
    // picks the comparison for each order.
    auto [first, last] =
        std::equal_range(entries_.begin(), entries_.end(), token, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Entry>)
                return a.token < b;
            else
                return a < b.token;
        });
    // putNew keeps the number of entries below 0xFFFF, so the count fits.
    return static_cast<std::uint16_t>(last - first);
}

int AnswerStore::Flush() {
    if (!storage_) return kStoreFailure;
    // Index first, then pages, stopping at the first failure; pages already written stay cached
    // and clean.
    if (int result = writeIndex(); result != kStoreOk) return result;
    for (auto& [number, page] : cache_)
        if (int result = writePage(number, page); result != kStoreOk) return result;
    return kStoreOk;
}

} // namespace lawcrate
