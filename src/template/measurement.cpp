/*
 * Holds a length as raw bits and a unit, converting through picas: points() rounds picas times 12,
 * and twips() multiplies that by 20.
 */
#include "template/measurement.h"

#include <bit>
#include <cmath>

#include "store/archive.h"

namespace lawcrate {

Measurement Measurement::fromPoints(std::int32_t points) {
    Measurement m;
    m.raw_ = static_cast<std::uint32_t>(points);
    m.unit_ = Points;
    return m;
}

Measurement Measurement::fromFloat(float value, std::uint32_t unit) {
    Measurement m;
    m.raw_ = std::bit_cast<std::uint32_t>(value);
    m.unit_ = unit;
    return m;
}

float Measurement::floatValue() const {
    return unit_ == Points ? static_cast<float>(intValue()) : std::bit_cast<float>(raw_);
}

float Measurement::picas() const {
    switch (unit_) {
    case Points:
        // Twelve points to the pica.
        return static_cast<float>(intValue()) * 0.083333336f;
    case Picas:
        return floatValue();
    default:
        // Inches, and any other unit number, count six picas each: 1 inch gives 6 picas, 72 points
        // and 1440 twips.
        return floatValue() * 6.0f;
    }
}

namespace {
// Truncation toward zero that stays defined for values no int can hold
// (a damaged file may carry any float).
std::int32_t truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    // Out-of-range results saturate at the same bound that points() clamps to.
    if (v >= 2147483647.0f) return 2147483647 / 20;
    if (v <= -2147483648.0f) return -2147483647 / 20;
    return static_cast<std::int32_t>(v);
}
} // namespace

std::int32_t Measurement::points() const {
    // To the nearest point, halves upward (also below zero: -21.6 is -22).
    std::int32_t p = truncateToInt(std::floor(picas() * 12.0f + 0.5f));
    // Keep twips inside 32 bits.
    const std::int32_t limit = 2147483647 / 20;
    return p > limit ? limit : (p < -limit ? -limit : p);
}

bool Measurement::operator==(const Measurement& other) const {
    // Truncates instead of rounding as points() does, so 21.2 and 21.6 points compare equal though
    // points() gives 21 and 22.
    return truncateToInt(picas() * 12.0f) == truncateToInt(other.picas() * 12.0f);
}

void Measurement::Serialize(Archive& ar) {
    if (ar.IsLoading()) {
        std::uint16_t version = ar.readWord();
        if (version != 1)
            throw ArchiveError(ArchiveCause::BadSchema,
                               "measurement stored with version " + std::to_string(version));
        // The unit is read as a word and the raw bits are kept unchanged, so a float value comes
        // back exactly.
        unit_ = ar.readWord();
        raw_ = ar.readDword();
    } else {
        ar.writeWord(1);
        ar.writeWord(static_cast<std::uint16_t>(unit_));
        ar.writeDword(raw_);
    }
}

} // namespace lawcrate
