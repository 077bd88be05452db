#pragma once
// The document file's own streams, besides the text, the summary and the
// interview's: the header that ties a document to its template, the
// safekeeping record, and the preview state (margins and the position
// tables of every fragment). Every reader treats the file as possibly
// damaged.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lawcrate {

class CompoundStorage;
class Template;

inline constexpr const char* kContentsStream = "Contents";
inline constexpr const char* kHeaderStream = "HBF Header Information";
inline constexpr const char* kSafeKeepingStream = "HBF SafeKeeping";
inline constexpr const char* kPreviewStateStream = "Preview State Stream";

// A stream that is there but cannot be what it claims.
class DamagedDocumentError : public std::runtime_error {
  public:
    explicit DamagedDocumentError(const std::string& stream)
        : std::runtime_error(stream + " is damaged"), stream_(stream) {}
    const std::string& stream() const { return stream_; }

  private:
    std::string stream_;
};

// What the program shows of a document; a document file keeps the mode it
// was saved in and opens in it again.
enum class ApplicationMode : std::uint16_t {
    MainScreen = 1,
    Interview = 2,
    Editor = 3,
    Preview = 4
};

struct DocumentHeader {
    std::uint16_t headerVersion = 3;
    std::uint16_t layoutVersion = 2; // 1: no preview state
    std::uint16_t reservedA = 1;
    std::uint16_t reservedB = 2;
    std::string templateName; // the template's file base name, without folder
    std::string documentType; // the template's title
    std::string password;     // a salted slow hash; empty: no password
    std::uint16_t mode = static_cast<std::uint16_t>(ApplicationMode::Interview); // when saved
    std::uint64_t templateTime = 0;
    std::string profileName;
    std::uint16_t refresh = 0;

    // The stored mode word, which a damaged file may hold out of range.
    ApplicationMode applicationMode() const { return static_cast<ApplicationMode>(mode); }
};

void WriteHeader(const DocumentHeader& header, CompoundStorage& root);
// None when the stream is missing; DamagedDocumentError when it is damaged or
// its template name is not a bare file name (a folder or ".." in it).
std::optional<DocumentHeader> ReadHeader(const CompoundStorage& root);

inline constexpr std::size_t kSafeKeepingStrings = 22;
void WriteSafeKeeping(const std::vector<std::string>& strings, CompoundStorage& root);
std::optional<std::vector<std::string>> ReadSafeKeeping(const CompoundStorage& root);

struct Margins {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0; // twips
};

// The margins and every fragment's start and length tables, in body order.
void WritePreviewState(const Margins& margins, const Template& t, CompoundStorage& root);
// Reads them into the template's fragments after checking everything
// against the template and the length of the document's text: the tables of
// one section have one entry per instance, and every fragment starts where
// the text before it ends. DamagedDocumentError otherwise, with the tables
// left as they were.
// textIsComposed: the text is still the composition the positions describe
// (not a text edited in the editor), so they must add up to its length.
std::optional<Margins> ReadPreviewState(Template& t, std::size_t textLength,
                                        const CompoundStorage& root, bool textIsComposed);

} // namespace lawcrate
