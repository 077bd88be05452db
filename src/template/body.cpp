#include "template/body.h"

#include "template/doc_info.h"

namespace lawcrate {

LAWCRATE_DEFINE_PERSISTENT(CcsiScreens, CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiSection, CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiParagraph, CTnode, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiFragment, CTleaf, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiTextFragment, CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiTabFragment, CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiEntryFragment, CcsiFragment, 0)
LAWCRATE_DEFINE_PERSISTENT(CcsiOleFragment, CcsiFragment, 0)

namespace {
// Reads a style number and swaps the object's current style for the pooled
// one it names (or none).
template <class Style>
Style* loadStyleReference(Archive& ar, const std::unique_ptr<IndexMap>& map, Style* current) {
    std::uint16_t number = ar.readWord();
    auto* pooled = dynamic_cast<Style*>(lookUp(map, number));
    if (pooled) pooled->AddRef();
    if (current) current->Release();
    return pooled;
}
} // namespace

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
    return static_cast<const CcsiFragment*>(paragraph->FirstChild())->starts.size();
}

CcsiParagraph::CcsiParagraph() : style_(new CcsiParaStyle) {
    setChildClass(&CcsiFragment::classInfo);
}

CcsiParagraph::~CcsiParagraph() {
    if (style_) style_->Release();
}

void CcsiParagraph::SetStyle(CcsiParaStyle* style) {
    if (style) style->AddRef();
    if (style_) style_->Release();
    style_ = style;
}

void CcsiParagraph::Serialize(Archive& ar) {
    TemplateIndexMaps* maps = indexMapsOf(ar);
    static const std::unique_ptr<IndexMap> none;
    const auto& map = maps ? maps->paraStyles : none;
    if (ar.IsLoading())
        style_ = loadStyleReference(ar, map, style_);
    else
        ar.writeWord(numberOf(map, style_));
    serializeNode(ar);
}

CcsiFragment::CcsiFragment() : CcsiFragment(Plain) {}

CcsiFragment::CcsiFragment(Kind kind) : kind_(kind), style_(new CcsiCharStyle) {}

CcsiFragment::~CcsiFragment() {
    if (style_) style_->Release();
}

void CcsiFragment::SetStyle(CcsiCharStyle* style) {
    if (style) style->AddRef();
    if (style_) style_->Release();
    style_ = style;
}

void CcsiFragment::Serialize(Archive& ar) {
    CTleaf::Serialize(ar);
    TemplateIndexMaps* maps = indexMapsOf(ar);
    static const std::unique_ptr<IndexMap> none;
    const auto& map = maps ? maps->charStyles : none;
    if (ar.IsLoading())
        style_ = loadStyleReference(ar, map, style_);
    else
        ar.writeWord(numberOf(map, style_));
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
