#pragma once
// The envelope offered after a letter is printed: the addresses the letter's
// fields hold, the writer's as the return address and each recipient's on an
// envelope of its own, drawn on a #10 business envelope.

#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace lawcrate {

class DocumentAnswers;
class Template;

struct EnvelopeAddress {
    std::string name, business, street, city, state, zip; // Windows-1252

    // Enough to reach someone: a name, a street and a city.
    bool complete() const { return !name.empty() && !street.empty() && !city.empty(); }
    // The lines as written on an envelope (UTF-8): name, business, the
    // street's lines, then "City, State  Zip".
    std::vector<std::string> lines() const;
};

struct EnvelopeAddresses {
    std::optional<EnvelopeAddress> writer;
    std::vector<EnvelopeAddress> recipients;
};

// The addresses of the fields that say whose address they hold, one per
// address group and instance, in the order of the fields tree.
EnvelopeAddresses CollectEnvelopeAddresses(const Template& t, DocumentAnswers& answers);

// Whether printing offers an envelope: at least one recipient, and every
// address complete.
bool OffersEnvelope(const EnvelopeAddresses& addresses);

inline constexpr const char* kEnvelopeOfferCaption = "Print Envelope or Mailing Label?";
inline constexpr const char* kEnvelopeOffer =
    "Do you want to print an envelope or label with the address information from this letter?";

// One envelope per recipient on device, whose paper should be an envelope;
// returns the number drawn.
int PrintEnvelopes(QPagedPaintDevice& device, const EnvelopeAddresses& addresses);

} // namespace lawcrate
