/*
 * Streams the template's root record and lets the other streams reach it through the archive's
 * context pointer. Its stream holds the heading, five margin measurements, then the character
 * style, paragraph style and string pools, in that order. A string index map is built afterwards
 * and stays in place for later streams. The lookup helpers turn a missing root record or map into
 * null objects and number 0.
 */
#include "template/doc_info.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiDocInfo, "CcsiDocInfo", CTleaf, 0)

CcsiDocInfo* docInfoOf(const Archive& ar) {
    // The context must be null or a CcsiDocInfo; nothing here checks its type.
    return static_cast<CcsiDocInfo*>(ar.context());
}

TemplateIndexMaps* indexMapsOf(const Archive& ar) {
    CcsiDocInfo* info = docInfoOf(ar);
    return info ? &info->indexMaps : nullptr;
}

const std::unique_ptr<IndexMap>& indexMapOf(const Archive& ar,
                                            std::unique_ptr<IndexMap> TemplateIndexMaps::*map) {
    // A static empty slot lets the returned reference outlive the call when there is no root
    // record.
    static const std::unique_ptr<IndexMap> none;
    TemplateIndexMaps* maps = indexMapsOf(ar);
    return maps ? maps->*map : none;
}

CTleaf* lookUp(const std::unique_ptr<IndexMap>& map, std::uint32_t number) {
    return map ? map->objectAt(number) : nullptr;
}

std::uint16_t numberOf(const std::unique_ptr<IndexMap>& map, const CTleaf* object) {
    return map && object ? map->numberOf(object) : 0;
}

CcsiDocInfo::CcsiDocInfo() {
    paraStylePool.setChildClass(&CcsiParaStyle::classInfo);
    charStylePool.setChildClass(&CcsiCharStyle::classInfo);
    stringPool.setChildClass(&CcsiString::classInfo);
    externalMethods.setChildClass(&CExternalMethod::classInfo);
}

CcsiDocInfo::~CcsiDocInfo() = default;

void CcsiDocInfo::Serialize(Archive& ar) {
    SerializeHeading(ar);
    for (Measurement* m :
         {&leftMargin, &topMargin, &rightMargin, &bottomMargin, &reservedMeasurement})
        m->Serialize(ar);
    charStylePool.Serialize(ar);
    paraStylePool.Serialize(ar);
    stringPool.Serialize(ar);
    indexMaps.strings = std::make_unique<IndexMap>(BuildIndexMap(stringPool));
}

void CcsiDocInfo::SerializeHeading(Archive& ar) {
    serializeWord(ar, formatVersion);
    serializeString(ar, reservedStringA);
    serializeWord(ar, reservedB);
    serializeWord(ar, signingHelpContext);
    serializeWord(ar, reservedC);
    serializeString(ar, title);
    serializeString(ar, variantName);
    serializeString(ar, reservedStringC);
    serializeString(ar, description);
    serializeWord(ar, interviewMode);
    serializeWord(ar, reservedD);
    serializeWord(ar, reservedE);
    if (ar.IsLoading()) {
        std::uint64_t low = ar.readDword();
        std::uint64_t high = ar.readDword();
        // The low dword is stored first: low 2 and high 1 give 0x100000002.
        templateDate = low | (high << 32);
    } else {
        ar.writeDword(static_cast<std::uint32_t>(templateDate));
        ar.writeDword(static_cast<std::uint32_t>(templateDate >> 32));
    }
    serializeString(ar, helpFile);
    serializeString(ar, searchKeywords);
    serializeWord(ar, catalogKind);
    // The check comes after the whole heading is read, so a version 3 stream has its heading
    // fields filled in before BadSchema is thrown.
    if (ar.IsLoading() && formatVersion != kFormatVersion)
        throw ArchiveError(ArchiveCause::BadSchema,
                           "template format version " + std::to_string(formatVersion));
}

} // namespace lawcrate
