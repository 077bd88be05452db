#pragma once
// The document's text in the text control, kept current answer by answer:
// a full composition fills the control, and every change of an answer, every
// instance added to or deleted from a repeated section, replaces only the
// characters of the fragments it concerns. The fragments' start and length
// tables say where each fragment stands, as a full composition would.
//
// So that an update costs the same however long the document, moving the
// text after a change is kept as shifts still owed to the starts that
// follow: StartOf gives a start with what it is owed, and the fragments'
// own start tables are current only after SyncPositionTables. While a
// DocumentText lives, read the tables through it, and tell it when they were
// written anew from outside (PositionTablesReplaced).

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "document/composition_settings.h"
#include "document/pending_shifts.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

class CcsiControlField;
class CcsiField;
class CcsiFragment;
class CcsiParagraph;
class CcsiSection;
class DocumentAnswers;
class Template;

class DocumentText {
  public:
    // Listens to the answers' changes (onAnswerChanged, onInstanceDeleted).
    DocumentText(Template& t, DocumentAnswers& answers, CompositionSettings settings = {});
    ~DocumentText();

    // Full composition: the whole text anew, from the answers.
    void ComposeFull();
    // The incremental update for a field that changed at instance k.
    void UpdateField(const CcsiField& field, std::uint16_t k);
    // Instance k of the group's section is gone (its answers already are).
    void DeleteInstance(const CcsiField& group, std::uint16_t k);

    // The preview's colouring: answers that lead to their questions in the
    // highlight colour, legal terms underlined in green. Off gives them the
    // plain text colour again. The control counts as changed afterwards.
    void RecolourForPreview(bool preview);
    bool previewColouring() const { return preview_; }
    // A copy of the text as it prints and exports: without the preview's
    // colours, whatever the control shows.
    std::unique_ptr<RichTextDocument> UncolouredCopy() const;

    // The preferences composition depends on have changed: numbers that are
    // zero or missing are shown again as blank lines or as 0, and the
    // highlighting takes the new colour.
    void RefreshForPreferences(const CompositionSettings& settings);
    // The preferences for what is composed from now on; the text stays as it is.
    void UseSettings(const CompositionSettings& settings) { settings_ = settings; }

    // Where fragment f starts at instance k, the shifts it is owed included.
    std::int64_t StartOf(const CcsiFragment& f, std::size_t k) const;
    // Writes the shifts owed into the fragments' start tables.
    void SyncPositionTables();
    // The start tables were filled anew from outside (a document read back,
    // a composition of the same template): nothing is owed to them any more.
    void PositionTablesReplaced();

    // The fragment instance whose text holds position p; none for a
    // position that is not on a character of a fragment (past a paragraph's
    // end, or in text the fragments no longer account for after editing).
    struct FragmentHit {
        const CcsiFragment* fragment = nullptr;
        std::size_t instance = 0;
    };
    std::optional<FragmentHit> FragmentAt(std::int64_t p) const;

    RichTextDocument& control() { return control_; }
    const RichTextDocument& control() const { return control_; }

  private:
    struct Place; // a fragment of the body with its section and paragraph
    // A section's places, [first, end), and the shifts owed to its starts,
    // one entry per (instance, place) in text order.
    struct Section {
        std::size_t first, end;
        PendingShifts owed;
    };

    bool renderFragment(std::size_t place, std::size_t k);
    void renderParagraph(std::size_t paragraph, std::size_t k);
    void renderSection(const CcsiSection* section, std::size_t k);
    void updateDescendants(const CcsiControlField& field, bool on, std::size_t k);
    void removeRange(const CcsiFragment* first, const CcsiFragment* last, std::size_t k);
    void addInstance(std::size_t place, std::size_t k); // in place's section
    void shiftAfter(std::size_t place, std::size_t k, std::int64_t delta);
    std::int64_t endOf(std::size_t place, std::size_t k) const;
    std::int64_t startOf(std::size_t place, std::size_t k) const;
    void setStart(std::size_t place, std::size_t k, std::int64_t start);
    std::size_t slotOf(std::size_t place, std::size_t k) const;
    std::size_t instancesOf(const Section& section) const;
    void settleSection(std::size_t section); // its owed shifts into its tables
    void formatFragment(std::size_t place, std::size_t k);
    CharFormatSpec charFormat(std::size_t place, std::size_t k) const;
    bool colouredInPreview(std::size_t place) const;
    void formatParagraph(std::size_t paragraph, std::size_t k);
    bool fieldOff(const CcsiField& field, std::size_t k);
    std::size_t placeOf(const CcsiFragment* f) const;

    Template& t_;
    DocumentAnswers& answers_;
    CompositionSettings settings_;
    bool preview_ = false;
    RichTextDocument control_;
    std::vector<Place> places_; // every fragment, in body order
    std::unordered_map<const CcsiFragment*, std::size_t> placeIndex_;
    std::unordered_map<const CcsiSection*, std::size_t> sectionPlace_; // its first place
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs_;      // [first, end) places
    std::vector<Section> sections_;
    PendingShifts sectionsOwed_; // one entry per section: what all its starts are owed
};

} // namespace lawcrate
