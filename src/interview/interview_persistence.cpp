#include "interview/interview_persistence.h"

#include "store/archive.h"
#include "template/rule_base.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// Smallest stored sizes of the repeated items, for checking counts against
// the bytes that follow before anything is allocated for them.
constexpr std::size_t kMapEntryBytes = 2 + 4;        // field number, page index
constexpr std::size_t kMinChoiceBytes = 1 + 4;       // empty text, field
constexpr std::size_t kMinPageBytes = 7 * 2 + 1 + 2; // seven words, empty name, no fields
constexpr PageStatus kLastPageStatus = PageStatus::PassEnd;
constexpr std::uint32_t kLastNodeState = static_cast<std::uint32_t>(NodeState::Computed);

// Nothing in these streams is an object reference.
const ClassRegistry& noClasses() {
    static const ClassRegistry none;
    return none;
}

std::string reasonText(InterviewStateError::Reason reason) {
    switch (reason) {
    case InterviewStateError::Reason::Missing:
        return kNoSavedInterviewText;
    case InterviewStateError::Reason::TooLarge:
        return "The interview is too large to save";
    case InterviewStateError::Reason::Corrupted:
        break;
    }
    return kCorruptedInterviewText;
}

[[noreturn]] void corrupted() {
    throw InterviewStateError(InterviewStateError::Reason::Corrupted);
}

void require(bool sound) {
    if (!sound) corrupted();
}

// A stored count of items taking at least itemBytes each.
std::uint16_t readWordCount(Archive& ar, std::size_t itemBytes) {
    std::uint16_t n = ar.readWord();
    require(std::size_t(n) * itemBytes <= ar.remaining());
    return n;
}

std::uint16_t storedWord(std::size_t value) {
    if (value > 0xFFFF) throw InterviewStateError(InterviewStateError::Reason::TooLarge);
    return static_cast<std::uint16_t>(value);
}

// Reads a stream with read, turning every archive failure into a corrupted
// interview: the caller only needs to know that the stream cannot be used.
template <class Read> auto readStream(const CompoundStorage& storage, const char* name, Read read) {
    const CompoundStream* stream = storage.openStream(name);
    if (!stream) throw InterviewStateError(InterviewStateError::Reason::Missing);
    try {
        Archive ar(stream->data(), noClasses());
        return read(ar);
    } catch (const ArchiveError&) {
        corrupted();
    }
}

bool namesField(const Template& t, std::uint16_t number) {
    return t.FindFieldByNumber(number) != nullptr;
}

void checkPage(const CIVQData& page, const Template& t) {
    const RuleBase& rb = t.info().ruleBase;
    require(rb.isScreen(page.screen));
    require(page.status <= kLastPageStatus);
    require(page.firstFieldNumber == CIVQData::kNoField || namesField(t, page.firstFieldNumber));
    for (std::uint16_t f : page.fields)
        require(namesField(t, f));
}

} // namespace

InterviewStateError::InterviewStateError(Reason reason)
    : std::runtime_error(reasonText(reason)), reason_(reason) {}

void SaveInterviewState(const RuleBase& rb, CompoundStorage& storage) {
    Archive ar(noClasses());
    ar.writeWord(storedWord(rb.currentScreen));
    for (std::uint16_t n = 0; n < rb.nodeCount(); ++n)
        ar.writeWord(static_cast<std::uint16_t>(rb.nodeState(n)));
    ar.writeCount(static_cast<std::uint32_t>(rb.screenHistory.size()));
    for (std::uint16_t screen : rb.screenHistory)
        ar.writeWord(screen);
    storage.createStream(kInterviewStateStream).replace(ar.bytes());
}

void LoadInterviewState(RuleBase& rb, const CompoundStorage& storage) {
    struct State {
        std::uint16_t currentScreen;
        std::vector<std::uint16_t> nodeStates;
        std::vector<std::uint16_t> history;
    };
    // Everything is read and checked before the rule base changes, so that a
    // refused stream leaves the interview as the template starts it.
    State s = readStream(storage, kInterviewStateStream, [&](Archive& ar) {
        State s;
        s.currentScreen = ar.readWord();
        // A document saved before its first page stands at the rule count;
        // one saved after the last screen was passed stands just past the end.
        require(s.currentScreen >= rb.ruleCount() && s.currentScreen <= rb.entryCount());
        require(std::size_t(rb.nodeCount()) * 2 <= ar.remaining());
        s.nodeStates.resize(rb.nodeCount());
        for (std::uint16_t& state : s.nodeStates) {
            state = ar.readWord();
            require(state <= kLastNodeState);
        }
        s.history.resize(ar.readCount(2));
        for (std::uint16_t& screen : s.history) {
            screen = ar.readWord();
            require(rb.isScreen(screen));
        }
        return s;
    });
    rb.currentScreen = s.currentScreen;
    for (std::uint16_t n = 0; n < rb.nodeCount(); ++n)
        rb.setNodeState(n, static_cast<NodeState>(s.nodeStates[n]));
    rb.screenHistory = std::move(s.history);
}

void SavePersistentInterview(const PersistentInterview& saved, CompoundStorage& storage) {
    Archive ar(noClasses());
    ar.writeString(saved.currentTemplateName);
    ar.writeWord(static_cast<std::uint16_t>(saved.informationPage));
    ar.writeWord(static_cast<std::uint16_t>(saved.addInstance));
    ar.writeWord(static_cast<std::uint16_t>(saved.interviewFinished));
    ar.writeDword(saved.dialogFlags);
    ar.writeWord(static_cast<std::uint16_t>(saved.flowState));
    ar.writeWord(static_cast<std::uint16_t>(saved.previousFlowState));
    ar.writeWord(storedWord(saved.pagePosition));
    ar.writeWord(saved.seriesStartScreen);
    ar.writeWord(storedWord(saved.instanceMaps.size()));
    for (const auto& map : saved.instanceMaps) {
        ar.writeWord(storedWord(map.size()));
        for (const auto& [field, pageIndex] : map) {
            ar.writeWord(field);
            ar.writeDword(pageIndex);
        }
    }
    ar.writeWord(storedWord(saved.emptyControls.size()));
    for (std::uint32_t key : saved.emptyControls)
        ar.writeDword(key);
    ar.writeWord(storedWord(saved.templateChoices.size()));
    for (const auto& [text, field] : saved.templateChoices) {
        ar.writeString(text);
        ar.writeDword(field);
    }
    // Serialize is not const: the same routine loads and stores.
    const_cast<CIVQDecisions&>(saved.flags).Serialize(ar);
    ar.writeWord(storedWord(saved.pages.size()));
    for (const CIVQData& page : saved.pages)
        const_cast<CIVQData&>(page).Serialize(ar);
    const_cast<InterviewBookmarks&>(saved.bookmarks).Serialize(ar);
    storage.createStream(kPersistentInterviewStream).replace(ar.bytes());
}

PersistentInterview LoadPersistentInterview(const CompoundStorage& storage, const Template& t) {
    const RuleBase& rb = t.info().ruleBase;
    return readStream(storage, kPersistentInterviewStream, [&](Archive& ar) {
        PersistentInterview in;
        in.currentTemplateName = ar.readString();
        in.informationPage = ar.readWord();
        in.addInstance = ar.readWord();
        in.interviewFinished = ar.readWord();
        in.dialogFlags = ar.readDword();
        in.flowState = ar.readWord();
        in.previousFlowState = ar.readWord();
        require(in.flowState <= kLastFlowState && in.previousFlowState <= kLastFlowState);
        in.pagePosition = ar.readWord();
        // 0 until the interview first begins a repeat series.
        in.seriesStartScreen = ar.readWord();
        require(in.seriesStartScreen == 0 || rb.isScreen(in.seriesStartScreen));

        // Page indexes are checked once the page count is known.
        in.instanceMaps.resize(readWordCount(ar, 2));
        for (auto& map : in.instanceMaps) {
            std::uint16_t k = readWordCount(ar, kMapEntryBytes);
            for (std::uint16_t i = 0; i < k; ++i) {
                std::uint16_t field = ar.readWord();
                std::uint32_t pageIndex = ar.readDword();
                require(namesField(t, field));
                require(map.emplace(field, pageIndex).second);
            }
        }
        // The keys named live controls of the dialog that saved them; they
        // are kept only until the page is shown again.
        in.emptyControls.resize(readWordCount(ar, 4));
        for (std::uint32_t& key : in.emptyControls)
            key = ar.readDword();
        in.templateChoices.resize(readWordCount(ar, kMinChoiceBytes));
        for (auto& [text, field] : in.templateChoices) {
            text = ar.readString();
            field = ar.readDword();
        }
        in.flags.Serialize(ar);

        in.pages.resize(readWordCount(ar, kMinPageBytes));
        for (CIVQData& page : in.pages) {
            page.Serialize(ar);
            checkPage(page, t);
            page.RestoreFirstField(t);
        }
        require(in.pagePosition <= in.pages.size());
        for (const auto& map : in.instanceMaps)
            for (const auto& entry : map)
                require(entry.second < in.pages.size());

        // A bookmark's page position and screen are only compared and looked
        // up in the page list, which checks them there: restarting keeps the
        // first page's bookmark while the page list is built anew.
        in.bookmarks.Serialize(ar);
        return in;
    });
}

} // namespace lawcrate
