#pragma once
// The document's summary information: the standard property set stream
// "\005SummaryInformation" in a document's root storage, with the statistics
// the program keeps and the safekeeping notes the user types (ids 20 to 24,
// which other readers simply pass over).
//
// Strings are Windows-1252 bytes, as everywhere in our files. They are
// written as 8-bit strings under code page 1252.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lawcrate {

class CompoundStorage;

// The stream's name: the character with code 5, then "SummaryInformation".
inline constexpr const char* kSummaryInformationStream = "\005SummaryInformation";

// Times are FILETIMEs: 100-nanosecond units since 1601-01-01 UTC, 0 for
// "never". The editing time is a duration in the same units.
struct SummaryInformation {
    std::int16_t codePage = 1252;       //  1: code page of the strings below
    std::string title;                  //  2
    std::string subject;                //  3
    std::string author;                 //  4
    std::string keywords;               //  5
    std::string comments;               //  6
    std::string templateName;           //  7: the template's file name
    std::string lastSavedBy;            //  8
    std::string revisionNumber = "0";   //  9: decimal text, one more at each save
    std::uint64_t totalEditingTime = 0; // 10
    std::uint64_t lastPrinted = 0;      // 11
    std::uint64_t created = 0;          // 12
    std::uint64_t lastSaved = 0;        // 13
    std::int32_t pageCount = 0;         // 14
    std::int32_t wordCount = 0;         // 15
    std::int32_t characterCount = 0;    // 16
    std::string applicationName;        // 18
    std::int32_t security = 0;          // 19
    std::string dateSigned;             // 20: as the user typed it
    std::string originalLocation;       // 21: where the signed original is kept
    std::string reviewPlan;             // 22: when the user means to review it
    std::string copiesLocation;         // 23: where the user's copies are kept
    std::string copyRecipients;         // 24: who has been given a copy

    bool operator==(const SummaryInformation&) const = default;
};

// The whole stream: one section holding every property above, in id order,
// with codePage written as it stands. The same value always gives the same bytes.
std::vector<std::uint8_t> EncodeSummaryInformation(const SummaryInformation& summary);

// Reads a stream written by us or by another program. Properties of other
// ids, or of a type we do not expect for their id, are passed over and keep
// their initial values. Strings may be 8-bit or UTF-16; 8-bit strings under
// code page 1200 (UTF-16) or 65001 (UTF-8) are converted too, and codePage is
// then reported as 1252. Nullopt when the stream is damaged: a wrong byte
// order, no summary section, or any offset or length that leaves the section
// or the stream.
std::optional<SummaryInformation> DecodeSummaryInformation(std::span<const std::uint8_t> bytes);

// Replaces the stream in root (the caller commits the file).
void WriteSummaryInformation(const SummaryInformation& summary, CompoundStorage& root);

// Nullopt when root has no such stream or it is damaged.
std::optional<SummaryInformation> ReadSummaryInformation(const CompoundStorage& root);

} // namespace lawcrate
