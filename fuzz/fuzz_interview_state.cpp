// Feeds damaged interview streams to a small template: the first byte says
// how much of the rest is the "Interview State Stream"; the remainder is the
// "Persistent Interview" stream. Refusals must come as InterviewStateError
// and leave the rule base as it was; whatever loads must save and load again
// to the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "interview/interview_persistence.h"
#include "support/logic_image_builder.h"
#include "support/template_builder.h"
#include "template/rule_base.h"
#include "template/template_file.h"

namespace {

using namespace lawcrate;

// Builds five fields, then gives each a nodeIndex from 0 in the order NextInTree visits them, so
// ZERO takes 0 and the repeating KNAM, a child of KIDS, comes after its group.
std::unique_ptr<Template> makeTemplate() {
    testing::TemplateBuilder b;
    b.addEntryField(nullptr, "ZERO", FieldKind::Text);
    b.addEntryField(nullptr, "NAME", FieldKind::Text);
    b.addEntryField(nullptr, "CITY", FieldKind::Text);
    CcsiControlField* kids = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
    b.addEntryField(kids, "KNAM", FieldKind::Text)->repeating = 1;
    std::uint16_t node = 0;
    for (CTleaf* n = b.info().fields.FirstChild(); n; n = NextInTree(&b.info().fields, n))
        static_cast<CcsiField*>(n)->nodeIndex = node++;

    // Five image nodes, as many as the fields above; two rules chain nodes 1, 2 and 3 and three
    // screens point at nodes 1, 2 and 4, each with an empty program.
    testing::LogicImageBuilder image;
    for (int i = 0; i < 5; ++i)
        image.addNode();
    image.addRule({1}, {2}, testing::Program().end());
    image.addRule({2}, {3}, testing::Program().end());
    image.addScreen({}, {1}, testing::Program().end());
    image.addScreen({}, {2}, testing::Program().end());
    image.addScreen({}, {4}, testing::Program().end());
    image.build(b.info().ruleBase);

    // Storing and loading again gives the template in the form a file reader produces, not the
    // builder's own.
    auto file = CompoundFile::createInMemory();
    StoreTemplate(b.info(), file->root());
    return LoadTemplate(file->root());
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The screen, history and image are copied first so that a refused load can be checked to have
// changed none of them.
void loadState(RuleBase& rb, CompoundStorage& storage) {
    const std::uint32_t screen = rb.currentScreen;
    const auto history = rb.screenHistory;
    const auto image = rb.image();
    try {
        LoadInterviewState(rb, storage);
    } catch (const InterviewStateError&) {
        check(rb.currentScreen == screen && rb.screenHistory == history && rb.image() == image);
        return;
    }
    // The bytes of the first save are the reference, not the fuzzed input, since different inputs
    // can load to one state; a second load and save must then reproduce them exactly.
    SaveInterviewState(rb, storage);
    const Bytes saved = storage.openStream(kInterviewStateStream)->data();
    LoadInterviewState(rb, storage);
    SaveInterviewState(rb, storage);
    check(storage.openStream(kInterviewStateStream)->data() == saved);
}

void loadInterview(const Template& t, CompoundStorage& storage) {
    PersistentInterview in;
    try {
        in = LoadPersistentInterview(storage, t);
    } catch (const InterviewStateError&) {
        return;
    }
    // pagePosition may equal the page count, one past the last page; a page's firstField is null
    // exactly when its number is kNoField, else the field found by that number.
    check(in.pagePosition <= in.pages.size());
    for (const CIVQData& page : in.pages)
        check(page.firstFieldNumber == CIVQData::kNoField
                  ? page.firstField == nullptr
                  : page.firstField == t.FindFieldByNumber(page.firstFieldNumber));
    SavePersistentInterview(in, storage);
    const Bytes saved = storage.openStream(kPersistentInterviewStream)->data();
    SavePersistentInterview(LoadPersistentInterview(storage, t), storage);
    check(storage.openStream(kPersistentInterviewStream)->data() == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The template is built once for all inputs; the rule base is reset from a copy taken at that
    // time, since each load may change it.
    static std::unique_ptr<Template> tmpl = makeTemplate();
    static const RuleBase pristine = tmpl->info().ruleBase;
    RuleBase& rb = tmpl->info().ruleBase;
    rb = pristine;

    // The first byte caps the state stream at 255 bytes, cut to what remains: with size 10 and
    // data[0] 200 it takes 9 bytes and the persistent stream is empty.
    std::size_t stateSize = std::min<std::size_t>(data[0], size - 1);
    auto file = CompoundFile::createInMemory();
    file->root().createStream(kInterviewStateStream).replace(Bytes(data + 1, data + 1 + stateSize));
    file->root()
        .createStream(kPersistentInterviewStream)
        .replace(Bytes(data + 1 + stateSize, data + size));
    loadState(rb, file->root());
    loadInterview(*tmpl, file->root());
    return 0;
}
