/*
 * Keeps the rich-text control's text in step with the answers without recomposing all of it. The
 * constructor indexes every body fragment as a place, groups places into paragraph and section
 * ranges, and hooks the answers' change and delete callbacks. ComposeFull writes the whole
 * composition once. After that, UpdateField, addInstance and DeleteInstance rewrite only the
 * affected fragment instances through renderFragment, renderParagraph, renderSection and
 * removeRange. A length change is not written into the later starts at once: shiftAfter records it
 * as a shift owed, per slot inside the section and per later section, and startOf adds those
 * shifts on reading. settleSection and SyncPositionTables fold the owed shifts into the fragments'
 * start tables, which must happen before instances are inserted or erased.
 */
#include "document/document_text.h"

#include <cmath>

#include <algorithm>

#include "answers/document_answers.h"
#include "document/composition.h"
#include "template/template_file.h"

namespace lawcrate {

// One body fragment and where it sits. places_ holds these in body order, so a place number is
// also the fragment's order in the text.
struct DocumentText::Place {
    CcsiFragment* fragment;
    CcsiSection* section;
    std::size_t paragraph; // index into paragraphs_
    // True only for the paragraph's last child, whose rendered text carries the paragraph break.
    bool lastInParagraph;
    std::size_t sectionNumber = 0; // index into sections_
};

namespace {

// A missing style gives the default-constructed spec, which ComposeFull treats as the plain format
// the text is inserted in.
CharFormatSpec formatOf(const CcsiCharStyle* s) {
    CharFormatSpec f;
    if (!s) return f;
    f.face = s->font.faceName;
    // A height of zero or less falls back to 120 tenths, that is 12 points. Weights above 400
    // count as bold.
    f.tenthsOfPoint = s->font.height > 0 ? s->font.height : 120;
    f.bold = s->font.weight > 400;
    f.italic = s->font.italic != 0;
    f.underline = s->font.underline != 0;
    f.strikeOut = s->font.strikeOut != 0;
    return f;
}

ParagraphFormatSpec formatOf(const CcsiParaStyle* s) {
    ParagraphFormatSpec p;
    if (!s) return p;
    // Only the stored alignments 1 and 2 carry over; every other value becomes 0.
    p.alignment = s->alignment == 1 ? 1 : s->alignment == 2 ? 2 : 0;
    // The same indents as the composition's RTF paragraph header; a mode
    // it does not know gives none.
    const int a = s->leftIndent.twips(), c = s->indentAmount.twips();
    if (s->indentMode == 0) {
        p.leftTwips = a;
    } else if (s->indentMode == 1) { // the first line at a + c, the others at c
        p.leftTwips = c;
        p.firstLineTwips = a;
    } else if (s->indentMode <= 4) { // hanging: the first line c to the left of a
        p.leftTwips = a;
        p.firstLineTwips = -c;
    }
    // Right indents are set for the same modes, 0 to 4, that get left indents.
    if (s->indentMode <= 4) p.rightTwips = s->rightIndent.twips();
    for (const auto& tab : s->tabList.tabs)
        p.tabTwips.push_back(tab->position.twips());
    // At most 32 tab stops are kept, in the style's order; any later stops are dropped.
    if (p.tabTwips.size() > 32) p.tabTwips.resize(32);
    p.pageBreakBefore = s->pageBreakBefore != 0;
    p.keepWithNext = s->keepWithNext != 0;
    p.restartPageNumbers = s->restartPageNumbers != 0;
    p.letterhead = s->letterhead != 0;
    return p;
}

// Fragments whose style collapses when empty are rendered in runs that are shown or removed
// together (see renderParagraph).
bool collapses(const CcsiFragment& f) {
    return f.GetStyle() && f.GetStyle()->collapseWhenEmpty;
}

} // namespace

DocumentText::DocumentText(Template& t, DocumentAnswers& answers, CompositionSettings settings)
    : t_(t), answers_(answers), settings_(settings) {
    // Only sections directly under the body, and paragraphs directly under those sections, are
    // walked. Fragments anywhere else get no place, and StartOf falls back to their stored starts.
    for (CTleaf* s = t_.info().body.FirstChild(); s; s = s->next()) {
        auto* section = dynamic_cast<CcsiSection*>(s);
        if (!section) continue;
        for (CTleaf* p = section->FirstChild(); p; p = p->next()) {
            auto* paragraph = dynamic_cast<CcsiParagraph*>(p);
            if (!paragraph) continue;
            const std::size_t first = places_.size();
            for (CTleaf* f = paragraph->FirstChild(); f; f = f->next())
                if (auto* fragment = dynamic_cast<CcsiFragment*>(f))
                    places_.push_back(
                        {fragment, section, paragraphs_.size(), f == paragraph->LastChild()});
            // The paragraph's range is [first, places_.size()) once its fragments are in, so a
            // paragraph without fragments gets an empty range.
            paragraphs_.emplace_back(first, places_.size());
        }
    }
    // Groups consecutive places of one section into a Section. A section without fragments gets no
    // entry and no sectionPlace_ key, so renderSection ignores it.
    for (std::size_t i = 0; i < places_.size();) {
        std::size_t end = i;
        while (end < places_.size() && places_[end].section == places_[i].section)
            ++end;
        for (std::size_t q = i; q < end; ++q) {
            places_[q].sectionNumber = sections_.size();
            placeIndex_.emplace(places_[q].fragment, q);
        }
        sectionPlace_.emplace(places_[i].section, i);
        sections_.push_back({i, end, {}});
        i = end;
    }
    // Starts with nothing owed, and sizes each slot table for the present instance counts.
    PositionTablesReplaced();
    // Both callbacks capture this; the destructor clears them so that the answers no longer hold a
    // call into this object.
    answers_.onAnswerChanged = [this](const CcsiField& f, std::uint16_t k) { UpdateField(f, k); };
    answers_.onInstanceDeleted = [this](const CcsiField& g, std::uint16_t k) {
        DeleteInstance(g, k);
    };
}

DocumentText::~DocumentText() {
    answers_.onAnswerChanged = nullptr;
    answers_.onInstanceDeleted = nullptr;
}

// Returns places_.size() for a fragment outside the body walk, and every caller checks for that as
// meaning no place.
std::size_t DocumentText::placeOf(const CcsiFragment* f) const {
    const auto it = placeIndex_.find(f);
    return it == placeIndex_.end() ? places_.size() : it->second;
}

// The end is the start with its owed shifts plus the stored length. Lengths are never owed
// anything, because they are updated at once.
std::int64_t DocumentText::endOf(std::size_t place, std::size_t k) const {
    return startOf(place, k) + places_[place].fragment->lengths[k];
}

// ---- the starts and the shifts they are owed -----------------------------

std::size_t DocumentText::instancesOf(const Section& section) const {
    // The instance count is read from the section's first place. addInstance inserts into every
    // place, and DeleteInstance erases from every place that has more than one entry.
    return places_[section.first].fragment->starts.size();
}

// Slots run instance by instance in text order. Example: with 3 places in the section, the place
// at offset 1 in instance 2 is slot 2*3+1 = 7.
std::size_t DocumentText::slotOf(std::size_t place, std::size_t k) const {
    const Section& section = sections_[places_[place].sectionNumber];
    return k * (section.end - section.first) + (place - section.first);
}

// The stored start, plus what every start of the section is owed, plus the slot's own shift.
std::int64_t DocumentText::startOf(std::size_t place, std::size_t k) const {
    const Place& p = places_[place];
    const Section& section = sections_[p.sectionNumber];
    std::int64_t start = p.fragment->starts[k] + sectionsOwed_.owedAt(p.sectionNumber);
    // A section whose instances changed since has nothing owed within it.
    if (section.owed.size() == (section.end - section.first) * instancesOf(section))
        start += section.owed.owedAt(slotOf(place, k));
    return start;
}

// Scans every place and instance in turn and returns the first hit.
std::optional<DocumentText::FragmentHit> DocumentText::FragmentAt(std::int64_t p) const {
    // Left-out fragments and hidden runs have no length, so the one fragment
    // instance that holds p is the one that shows there.
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const CcsiFragment& f = *places_[i].fragment;
        for (std::size_t k = 0; k < f.lengths.size(); ++k) {
            if (f.lengths[k] <= 0) continue;
            const std::int64_t start = startOf(i, k);
            if (start <= p && p < start + f.lengths[k]) return FragmentHit{&f, k};
        }
    }
    return std::nullopt;
}

// An instance past the table gives 0. A fragment with no place gives its stored start unshifted,
// since only places are owed shifts.
std::int64_t DocumentText::StartOf(const CcsiFragment& f, std::size_t k) const {
    const std::size_t place = placeOf(&f);
    if (k >= f.starts.size()) return 0;
    if (place >= places_.size()) return f.starts[k];
    return startOf(place, k);
}

// Stores the start minus what the slot is owed now, so that startOf returns the start exactly.
// Example: with 5 owed, a start of 100 is stored as 95.
void DocumentText::setStart(std::size_t place, std::size_t k, std::int64_t start) {
    std::int32_t& stored = places_[place].fragment->starts[k];
    stored = static_cast<std::int32_t>(start - (startOf(place, k) - stored));
}

// Adds the section's slot shifts to its start tables and zeroes them, sized for the current places
// times instances. A table of any other size is dropped without being applied, just as startOf
// already ignored it.
void DocumentText::settleSection(std::size_t number) {
    Section& section = sections_[number];
    const std::size_t places = section.end - section.first, instances = instancesOf(section);
    if (section.owed.any() && section.owed.size() == places * instances)
        for (std::size_t q = section.first; q < section.end; ++q)
            for (std::size_t k = 0; k < instances; ++k)
                places_[q].fragment->starts[k] +=
                    static_cast<std::int32_t>(section.owed.owedAt(slotOf(q, k)));
    section.owed.reset(places * instances);
}

// Works section by section: first the slot shifts, then the section's common shift added to every
// instance start of each of its places. A zero common shift skips the loop.
void DocumentText::SyncPositionTables() {
    for (std::size_t number = 0; number < sections_.size(); ++number) {
        settleSection(number);
        const auto owed = static_cast<std::int32_t>(sectionsOwed_.owedAt(number));
        if (owed == 0) continue;
        for (std::size_t q = sections_[number].first; q < sections_[number].end; ++q)
            for (auto& start : places_[q].fragment->starts)
                start += owed;
    }
    sectionsOwed_.reset(sections_.size());
}

// Zeroes every owed shift without applying it, and sizes each section's slot table for its present
// instance count.
void DocumentText::PositionTablesReplaced() {
    for (Section& section : sections_)
        section.owed.reset((section.end - section.first) * instancesOf(section));
    sectionsOwed_.reset(sections_.size());
}

void DocumentText::ComposeFull() {
    SizeRepeatInstances(t_, answers_);
    const ComposedDocument composed = ComposeDocument(t_, answers_, settings_);
    // The control is emptied and refilled under one HiddenRedraw. The owed shifts are cleared
    // after the insert, because the tables now describe the composed text.
    control_.clear();
    {
        HiddenRedraw hidden(control_);
        control_.replace(0, 0, composed.text, CharFormatSpec{});
        PositionTablesReplaced();
        // The text went in in the plain format; only other formats need setting.
        for (std::size_t i = 0; i < places_.size(); ++i)
            for (std::size_t k = 0; k < places_[i].fragment->starts.size(); ++k)
                if (charFormat(i, k) != CharFormatSpec{}) formatFragment(i, k);
        // Paragraph formats are set per instance, with instances counted from the paragraph's
        // first place. Paragraphs without fragments are skipped.
        for (std::size_t p = 0; p < paragraphs_.size(); ++p)
            if (paragraphs_[p].first < paragraphs_[p].second)
                for (std::size_t k = 0; k < places_[paragraphs_[p].first].fragment->starts.size();
                     ++k)
                    formatParagraph(p, k);
    }
    // A fresh composition counts as unmodified.
    control_.setModified(false);
}

// The green of legal terms in the preview (red in the lowest byte).
constexpr std::uint32_t kDictionaryTermColour = 0x00B900;

// Outside the preview this is only the style's format. In the preview, entry fragments linked to a
// question take the highlight colour at every instance, while dictionary-linked styles are
// underlined in green only at instance 0.
CharFormatSpec DocumentText::charFormat(std::size_t place, std::size_t k) const {
    const CcsiFragment& f = *places_[place].fragment;
    CharFormatSpec format = formatOf(f.GetStyle());
    if (!preview_) return format;
    if (const auto* entry = dynamic_cast<const CcsiEntryFragment*>(&f);
        entry && entry->questionLink) {
        format.colour = settings_.highlightColour;
    } else if (k == 0 && f.GetStyle() && f.GetStyle()->dictionaryLinkId != 0) {
        format.underline = true;
        format.colour = kDictionaryTermColour;
    }
    return format;
}

// Whether the preview gives the fragment a colour of its own (charFormat).
bool DocumentText::colouredInPreview(std::size_t place) const {
    // The same tests as charFormat but without the instance, so every instance of such a fragment
    // gets reformatted.
    const CcsiFragment& f = *places_[place].fragment;
    if (const auto* entry = dynamic_cast<const CcsiEntryFragment*>(&f);
        entry && entry->questionLink)
        return true;
    return f.GetStyle() && f.GetStyle()->dictionaryLinkId != 0;
}

void DocumentText::formatFragment(std::size_t place, std::size_t k) {
    const CcsiFragment& f = *places_[place].fragment;
    // Zero-length instances, whether left out or removed, have no characters to format.
    if (f.lengths[k] > 0)
        control_.setCharFormat(startOf(place, k), endOf(place, k), charFormat(place, k));
}

void DocumentText::RecolourForPreview(bool preview) {
    {
        HiddenRedraw hidden(control_);
        // preview_ is set before the loop because charFormat reads it. Only fragments that
        // colouredInPreview picks out are touched.
        preview_ = preview;
        for (std::size_t i = 0; i < places_.size(); ++i)
            if (colouredInPreview(i))
                for (std::size_t k = 0; k < places_[i].fragment->starts.size(); ++k)
                    formatFragment(i, k);
    }
    control_.setModified(true); // also when nothing was coloured
}

// The copy holds the same text, so the control's positions from startOf apply to it. In the
// preview, coloured fragments are reset to their style's format, which drops the preview underline
// as well.
std::unique_ptr<RichTextDocument> DocumentText::UncolouredCopy() const {
    std::unique_ptr<RichTextDocument> copy = control_.copy();
    if (!preview_) return copy;
    HiddenRedraw hidden(*copy);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (!colouredInPreview(i)) continue;
        const CcsiFragment& f = *places_[i].fragment;
        for (std::size_t k = 0; k < f.starts.size(); ++k)
            if (f.lengths[k] > 0)
                copy->setCharFormat(startOf(i, k), endOf(i, k), formatOf(f.GetStyle()));
    }
    return copy;
}

void DocumentText::RefreshForPreferences(const CompositionSettings& settings) {
    // Both differences are taken before settings_ is overwritten.
    const bool zeroChanged = settings.zeroAsUnderline != settings_.zeroAsUnderline;
    const bool colourChanged = settings.highlightColour != settings_.highlightColour;
    settings_ = settings;
    HiddenRedraw hidden(control_);
    if (zeroChanged) {
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const auto* entry = dynamic_cast<const CcsiEntryFragment*>(places_[i].fragment);
            if (!entry || !entry->shownField || entry->shownField->fieldKind() != FieldKind::Number)
                continue;
            for (std::size_t k = 0; k < entry->starts.size(); ++k) {
                const auto value =
                    answers_.GetAnswer(entry->shownField->token(), static_cast<std::uint16_t>(k));
                // Only numbers with no answer, or with an absolute value of at most 1e-8, look
                // different under zeroAsUnderline, so only those are rendered again.
                if (value && std::fabs(value->asNumber()) > 1e-8) continue;
                // A fragment of a run that collapses when empty shows only
                // while its run does.
                if (collapses(*entry))
                    renderParagraph(places_[i].paragraph, k);
                else
                    renderFragment(i, k);
            }
        }
    }
    // Recolouring matters only while the preview colours are on.
    if (colourChanged && preview_) RecolourForPreview(true);
}

// The range runs from instance k's start of the paragraph's first place to the end of its last
// place, so it includes the paragraph break. Nothing is set when every fragment is empty at k. The
// style comes from the first fragment's parent paragraph.
void DocumentText::formatParagraph(std::size_t paragraph, std::size_t k) {
    const auto [first, end] = paragraphs_[paragraph];
    if (first == end || k >= places_[first].fragment->starts.size()) return;
    const std::int64_t from = startOf(first, k);
    const std::int64_t to = endOf(end - 1, k);
    if (to > from) {
        const auto* p = static_cast<const CcsiParagraph*>(places_[first].fragment->parent());
        control_.setParagraphFormat(from, to, formatOf(p->GetStyle()));
    }
}

// Owes delta to the start of every (fragment, instance) after (place, k) in
// document order: the rest of instance k of the section, its later
// instances, then every later section.
void DocumentText::shiftAfter(std::size_t place, std::size_t k, std::int64_t delta) {
    if (delta == 0) return;
    const std::size_t number = places_[place].sectionNumber;
    Section& section = sections_[number];
    const std::size_t slots = (section.end - section.first) * instancesOf(section);
    // A slot table sized for an older instance count is discarded and resized before the new shift
    // is recorded.
    if (section.owed.size() != slots) section.owed.reset(slots);
    // Example: a delta of +5 at slot 7 of section 2 is owed to slots 8 onward, and to every start
    // of sections 3 onward.
    section.owed.addFrom(slotOf(place, k) + 1, delta);
    sectionsOwed_.addFrom(number + 1, delta);
}

bool DocumentText::renderFragment(std::size_t place, std::size_t k) {
    CcsiFragment& f = *places_[place].fragment;
    // Returns false and writes nothing for an instance outside the table, or for a fragment left
    // out at k. The text already there stays.
    if (k >= f.starts.size() || FragmentLeftOut(f, k, answers_)) return false;
    std::string text = FragmentText(f, k, answers_, settings_);
    // The last fragment carries the paragraph's "\r\n", so the break counts in its length.
    if (places_[place].lastInParagraph) text += "\r\n";
    control_.replace(startOf(place, k), endOf(place, k), text, charFormat(place, k));
    // Example: 4 characters replaced by 9 give a delta of 5, which is owed to every later start.
    const std::int64_t delta = static_cast<std::int64_t>(text.size()) - f.lengths[k];
    f.lengths[k] = static_cast<std::int32_t>(text.size());
    shiftAfter(place, k, delta);
    return true;
}

// Consecutive collapsing fragments form one run, and CollapseRunShown decides for the whole run at
// instance k. If it is shown, each fragment is rendered; if not, the run's text is removed from
// its first fragment to its last. The paragraph format is applied again afterwards, since the
// replacements may have changed the range.
void DocumentText::renderParagraph(std::size_t paragraph, std::size_t k) {
    const auto [first, end] = paragraphs_[paragraph];
    for (std::size_t i = first; i < end;) {
        if (!collapses(*places_[i].fragment)) {
            renderFragment(i++, k);
            continue;
        }
        std::size_t j = i;
        std::vector<CcsiFragment*> run;
        while (j < end && collapses(*places_[j].fragment))
            run.push_back(places_[j++].fragment);
        if (CollapseRunShown(run, k, answers_, settings_)) {
            for (std::size_t x = i; x < j; ++x)
                renderFragment(x, k);
        } else {
            removeRange(places_[i].fragment, places_[j - 1].fragment, k);
        }
        i = j;
    }
    formatParagraph(paragraph, k);
}

// Renders instance k of the section's paragraphs, from its first place's paragraph to its last
// place's paragraph. Paragraphs whose fragments are all left out at k are not touched.
void DocumentText::renderSection(const CcsiSection* section, std::size_t k) {
    const auto at = sectionPlace_.find(section);
    if (at == sectionPlace_.end()) return;
    const Place& start = places_[at->second];
    const std::size_t lastParagraph = places_[sections_[start.sectionNumber].end - 1].paragraph;
    for (std::size_t p = start.paragraph; p <= lastParagraph; ++p) {
        const auto [first, end] = paragraphs_[p];
        // Skips paragraphs without fragments and paragraphs of another section.
        if (first == end || places_[first].section != section) continue;
        if (k >= places_[first].fragment->starts.size()) continue;
        bool allOut = true;
        for (std::size_t i = first; i < end && allOut; ++i)
            allOut = FragmentLeftOut(*places_[i].fragment, k, answers_);
        if (!allOut) renderParagraph(p, k);
    }
}

// Deletes instance k of every fragment from first to last in one replace. Each start is set to the
// deletion point with length zero, and the lost length is owed to what follows: removing from 50
// to 80 shifts the rest by -30. Missing, reversed or out-of-range arguments do nothing.
void DocumentText::removeRange(const CcsiFragment* first, const CcsiFragment* last, std::size_t k) {
    const std::size_t a = placeOf(first), b = placeOf(last);
    if (a >= places_.size() || b >= places_.size() || b < a) return;
    if (k >= places_[a].fragment->starts.size() || k >= places_[b].fragment->starts.size()) return;
    const std::int64_t from = startOf(a, k);
    const std::int64_t to = endOf(b, k);
    if (to > from) control_.replace(from, to, "", CharFormatSpec{});
    for (std::size_t i = a; i <= b; ++i) {
        if (k >= places_[i].fragment->starts.size()) continue;
        // The places from first to last are set one by one, because the shift reaches only the
        // slots after last.
        setStart(i, k, from);
        places_[i].fragment->lengths[k] = 0;
    }
    shiftAfter(b, k, from - to);
}

// Inserts an empty instance at k in every place of the section, then renders it.
void DocumentText::addInstance(std::size_t place, std::size_t k) {
    const std::size_t number = places_[place].sectionNumber;
    const std::size_t first = sections_[number].first, end = sections_[number].end;
    const CcsiSection* section = places_[place].section;
    // The slot shifts are applied first, since inserting entries renumbers the slots.
    settleSection(number);
    const std::size_t count = places_[first].fragment->starts.size();
    // A k past the count appends the new instance at the end.
    k = std::min(k, count);
    // The new instance starts where instance k - 1 ends; what the whole
    // section is owed stays owed.
    const std::int64_t end0 = k == 0 ? startOf(first, 0) : endOf(end - 1, k - 1);
    // The section-wide shift is subtracted because startOf adds it back, and the slot table is
    // zero after settling. Example: an instance k - 1 that ends at 300, with 20 owed to the
    // section, stores 280.
    const auto at = static_cast<std::int32_t>(end0 - sectionsOwed_.owedAt(number));
    for (std::size_t i = first; i < end; ++i) {
        CcsiFragment& f = *places_[i].fragment;
        f.starts.insert(f.starts.begin() + static_cast<std::ptrdiff_t>(k), at);
        // Zero lengths mean nothing after the new instance moves until rendering adds its text.
        f.lengths.insert(f.lengths.begin() + static_cast<std::ptrdiff_t>(k), 0);
    }
    settleSection(number); // sized for the instances there are now
    renderSection(section, k);
}

// Tests only the fields above this one, and is true when any of them is off. The fields above the
// nearest enclosing repeat group, and every parent of a repeat group itself, are read at instance
// 0.
bool DocumentText::fieldOff(const CcsiField& field, std::size_t k) {
    // Its enclosing fields; those above its repeat group answer at instance 0.
    bool aboveGroup = field.fieldKind() == FieldKind::RepeatGroup;
    for (const CcsiField* g = field.ParentField(); g; g = g->ParentField()) {
        if (FieldOffAt(*g, aboveGroup ? 0 : k, answers_)) return true;
        if (g->fieldKind() == FieldKind::RepeatGroup) aboveGroup = true;
    }
    return false;
}

void DocumentText::UpdateField(const CcsiField& field, std::uint16_t k) {
    HiddenRedraw hidden(control_);
    // A repeat group's new instance gets its place in the tables even while
    // the fields above it are off, so that the tables keep one entry per
    // instance; its text shows when they come on.
    if (field.fieldKind() == FieldKind::RepeatGroup) {
        auto* control = dynamic_cast<const CcsiControlField*>(&field);
        const auto* first =
            control ? dynamic_cast<const CcsiFragment*>(control->firstGoverned) : nullptr;
        const std::size_t a = first ? placeOf(first) : places_.size();
        const std::optional<AnswerValue> v = answers_.GetAnswer(field.token(), k);
        // Adds an instance only for a nonzero word answer at a k past the instances the text
        // already has.
        if (a < places_.size() && v && v->asWord() != 0 &&
            k >= places_[a].fragment->starts.size()) {
            addInstance(a, k);
            return;
        }
    }
    // An answer shows wherever its fragment is written, as a full
    // composition decides it from the fields that govern the fragment.
    if (auto* entry = dynamic_cast<const CcsiEntryField*>(&field)) {
        if (!entry->shownFragment) return;
        const std::size_t place = placeOf(entry->shownFragment);
        // An answer at an instance the text has no place for yet shows when
        // the instance is added.
        if (place >= places_.size() || k >= entry->shownFragment->starts.size()) return;
        // A fragment left out at k is not touched, so its earlier text stays.
        if (FragmentLeftOut(*entry->shownFragment, k, answers_)) return;
        if (collapses(*entry->shownFragment))
            renderParagraph(places_[place].paragraph, k);
        else
            renderFragment(place, k);
        return;
    }
    // While an enclosing field is off, nothing of this field's text is changed.
    if (fieldOff(field, k)) return;
    const bool on = !FieldOffAt(field, k, answers_);
    if (auto* control = dynamic_cast<const CcsiControlField*>(&field)) {
        const auto* first = dynamic_cast<const CcsiFragment*>(control->firstGoverned);
        const auto* last = dynamic_cast<const CcsiFragment*>(control->lastGoverned);
        const std::size_t a = first ? placeOf(first) : places_.size();
        const std::size_t b = last ? placeOf(last) : places_.size();
        if (a >= places_.size() || b >= places_.size()) {
            // A field that governs no text itself still governs the text of
            // the fields under it.
            updateDescendants(*control, on, k);
            return;
        }
        if (field.fieldKind() == FieldKind::RepeatGroup && on) {
            if (k >= places_[a].fragment->starts.size())
                addInstance(a, k);
            else
                renderSection(places_[a].section, k);
        } else if (on) {
            // Each section the governed range crosses is rendered once for instance k. Comparing
            // with the previous place is enough, because places are in body order.
            const CcsiSection* previous = nullptr;
            for (std::size_t i = a; i <= b; ++i)
                if (places_[i].section != previous) renderSection(previous = places_[i].section, k);
        } else {
            removeRange(first, last, k);
        }
        // The descendants follow this field whether it went on or off.
        updateDescendants(*control, on, k);
    }
}

// The text the fields under a check box or option govern follows it too: a
// fragment shows only while every field above its own is on.
// The text the fields under a check box or option govern follows it too: a
// fragment shows only while every field above its own is on. A field above a
// repeat group answers for every instance of the group's section; a field
// inside the group for its own instance only.
void DocumentText::updateDescendants(const CcsiControlField& field, bool on, std::size_t k) {
    // For a field that is neither inside a repeat group nor a group itself, every instance of a
    // descendant's section is updated; otherwise only instance k is.
    const bool aboveGroups =
        field.EnclosingRepeatGroup() == nullptr && field.fieldKind() != FieldKind::RepeatGroup;
    for (CTleaf* n = field.FirstChild(); n; n = NextInTree(&field, n)) {
        auto* d = dynamic_cast<const CcsiControlField*>(n);
        const auto* first = d ? dynamic_cast<const CcsiFragment*>(d->firstGoverned) : nullptr;
        const auto* last = d ? dynamic_cast<const CcsiFragment*>(d->lastGoverned) : nullptr;
        // Descendants that are not control fields, or that govern no fragment, are skipped.
        if (!first || !last) continue;
        const std::size_t a = placeOf(first), b = placeOf(last);
        if (a >= places_.size() || b >= places_.size()) continue;
        const std::size_t instances = places_[a].fragment->starts.size();
        // Example: with 3 instances and k = 1, fields above groups cover instances 0 to 2 and the
        // others cover only 1. k = 5 gives the empty range from 5 to 3.
        const std::size_t from = aboveGroups ? 0 : k,
                          to = aboveGroups ? instances : std::min(k + 1, instances);
        for (std::size_t i = from; i < to; ++i) {
            if (!on) {
                removeRange(first, last, i);
                continue;
            }
            const CcsiSection* previous = nullptr;
            for (std::size_t x = a; x <= b; ++x)
                if (places_[x].section != previous) renderSection(previous = places_[x].section, i);
        }
    }
}

// Removes the text of instance k, then erases entry k from every place's tables. A place with a
// single entry keeps it, so its tables never drop to zero instances.
void DocumentText::DeleteInstance(const CcsiField& group, std::uint16_t k) {
    HiddenRedraw hidden(control_);
    auto* control = dynamic_cast<const CcsiControlField*>(&group);
    const auto* first =
        control ? dynamic_cast<const CcsiFragment*>(control->firstGoverned) : nullptr;
    const auto* last = control ? dynamic_cast<const CcsiFragment*>(control->lastGoverned) : nullptr;
    if (!first || !last) return;
    const std::size_t a = placeOf(first);
    if (a >= places_.size() || k >= places_[a].fragment->starts.size()) return;
    removeRange(first, last, k);
    const std::size_t number = places_[a].sectionNumber;
    // Settled before erasing, because erasing renumbers the slots. The second settle sizes the
    // slot table for the smaller count.
    settleSection(number);
    for (std::size_t q = sections_[number].first; q < sections_[number].end; ++q) {
        CcsiFragment& f = *places_[q].fragment;
        if (f.starts.size() <= 1) continue;
        f.starts.erase(f.starts.begin() + k);
        f.lengths.erase(f.lengths.begin() + k);
    }
    settleSection(number);
}

} // namespace lawcrate
