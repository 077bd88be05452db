#pragma once
// The answer store: a persistent map from (field token, instance) to one
// answer value, kept in a document's root storage as an index stream and
// page streams of up to 75 values each. Only the pages in use are held in
// memory; changes reach the storage when the store is flushed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "answers/answer_value.h"
#include "platform/compound_file.h"

namespace lawcrate {

// The store's result codes; 0 is success.
enum StoreResult : int {
    kStoreOk = 0,
    kStoreOutOfMemory = 1,
    kStoreNoEntry = 2,
    kStoreNoPageLeft = 3,
    kStoreBadData = 5, // a slot out of range or empty, a damaged or mis-sized stream
    kStoreReadOnly = 6,
    kStoreWriteOnly = 8,
    kStoreBadIndex = 9,
    kStoreBadClass = 10,
    kStoreBadSchema = 11,
    kStoreFailure = 13,
    kStoreFileNotFound = 14,
    kStoreBadPath = 15,
    kStoreTooManyOpenFiles = 16,
    kStoreAccessDenied = 17,
    kStoreInvalidFile = 18,
    kStoreRemoveCurrentDir = 19,
    kStoreDirectoryFull = 20,
    kStoreBadSeek = 21,
    kStoreHardIO = 22,
    kStoreSharingViolation = 23,
    kStoreLockViolation = 24,
    kStoreDiskFull = 25,
};

inline constexpr const char* kAnswerIndexStream = "DATAINDEX";
// "CVDXM#" and the page number in decimal.
std::string answerPageStreamName(std::uint16_t page);

class AnswerStore {
  public:
    static constexpr std::size_t kValuesPerPage = 75;
    static constexpr std::size_t kDefaultPageBudget = 256;

    // pageBudget: how many pages may be cached before one is evicted.
    explicit AnswerStore(std::size_t pageBudget = kDefaultPageBudget);
    // Flushes what changed (stopping at the first page that fails).
    ~AnswerStore();
    AnswerStore(const AnswerStore&) = delete;
    AnswerStore& operator=(const AnswerStore&) = delete;

    // Opens the store in storage, creating its index stream when there is
    // none. storage must outlive the store. A second call does nothing.
    int OpenStore(CompoundStorage& storage);
    // Whether every answer the index lists can be read: its page is there
    // and whole, and holds its slot. kStoreBadData otherwise. Reads every page.
    int VerifyAll();

    int Get(std::uint32_t token, std::uint16_t instance, AnswerValue& value);
    int Put(const AnswerValue& value, std::uint32_t token, std::uint16_t instance);
    // Removes the answer and moves every later instance of the token down by one.
    int Delete(std::uint32_t token, std::uint16_t instance);
    // All stored instances of the token.
    std::uint16_t Count(std::uint32_t token) const;
    // Writes the index and every changed cached page into the storage.
    int Flush();

    // Counts every Put and Delete, so that a document can tell whether its
    // answers changed since it was saved.
    std::uint64_t changeCount() const { return changes_; }

    void setPageBudget(std::size_t pages) { pageBudget_ = pages < 1 ? 1 : pages; }
    std::size_t cachedPageCount() const { return cache_.size(); }

  private:
    struct Entry {
        std::uint32_t token;
        std::uint16_t instance;
        std::uint16_t page;
        std::uint16_t slot;
    };
    struct Location {
        std::uint16_t page;
        std::uint16_t slot;
        auto operator<=>(const Location&) const = default;
    };
    struct Page {
        std::vector<AnswerValue> values;
        std::uint32_t uses = 1;
        bool dirty = false;
    };

    // The first entry not before (token, instance), and the entry itself or end().
    std::vector<Entry>::iterator lowerBound(std::uint32_t token, std::uint16_t instance);
    std::vector<Entry>::iterator find(std::uint32_t token, std::uint16_t instance);
    int readIndex(const Bytes& data);
    int writeIndex();
    int loadPage(std::uint16_t number, Page*& page);
    int writePage(std::uint16_t number, Page& page);
    bool evictOneExcept(std::uint16_t keep, int& result);
    int putNew(const AnswerValue& value, std::uint32_t token, std::uint16_t instance);

    CompoundStorage* storage_ = nullptr;
    std::vector<Entry> entries_;     // ascending by token, then instance
    std::vector<Location> freeList_; // ascending by page, then slot
    std::uint16_t currentPage_ = 0;
    std::uint16_t pageFull_ = 0;
    bool indexDirty_ = false;
    std::uint64_t changes_ = 0;
    std::map<std::uint16_t, Page> cache_;
    std::size_t pageBudget_;
};

} // namespace lawcrate
