#pragma once
// The template file (.CSI): seven streams in the root storage of a compound
// file, loaded in a fixed order because later streams refer into earlier ones.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/compound_file.h"
#include "platform/notifier.h"
#include "store/archive_error.h"
#include "template/doc_info.h"

namespace lawcrate {

namespace stream_names {
inline constexpr const char* kDocInfo = "DocInfo Stream";
inline constexpr const char* kScreens = "Screens Stream";
inline constexpr const char* kFields = "Fields Stream";
inline constexpr const char* kLogic = "FMathStream";
inline constexpr const char* kQuestionTemplates = "IvqTemplates Stream";
inline constexpr const char* kExternalMethods = "ExtMethodsStream";
inline constexpr const char* kPickLists = "PickLists Stream";
} // namespace stream_names

// The streams in the order they are loaded and stored.
const std::vector<std::string>& templateStreamNames();

inline constexpr const char* kCouldNotReadTemplate = "Could not read CSI file.";

// A stream that is missing or damaged. cause is set for archive failures.
class TemplateLoadError : public std::runtime_error {
  public:
    TemplateLoadError(std::string stream, std::optional<ArchiveCause> cause,
                      const std::string& detail);
    const std::string& stream() const { return stream_; }
    std::optional<ArchiveCause> cause() const { return cause_; }

  private:
    std::string stream_;
    std::optional<ArchiveCause> cause_;
};

// A loaded template with its document-wide field maps.
class Template {
  public:
    explicit Template(std::unique_ptr<CcsiDocInfo> info);

    CcsiDocInfo& info() { return *info_; }
    const CcsiDocInfo& info() const { return *info_; }

    // The field with this token, or null.
    CcsiField* FindFieldByToken(std::uint32_t token) const;
    // The field with this 0-based preorder number, or null.
    CcsiField* FindFieldByNumber(std::uint32_t number) const;
    std::size_t fieldCount() const { return byNumber_.size(); }

    // Bytes that followed the stored form of each stream that had any. Other
    // writers may pad a stream, so they are accepted; dump shows them.
    const std::vector<std::pair<std::string, std::size_t>>& unreadBytes() const {
        return unreadBytes_;
    }
    void setUnreadBytes(std::vector<std::pair<std::string, std::size_t>> unread) {
        unreadBytes_ = std::move(unread);
    }

  private:
    void buildFieldMaps();
    std::unique_ptr<CcsiDocInfo> info_;
    std::unordered_map<std::uint32_t, CcsiField*> byToken_;
    std::vector<CcsiField*> byNumber_;
    std::vector<std::pair<std::string, std::size_t>> unreadBytes_;
};

// Loads the seven streams from a container's root storage. Throws
// TemplateLoadError naming the stream that is missing or damaged.
std::unique_ptr<Template> LoadTemplate(const CompoundStorage& root);

// Opens and loads a template file. When the file cannot be opened as a
// compound file, tells the user "Could not read CSI file." and returns null;
// a missing or damaged stream throws TemplateLoadError.
std::unique_ptr<Template> LoadTemplate(const std::string& path, Notifier& notifier);

// Writes the seven streams into root, replacing streams of the same names.
void StoreTemplate(CcsiDocInfo& info, CompoundStorage& root);

} // namespace lawcrate
