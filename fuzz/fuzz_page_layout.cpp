// Feeds damaged screen layouts and question texts to the interview's page
// arrangement, as a hostile template would give them. The first byte gives
// the number of the page's fields (up to 15), the next bytes their kinds and
// flags; the rest is the layout, and also a question text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/page_layout.h"
#include "interview/question_text.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "template/template_file.h"

namespace {

struct Note {
    std::unique_ptr<lawcrate::CompoundFile> file;
    std::unique_ptr<lawcrate::Template> t;
    std::unique_ptr<lawcrate::testing::NewDocumentAnswers> answers;
};

Note& note() {
    static Note n = [] {
        Note made;
        const auto& bytes = lawcrate::testing::bundledTemplateBytes("PMNOTE");
        made.file = lawcrate::CompoundFile::fromBytes(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        made.t = lawcrate::LoadTemplate(made.file->root());
        made.answers = std::make_unique<lawcrate::testing::NewDocumentAnswers>(*made.t);
        return made;
    }();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t count = data[0] % 16;
    if (size < 1 + 2 * count) return 0;
    std::vector<std::unique_ptr<lawcrate::CcsiEntryField>> owned;
    std::vector<const lawcrate::CcsiField*> fields;
    for (std::size_t i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<lawcrate::CcsiEntryField>());
        owned.back()->kind = data[1 + 2 * i] % 15;
        owned.back()->flags = static_cast<std::uint16_t>(data[2 + 2 * i] << 4);
        fields.push_back(owned.back().get());
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1 + 2 * count,
                           size - 1 - 2 * count);
    Note& n = note();
    const lawcrate::ScreenLayout layout =
        lawcrate::ParseScreenLayout(text, *n.t, n.answers->answers);
    const lawcrate::PageArrangement a = lawcrate::ArrangePage(layout, fields);
    // Every cell names a field of the page, placed once, with a control it has.
    std::vector<int> placed(fields.size(), 0);
    for (const lawcrate::PageRow& row : a.rows)
        for (const lawcrate::PageCell& cell : row.cells) {
            std::vector<std::size_t> shown = cell.items;
            if (cell.kind == lawcrate::PageCell::Kind::Control) shown.push_back(cell.control);
            if (cell.items.size() != cell.itemTexts.size()) std::abort();
            for (std::size_t k : shown) {
                if (k >= fields.size() || a.controlTypes[k] == lawcrate::EntryControlType::None)
                    std::abort();
                ++placed[k];
            }
        }
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (placed[k] != (a.controlTypes[k] == lawcrate::EntryControlType::None ? 0 : 1))
            std::abort();
    const lawcrate::ShownText shown = lawcrate::ResolveQuestionText(text, *n.t, n.answers->answers);
    for (const lawcrate::DictionaryLink& link : shown.links)
        if (link.start + link.length > shown.text.size()) std::abort();
    return 0;
}
