/*
 * Gathers the address parts a letter's answers hold, decides whether an envelope can be offered,
 * and draws one envelope page per recipient. CollectEnvelopeAddresses walks the template's fields
 * tree and groups address fields by their nextInGroup ring. It fills one EnvelopeAddress per group
 * and answer instance, then keeps the first writer address as the return address and every other
 * address as a recipient. OffersEnvelope checks those results for completeness, and PrintEnvelopes
 * draws each address through lines(), which converts the stored Windows-1252 text to UTF-8.
 */
#include "document/envelope.h"

#include <algorithm>
#include <map>

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include "answers/document_answers.h"
#include "document/document_printing.h"
#include "platform/encoding.h"
#include "richtext/rich_text_document.h"
#include "store/tree.h"
#include "template/fields.h"
#include "template/template_file.h"

namespace lawcrate {

std::vector<std::string> EnvelopeAddress::lines() const {
    std::vector<std::string> out;
    const auto add = [&](const std::string& s) {
        // A street of several lines keeps them; blank lines are dropped.
        std::size_t start = 0;
        // The loop runs while start <= size, so an empty string ends after one empty pass. For "1
        // Elm St\r\nApt 4", the piece between '\r' and '\n' is empty and skipped, leaving two
        // lines.
        while (start <= s.size()) {
            std::size_t end = s.find_first_of("\r\n", start);
            if (end == std::string::npos) end = s.size();
            if (end > start) out.push_back(cp1252ToUtf8(s.substr(start, end - start)));
            start = end + 1;
        }
    };
    add(name);
    add(business);
    add(street);
    std::string last = city;
    // For city "Boston", state "MA" and zip "02110" this gives "Boston, MA  02110". With no city
    // it starts at the state, with no separator, and if all three are empty nothing is added.
    if (!state.empty()) last += (last.empty() ? "" : ", ") + state;
    if (!zip.empty()) last += (last.empty() ? "" : "  ") + zip;
    add(last);
    return out;
}

EnvelopeAddresses CollectEnvelopeAddresses(const Template& t, DocumentAnswers& answers) {
    EnvelopeAddresses out;
    // An address is its group (the ring's first field met) at one instance.
    std::map<std::pair<const CcsiPiEntryField*, std::uint16_t>, EnvelopeAddress> found;
    std::vector<std::pair<const CcsiPiEntryField*, std::uint16_t>> order;
    std::map<const CcsiPiEntryField*, const CcsiPiEntryField*> groupOf;
    const CTnode& root = t.info().fields;
    for (CTleaf* n = root.FirstChild(); n; n = NextInTree(&root, n)) {
        const auto* f = dynamic_cast<const CcsiPiEntryField*>(n);
        if (!f || !(f->flags & (CcsiField::WriterAddress | CcsiField::RecipientAddress))) continue;
        if (!groupOf.count(f)) {
            // Every field of the ring belongs to the group of the first met.
            const CcsiPiEntryField* g = f;
            // The walk stops when the ring comes back to f or after 64 links, whichever comes
            // first. emplace keeps a field's earlier group if another ring already claimed it.
            for (int guard = 0; g && guard < 64; ++guard) {
                groupOf.emplace(g, f);
                g = g->nextInGroup;
                if (g == f) break;
            }
        }
        const CcsiPiEntryField* group = groupOf[f];
        // Without a repeat group only instance 0 is read. With one, the larger of the group's and
        // the field's answer counts sets how many instances are read.
        std::uint16_t instances = 1;
        if (const CcsiField* repeat = DocumentAnswers::FindRepeatGroup(*f))
            instances =
                std::max(answers.CountAnswers(repeat->token()), answers.CountAnswers(f->token()));
        for (std::uint16_t k = 0; k < instances; ++k) {
            // An address the letter does not show is not written either.
            if (answers.AnyGroupOff(*f, k)) continue;
            const std::optional<AnswerValue> value = answers.GetAnswer(f->token(), k);
            if (!value) continue;
            const auto key = std::make_pair(group, k);
            // The map orders keys by pointer, so order records first appearance to keep addresses
            // in fields-tree order.
            if (!found.count(key)) order.push_back(key);
            EnvelopeAddress& a = found[key];
            const std::string& text = value->asText();
            // An addressProperty outside these cases still creates the address entry, but leaves
            // its parts unchanged.
            switch (f->addressProperty) {
            case 0x3001:
                a.name = text;
                break;
            case 0x3A16:
                a.business = text;
                break;
            case 0x3A29:
                a.street = text;
                break;
            case 0x3A27:
                a.city = text;
                break;
            case 0x3A28:
                a.state = text;
                break;
            case 0x3A2A:
                a.zip = text;
                break;
            default:
                break;
            }
        }
    }
    for (const auto& key : order) {
        // Only the first writer address in tree order becomes the return address; later writer
        // addresses are dropped, and every non-writer group becomes a recipient.
        if (key.first->flags & CcsiField::WriterAddress) {
            if (!out.writer) out.writer = found[key];
        } else {
            out.recipients.push_back(found[key]);
        }
    }
    return out;
}

bool OffersEnvelope(const EnvelopeAddresses& a) {
    if (a.recipients.empty()) return false;
    // A missing writer does not block the offer; only a present but incomplete one does.
    if (a.writer && !a.writer->complete()) return false;
    for (const EnvelopeAddress& r : a.recipients)
        if (!r.complete()) return false;
    return true;
}

int PrintEnvelopes(QPagedPaintDevice& device, const EnvelopeAddresses& addresses) {
    // With no recipients, a bad DPI or a painter that will not start, nothing is drawn and 0 is
    // returned.
    if (addresses.recipients.empty()) return 0;
    const int dpi = device.logicalDpiX();
    if (dpi <= 0) return 0;
    const QRectF paper = device.pageLayout().fullRectPixels(dpi);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.translate(PaperCorner(device));
    const double inch = dpi;
    QFont font(QString::fromStdString(ScreenFontFamily("Times New Roman")));
    // 12 points at 72 per inch; at 300 dpi this is a pixel size of 50.
    font.setPixelSize(static_cast<int>(12 * inch / 72));
    painter.setFont(font);
    const double line = painter.fontMetrics().lineSpacing();
    const auto drawLines = [&](const std::vector<std::string>& lines, double x, double y) {
        for (const std::string& l : lines) {
            // y is the top of the line, so adding the ascent puts the baseline inside it.
            painter.drawText(QPointF(x, y + painter.fontMetrics().ascent()),
                             QString::fromStdString(l));
            y += line;
        }
    };
    int drawn = 0;
    for (const EnvelopeAddress& recipient : addresses.recipients) {
        // Each recipient after the first starts a new page, and drawn counts the pages drawn.
        if (drawn++ > 0) device.newPage();
        // The return address at the top left, the recipient's a little
        // below the middle and left of centre, as post offices read them.
        if (addresses.writer) drawLines(addresses.writer->lines(), 0.4 * inch, 0.4 * inch);
        // Positions are fractions of the full paper rectangle, so they scale with the envelope
        // size.
        drawLines(recipient.lines(), paper.width() * 0.42, paper.height() * 0.48);
    }
    painter.end();
    return drawn;
}

} // namespace lawcrate
