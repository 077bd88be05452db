#pragma once
// What lies under the pointer in the preview: a legal term that opens its
// definition, an answer that leads back to its question, or plain text.

#include <cstdint>

namespace lawcrate {

class CcsiEntryField;
class DocumentText;

struct PreviewLink {
    enum class Kind { None, DictionaryTerm, Question };
    Kind kind = Kind::None;
    std::uint32_t dictionaryEntry = 0;     // DictionaryTerm: the entry's number
    const CcsiEntryField* field = nullptr; // Question: the field and its instance
    std::uint16_t instance = 0;
};

// The link at a position of the control. Terms are links only in the first
// instance of a repeated section, as the preview colours them.
PreviewLink PreviewLinkAt(const DocumentText& text, std::int64_t position);

} // namespace lawcrate
