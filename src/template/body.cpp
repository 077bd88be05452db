/*
 * Streams the template body tree, made of sections of paragraphs of fragments, where paragraphs
 * and fragments refer to pooled styles by index-map number. CcsiScreens builds the character and
 * paragraph style maps from the root record's pools before the tree streams and drops them
 * afterwards, so the style pools must be serialized first. With no root record in the archive,
 * every style number writes as 0 and loads as null.
 */
#include "template/body.h"

#include "template/doc_info.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiScreens, "CcsiScreens", CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiSection, "CcsiSection", CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiParagraph, "CcsiParagraph", CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiFragment, "CcsiFragment", CTleaf, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiTextFragment, "CcsiTextFragment", CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiTabFragment, "CcsiTabFragment", CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiEntryFragment, "CcsiEntryFragment", CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiOleFragment, "CcsiOleFragment", CcsiFragment, 0)

CcsiScreens::CcsiScreens() {
    setChildClass(&CcsiSection::classInfo);
}

void CcsiScreens::Serialize(Archive& ar) {
    CcsiDocInfo* info = docInfoOf(ar);
    if (!info) {
        serializeNode(ar);
        return;
    }
    ScopedIndexMap charStyles(info->indexMaps.charStyles);
    ScopedIndexMap paraStyles(info->indexMaps.paraStyles);
    charStyles.build(info->charStylePool);
    paraStyles.build(info->paraStylePool);
    serializeNode(ar);
}

CcsiSection::CcsiSection() {
    setChildClass(&CcsiParagraph::classInfo);
}

void CcsiSection::Serialize(Archive& ar) {
    serializeNode(ar);
    serializeWord(ar, repeatable);
}

std::size_t CcsiSection::InstanceCount() const {
    auto* paragraph = static_cast<const CcsiParagraph*>(FirstChild());
    if (!paragraph || !paragraph->FirstChild()) return 0;
    // A new fragment's start table holds one entry, so a section whose first paragraph has one
    // fresh fragment counts 1 instance.
    return static_cast<const CcsiFragment*>(paragraph->FirstChild())->starts.size();
}

CcsiParagraph::CcsiParagraph() {
    setChildClass(&CcsiFragment::classInfo);
}

void CcsiParagraph::Serialize(Archive& ar) {
    const auto& map = indexMapOf(ar, &TemplateIndexMaps::paraStyles);
    if (ar.IsLoading())
        style_.reset(dynamic_cast<CcsiParaStyle*>(lookUp(map, ar.readWord())));
    else
        ar.writeWord(numberOf(map, style_.get()));
    // The style number precedes the children in the stream.
    serializeNode(ar);
}

CcsiFragment::CcsiFragment() : CcsiFragment(Plain) {}

CcsiFragment::CcsiFragment(Kind kind) : kind_(kind) {}

void CcsiFragment::Serialize(Archive& ar) {
    CTleaf::Serialize(ar);
    const auto& map = indexMapOf(ar, &TemplateIndexMaps::charStyles);
    if (ar.IsLoading())
        style_.reset(dynamic_cast<CcsiCharStyle*>(lookUp(map, ar.readWord())));
    else
        ar.writeWord(numberOf(map, style_.get()));
}

void CcsiTextFragment::Serialize(Archive& ar) {
    CcsiFragment::Serialize(ar);
    serializeString(ar, text);
}

void CcsiTabFragment::Serialize(Archive& ar) {
    CcsiFragment::Serialize(ar);
    serializeWord(ar, tabCount);
}

void CcsiEntryFragment::Serialize(Archive& ar) {
    CcsiFragment::Serialize(ar);
    serializeWord(ar, questionLink);
}

} // namespace lawcrate
