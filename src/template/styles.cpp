/*
 * Reads and writes the template's shared formatting items through one Serialize per type, each
 * serving both directions by asking the archive whether it is loading. Character styles, paragraph
 * styles and strings also provide value comparison and copying through IsEqual and Clone. Tab
 * stops carry their own version word and are owned by a TabList that deep-copies and compares
 * them. A paragraph style writes its default character style, measurements and tab list inline, in
 * a fixed order that loading must follow exactly.
 */
#include "template/styles.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiCharStyle, "CcsiCharStyle", CStorageItem, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiParaStyle, "CcsiParaStyle", CStorageItem, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiString, "CcsiString", CStorageItem, 0)
LAWCRATE_DEFINE_PERSISTENT(CTab, "CTab", Persistent, 1)

namespace {
// Face names are cut to kMaxFaceName, 31, and padded with NULs to this width, so at least one NUL
// follows each stored name.
constexpr std::size_t kFaceNameField = 32;
} // namespace

// Styles and strings carry neither the version word nor a stored reference
// count: they keep the count of 1 that stands for their pool.
void CcsiCharStyle::Serialize(Archive& ar) {
    // Loading and storing share this field order. Moving one field shifts every later field of the
    // stream.
    serializeWord(ar, reservedValue);
    serializeWord(ar, collapseWhenEmpty);
    serializeWord(ar, font.height);
    serializeWord(ar, font.width);
    serializeWord(ar, font.escapement);
    serializeWord(ar, font.orientation);
    serializeWord(ar, font.weight);
    // The eight one-byte font fields are reached through pointers so that one loop serves both
    // directions.
    for (std::uint8_t* b :
         {&font.italic, &font.underline, &font.strikeOut, &font.charSet, &font.outPrecision,
          &font.clipPrecision, &font.quality, &font.pitchAndFamily})
        if (ar.IsLoading())
            *b = ar.readByte();
        else
            ar.writeByte(*b);
    if (ar.IsLoading()) {
        dictionaryLinkId = ar.readDword();
        std::string field = ar.readString();
        // The field is cut at its first NUL, then setFaceName cuts it to 31 characters, so a field
        // with no NUL still yields at most 31.
        setFaceName(field.substr(0, field.find('\0')));
    } else {
        ar.writeDword(dictionaryLinkId);
        std::string field = font.faceName.substr(0, kMaxFaceName);
        // A short name such as "Arial" gets 27 NULs, so every written field is 32 characters long.
        field.resize(kFaceNameField, '\0');
        ar.writeString(field);
    }
}

bool CcsiCharStyle::IsEqual(const CStorageItem& other) const {
    // Any item that is not a character style compares unequal. The font is compared member by
    // member through LogFont's defaulted operator==, face name included.
    auto* o = dynamic_cast<const CcsiCharStyle*>(&other);
    return o && reservedValue == o->reservedValue && collapseWhenEmpty == o->collapseWhenEmpty &&
           dictionaryLinkId == o->dictionaryLinkId && font == o->font;
}

std::unique_ptr<CStorageItem> CcsiCharStyle::Clone() const {
    return std::make_unique<CcsiCharStyle>(*this);
}

void CTab::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        // Only version 1 loads; any other throws BadSchema, which loadStream turns into a
        // TemplateLoadError naming the stream.
        std::uint16_t version = ar.readWord();
        if (version != 1)
            throw ArchiveError(ArchiveCause::BadSchema,
                               "tab stored with version " + std::to_string(version));
    } else {
        ar.writeWord(1);
    }
    serializeWord(ar, reservedKind);
    position.Serialize(ar);
}

// Copying runs through operator=, which starts by clearing the new object's empty list.
TabList::TabList(const TabList& other) {
    *this = other;
}

// The list owns its tabs through unique_ptr, so each tab is rebuilt as a new CTab from its kind
// and position. The self-check keeps clear() from emptying the source before it is copied.
TabList& TabList::operator=(const TabList& other) {
    if (this == &other) return *this;
    tabs.clear();
    for (const auto& t : other.tabs) {
        auto copy = std::make_unique<CTab>();
        copy->reservedKind = t->reservedKind;
        copy->position = t->position;
        tabs.push_back(std::move(copy));
    }
    reservedMeasurement = other.reservedMeasurement;
    return *this;
}

// Lists are equal only when they have the same count of tabs, the same kind and position at each
// index, and equal measurements.
bool TabList::operator==(const TabList& other) const {
    if (!(reservedMeasurement == other.reservedMeasurement) || tabs.size() != other.tabs.size())
        return false;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]->reservedKind != other.tabs[i]->reservedKind ||
            !(tabs[i]->position == other.tabs[i]->position))
            return false;
    return true;
}

void TabList::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        // The word is read and dropped, so a list of any version loads, while each tab still
        // checks its own version.
        ar.readWord(); // list version, not checked
        std::uint32_t n = ar.readCount(2);
        tabs.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            // A null tab throws BadClass rather than leaving a null in the list, which the copy
            // and operator== would dereference.
            auto tab = ar.ReadOwned<CTab>();
            if (!tab) throw ArchiveError(ArchiveCause::BadClass, "null tab in a tab list");
            tabs.push_back(std::move(tab));
        }
    } else {
        // Stores always write list version 1, whatever version was loaded.
        ar.writeWord(1);
        ar.writeCount(static_cast<std::uint32_t>(tabs.size()));
        for (const auto& t : tabs)
            ar.WriteObject(t.get());
    }
    reservedMeasurement.Serialize(ar);
}

void CcsiParaStyle::Serialize(Archive& ar) {
    // These eight words go in this order, which differs from the members' declared order. Loading
    // and storing both follow this list.
    for (std::uint32_t* v : {&indentMode, &reservedF, &alignment, &keepWithNext, &pageBreakBefore,
                             &letterhead, &reservedK, &restartPageNumbers})
        serializeWord(ar, *v);
    defaultCharStyle.Serialize(ar);
    for (Measurement* m :
         {&leftIndent, &rightIndent, &indentAmount, &reservedMeasurement1, &reservedMeasurement2})
        m->Serialize(ar);
    tabList.Serialize(ar);
}

bool CcsiParaStyle::IsEqual(const CStorageItem& other) const {
    auto* o = dynamic_cast<const CcsiParaStyle*>(&other);
    // Every stored member takes part, including the inline character style and the tab list, so
    // any difference makes two styles unequal.
    return o && defaultCharStyle.IsEqual(o->defaultCharStyle) && leftIndent == o->leftIndent &&
           rightIndent == o->rightIndent && indentAmount == o->indentAmount &&
           reservedMeasurement1 == o->reservedMeasurement1 &&
           reservedMeasurement2 == o->reservedMeasurement2 && indentMode == o->indentMode &&
           alignment == o->alignment && reservedF == o->reservedF &&
           pageBreakBefore == o->pageBreakBefore && keepWithNext == o->keepWithNext &&
           restartPageNumbers == o->restartPageNumbers && letterhead == o->letterhead &&
           reservedK == o->reservedK && tabList == o->tabList;
}

std::unique_ptr<CStorageItem> CcsiParaStyle::Clone() const {
    return std::make_unique<CcsiParaStyle>(*this);
}

void CcsiString::Serialize(Archive& ar) {
    serializeString(ar, text);
}

bool CcsiString::IsEqual(const CStorageItem& other) const {
    auto* o = dynamic_cast<const CcsiString*>(&other);
    return o && text == o->text;
}

std::unique_ptr<CStorageItem> CcsiString::Clone() const {
    return std::make_unique<CcsiString>(*this);
}

} // namespace lawcrate
