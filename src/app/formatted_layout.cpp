/*
 * Lays out markup items as wrapped lines of positioned segments, then hides folded sections.
 * Layouter walks the items once, carrying the pen position, where the current line's segments
 * start, and the current heading number. It closes each line in endLine, which centres the line
 * and records which heading's body it belongs to. FoldSections takes the finished layout and a set
 * of open headings. It drops the lines of closed headings' bodies, moves later lines up by the
 * height removed, and renumbers segments to the lines that remain.
 */
#include "app/formatted_layout.h"

#include <algorithm>

namespace lawcrate {

namespace {

// Meant for one use: built for one page and one set of metrics, then run once, which moves its
// result out.
class Layouter {
  public:
    Layouter(const FormattedPage& page, const FormattedMetrics& m) : page_(page), m_(m) {
        // Margins are in points: 20 left and right and 10 at the top for a printer, 10 and 5 on
        // screen; run adds the same top amount again at the bottom.
        const double upp = m.unitsPerPoint();
        const double margin = (page.printer ? 20 : 10) * upp;
        left_ = margin;
        // A page narrower than both margins gets a zero-width line rather than a negative one.
        right_ = std::max(left_, page.width - margin);
        y_ = (page.printer ? 10 : 5) * upp;
    }

    FormattedLayout run(const std::vector<MarkupItem>& items) {
        for (const MarkupItem& item : items) {
            noteSection(item);
            switch (item.kind) {
            case MarkupItem::Text:
                addText(item);
                break;
            case MarkupItem::LineBreak:
                // The break's own line height counts, so an empty paragraph still takes vertical
                // room.
                height_ = std::max(height_, m_.lineHeight(item.style));
                endLine(bodyFor(item.style));
                paragraphStart_ = true;
                break;
            case MarkupItem::Button:
                addButton(item);
                break;
            }
        }
        // Closes a line that holds segments, or one left open after a wrap, so trailing text is
        // not lost.
        if (lineStart_ < out_.segments.size() || !paragraphStart_) endLine(-1);
        out_.height = y_ + (page_.printer ? 10 : 5) * m_.unitsPerPoint();
        return std::move(out_);
    }

  private:
    // Headings are numbered in order; body text belongs to the last one.
    void noteSection(const MarkupItem& item) {
        const bool heading = item.style.section == SectionMode::Heading;
        // A run of heading items shares one number: Heading, Heading, Body, Heading gives 0, 0,
        // body of 0, then 1. Body text before any heading gets -1 and is never folded.
        if (heading && !inHeading_) heading_ = out_.headings++;
        inHeading_ = heading;
    }

    int bodyFor(const MarkupStyle& style) const {
        // Only body lines belong to a heading for folding; the heading lines themselves stay
        // visible.
        return style.section == SectionMode::Body ? heading_ : -1;
    }

    int headingOf(const MarkupStyle& style) const {
        // Unlike bodyFor, this gives segments of headings and of bodies the heading's number.
        return style.section == SectionMode::Heading || style.section == SectionMode::Body
                   ? heading_
                   : -1;
    }

    void startLineIfNeeded(const MarkupStyle& style) {
        if (started_) return;
        started_ = true;
        // A paragraph's first line uses firstLineIndent; its wrapped lines use followingIndent.
        const int indent = paragraphStart_ ? style.firstLineIndent : style.followingIndent;
        x_ = left_ + indent * m_.unitsPerPoint();
    }

    bool lineHasContent() const { return out_.segments.size() > lineStart_; }

    void addText(const MarkupItem& item) {
        const std::string& t = item.text;
        std::size_t i = 0;
        while (i < t.size()) {
            // A word: its leading blanks and what follows up to a blank.
            std::size_t end = i;
            while (end < t.size() && t[end] == ' ')
                ++end;
            // "  ab cd" splits into "  ab" and " cd", so blanks travel with the word that follows
            // them.
            while (end < t.size() && t[end] != ' ')
                ++end;
            std::string word = t.substr(i, end - i);
            i = end;
            startLineIfNeeded(item.style);
            double w = m_.width(item.style, word);
            // A word too wide even for an empty line is placed anyway and runs past right_, since
            // a wrap needs content already on the line.
            if (lineHasContent() && x_ + w > right_) {
                endLine(-1);
                paragraphStart_ = false;
                startLineIfNeeded(item.style);
            }
            if (!lineHasContent() && !paragraphStart_) {
                // A wrapped line does not start with the blanks before its word.
                word.erase(0, word.find_first_not_of(' '));
                // A word of blanks alone is empty after the erase and adds nothing.
                if (word.empty()) continue;
                w = m_.width(item.style, word);
            }
            place(item.style, word, w);
        }
    }

    void addButton(const MarkupItem& item) {
        startLineIfNeeded(item.style);
        // Same wrap rule as for text, using the button's fixed width.
        if (lineHasContent() && x_ + page_.buttonWidth > right_) {
            endLine(-1);
            paragraphStart_ = false;
            startLineIfNeeded(item.style);
        }
        FormattedSegment s;
        s.style = item.style;
        s.button = true;
        s.x = x_;
        s.width = page_.buttonWidth;
        s.line = out_.lines.size();
        s.heading = headingOf(item.style);
        out_.segments.push_back(s);
        x_ += page_.buttonWidth;
        height_ = std::max(height_, page_.buttonHeight);
    }

    // Text of one style on one line is one segment.
    void place(const MarkupStyle& style, const std::string& word, double w) {
        FormattedSegment* last = lineHasContent() ? &out_.segments.back() : nullptr;
        // Adjacent text of one style merges into one segment; buttons never merge.
        if (last && !last->button && last->style == style) {
            last->text += word;
            last->width += w;
        } else {
            FormattedSegment s;
            s.style = style;
            s.text = word;
            s.x = x_;
            s.width = w;
            s.line = out_.lines.size();
            s.heading = headingOf(style);
            out_.segments.push_back(s);
        }
        x_ += w;
        height_ = std::max(height_, m_.lineHeight(style));
    }

    void endLine(int bodyOfEmptyLine) {
        FormattedLine line;
        line.y = y_;
        line.height = height_;
        auto first = out_.segments.begin() + static_cast<std::ptrdiff_t>(lineStart_);
        auto last = out_.segments.end();
        if (first != last) {
            double used = 0;
            for (auto s = first; s != last; ++s)
                used += s->width;
            const double free = right_ - left_ - used;
            // Centring follows the first segment's style and shifts the line only when there is
            // free room, by half of that room.
            const double centre = first->style.centred && free > 0 ? free / 2 : 0;
            const double toggleRoom = 10 * m_.unitsPerPoint();
            for (auto s = first; s != last; ++s) {
                s->x += centre;
                // Heading segments move 10 points further right, beyond any centring.
                if (s->style.section == SectionMode::Heading) s->x += toggleRoom;
            }
            // A line is a body line only when every segment is body text of the first segment's
            // heading; a mixed line stays visible when its section is folded.
            const bool allBody = std::all_of(first, last, [&](const FormattedSegment& s) {
                return s.style.section == SectionMode::Body && s.heading == first->heading;
            });
            line.bodyOf = allBody ? first->heading : -1;
        } else {
            // An empty line takes the heading passed in: the current heading for a line break in
            // body text, else -1.
            line.bodyOf = bodyOfEmptyLine;
        }
        out_.lines.push_back(line);
        y_ += height_;
        height_ = 0;
        // The next line's segments start after this line's.
        lineStart_ = out_.segments.size();
        started_ = false;
    }

    const FormattedPage& page_;
    const FormattedMetrics& m_;
    double left_, right_, y_;
    double x_ = 0, height_ = 0;
    bool started_ = false, paragraphStart_ = true, inHeading_ = false;
    int heading_ = -1;
    std::size_t lineStart_ = 0;
    FormattedLayout out_;
};

} // namespace

FormattedLayout LayOutFormatted(const std::vector<MarkupItem>& items, const FormattedPage& page,
                                const FormattedMetrics& metrics) {
    return Layouter(page, metrics).run(items);
}

FormattedLayout FoldSections(const FormattedLayout& layout, const std::set<int>& expanded) {
    FormattedLayout out;
    out.headings = layout.headings;
    std::vector<std::ptrdiff_t> newIndex(layout.lines.size(), -1);
    double removed = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const FormattedLine& line = layout.lines[i];
        if (line.bodyOf >= 0 && !expanded.count(line.bodyOf)) {
            removed += line.height;
            continue;
        }
        newIndex[i] = static_cast<std::ptrdiff_t>(out.lines.size());
        FormattedLine moved = line;
        moved.y -= removed;
        out.lines.push_back(moved);
    }
    for (const FormattedSegment& s : layout.segments) {
        // Segments of dropped lines are dropped with them; newIndex maps each kept line to its new
        // position.
        if (s.line >= newIndex.size() || newIndex[s.line] < 0) continue;
        FormattedSegment moved = s;
        moved.line = static_cast<std::size_t>(newIndex[s.line]);
        out.segments.push_back(moved);
    }
    // The margins and the kept heights stay; only the folded heights are taken off.
    out.height = layout.height - removed;
    return out;
}

} // namespace lawcrate
