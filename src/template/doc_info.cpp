#include "template/doc_info.h"

#include "store/archive.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiDocInfo, CTleaf, 0)

CcsiDocInfo* docInfoOf(const Archive& ar)
{
    return static_cast<CcsiDocInfo*>(ar.context());
}

TemplateIndexMaps* indexMapsOf(const Archive& ar)
{
    CcsiDocInfo* info = docInfoOf(ar);
    return info ? &info->indexMaps : nullptr;
}

CTleaf* lookUp(const std::unique_ptr<IndexMap>& map, std::uint32_t number)
{
    return map ? map->objectAt(number) : nullptr;
}

std::uint16_t numberOf(const std::unique_ptr<IndexMap>& map, const CTleaf* object)
{
    return map && object ? map->numberOf(object) : 0;
}

CcsiDocInfo::CcsiDocInfo()
{
    paraStylePool.setChildClass(&CcsiParaStyle::classInfo);
    charStylePool.setChildClass(&CcsiCharStyle::classInfo);
    stringPool.setChildClass(&CcsiString::classInfo);
    externalMethods.setChildClass(&CExternalMethod::classInfo);
}

CcsiDocInfo::~CcsiDocInfo() = default;

namespace {
template <class T> void serializeValue(Archive& ar, T& value)
{
    if (ar.IsLoading())
        value = static_cast<T>(ar.readWord());
    else
        ar.writeWord(static_cast<std::uint16_t>(value));
}

void serializeText(Archive& ar, std::string& text)
{
    if (ar.IsLoading())
        text = ar.readString();
    else
        ar.writeString(text);
}
} // namespace

void CcsiDocInfo::Serialize(Archive& ar)
{
    serializeValue(ar, formatVersion);
    serializeText(ar, reservedStringA);
    serializeValue(ar, reservedB);
    serializeValue(ar, signingHelpContext);
    serializeValue(ar, reservedC);
    serializeText(ar, title);
    serializeText(ar, variantName);
    serializeText(ar, reservedStringC);
    serializeText(ar, description);
    serializeValue(ar, interviewMode);
    serializeValue(ar, reservedD);
    serializeValue(ar, reservedE);
    if (ar.IsLoading()) {
        std::uint64_t low = ar.readDword();
        std::uint64_t high = ar.readDword();
        templateDate = low | (high << 32);
    } else {
        ar.writeDword(static_cast<std::uint32_t>(templateDate));
        ar.writeDword(static_cast<std::uint32_t>(templateDate >> 32));
    }
    serializeText(ar, helpFile);
    serializeText(ar, searchKeywords);
    serializeValue(ar, catalogKind);
    if (ar.IsLoading() && formatVersion != kFormatVersion)
        throw ArchiveError(ArchiveCause::BadSchema,
                           "template format version " + std::to_string(formatVersion));
    for (CMeasurement* m : {&leftMargin, &topMargin, &rightMargin, &bottomMargin,
                            &reservedMeasurement})
        m->Serialize(ar);
    charStylePool.Serialize(ar);
    paraStylePool.Serialize(ar);
    stringPool.Serialize(ar);
    indexMaps.strings = std::make_unique<IndexMap>(BuildIndexMap(stringPool));
}

} // namespace lawcrate
