/*
 * Maps a preview position to a link by asking the document text for the fragment there and
 * classifying it. A position with no fragment, or a fragment matching neither case, gives a link
 * of kind None.
 */
#include "app/preview_links.h"

#include "document/document_text.h"
#include "template/body.h"
#include "template/styles.h"

namespace lawcrate {

PreviewLink PreviewLinkAt(const DocumentText& text, std::int64_t position) {
    PreviewLink link;
    const auto hit = text.FragmentAt(position);
    if (!hit) return link;
    const CcsiFragment& f = *hit->fragment;
    // Dictionary terms are checked before questions and only at instance 0. A styled term in a
    // later copy of a repeated section therefore falls through to the question check.
    if (hit->instance == 0 && f.GetStyle() && f.GetStyle()->dictionaryLinkId != 0) {
        link.kind = PreviewLink::Kind::DictionaryTerm;
        link.dictionaryEntry = f.GetStyle()->dictionaryLinkId;
    } else if (const auto* entry = dynamic_cast<const CcsiEntryFragment*>(&f);
               entry && entry->questionLink && entry->shownField) {
        link.kind = PreviewLink::Kind::Question;
        link.field = entry->shownField;
        link.instance = static_cast<std::uint16_t>(hit->instance);
    }
    return link;
}

} // namespace lawcrate
