/*
 * Declares the pool types: a font description, and character styles that wrap one with word flags
 * and a link id. It also declares tab stops and the list that owns them, paragraph styles built
 * from a default character style, measurements, words and a tab list, and strings. The three pool
 * item types derive from CStorageItem and provide Serialize, IsEqual and Clone. CTab derives from
 * Persistent and provides only Serialize, so TabList does its comparing and copying.
 */
#pragma once
// The shared formatting items of a template, kept in the pools of its root
// record: character styles, paragraph styles with their tab stops, and the
// strings that serve as default answers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/tree.h"
#include "template/measurement.h"

namespace lawcrate {

// A font description as the text control takes it.
struct LogFont {
    std::int32_t height = 0; // tenths of a point
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // at most 31 characters

    // The defaulted comparison covers every member in declared order, so two fonts differ when any
    // member does.
    bool operator==(const LogFont&) const = default;
};

class CcsiCharStyle : public CStorageItem {
    LAWCRATE_PERSISTENT()
  public:
    // One less than the 32-character stored field, leaving room for a terminating NUL.
    static constexpr std::size_t kMaxFaceName = 31;

    void Serialize(Archive& ar) override;
    bool IsEqual(const CStorageItem& other) const override;
    std::unique_ptr<CStorageItem> Clone() const override;

    std::uint32_t reservedValue = 0;
    std::uint32_t collapseWhenEmpty = 0;
    std::uint32_t dictionaryLinkId = 0;
    LogFont font;

    // Longer names are cut to 31 characters and shorter ones are kept as given. Assigning
    // font.faceName directly bypasses this limit.
    void setFaceName(const std::string& name) { font.faceName = name.substr(0, kMaxFaceName); }
};

class CTab : public Persistent {
    LAWCRATE_PERSISTENT()
  public:
    void Serialize(Archive& ar) override;

    std::uint32_t reservedKind = 0;
    Measurement position;
};

// Not itself persistent: its paragraph style writes it inline, as a version word, a count and the
// owned tabs.
class TabList {
  public:
    TabList() = default;
    TabList(const TabList& other);
    TabList& operator=(const TabList& other);

    bool operator==(const TabList& other) const;
    void Serialize(Archive& ar);

    // Kept in stored order; operator== compares the tabs index by index.
    std::vector<std::unique_ptr<CTab>> tabs;
    Measurement reservedMeasurement;
};

class CcsiParaStyle : public CStorageItem {
    LAWCRATE_PERSISTENT()
  public:
    enum IndentMode : std::uint32_t { NoIndent = 0, FirstLine = 1, Hanging = 2 };
    enum Alignment : std::uint32_t { Left = 0, Centred = 1, Right = 2 };

    void Serialize(Archive& ar) override;
    bool IsEqual(const CStorageItem& other) const override;
    std::unique_ptr<CStorageItem> Clone() const override;

    // Held by value, and the paragraph style calls its Serialize directly instead of writing it as
    // a separate object.
    CcsiCharStyle defaultCharStyle;
    Measurement leftIndent;
    Measurement rightIndent;
    // A plain word that holds an IndentMode value, so any stored number loads unchanged.
    std::uint32_t indentMode = NoIndent;
    Measurement indentAmount;
    Measurement reservedMeasurement1;
    Measurement reservedMeasurement2;
    std::uint32_t reservedF = 0;
    // Like indentMode, a plain word, so values outside Alignment load unchanged.
    std::uint32_t alignment = Left;
    // Printing flags, each set when not zero.
    std::uint32_t pageBreakBefore = 0;
    std::uint32_t keepWithNext = 0;
    std::uint32_t restartPageNumbers = 0;
    std::uint32_t letterhead = 0;
    std::uint32_t reservedK = 0;
    TabList tabList;
};

class CcsiString : public CStorageItem {
    LAWCRATE_PERSISTENT()
  public:
    CcsiString() = default;
    explicit CcsiString(std::string t) : text(std::move(t)) {}
    void Serialize(Archive& ar) override;
    bool IsEqual(const CStorageItem& other) const override;
    std::unique_ptr<CStorageItem> Clone() const override;

    std::string text; // Windows-1252
};

} // namespace lawcrate
