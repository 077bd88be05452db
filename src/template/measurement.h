#pragma once
// A length with its unit. Every length handed to the text control or written
// as RTF is in twips.

#include <cstdint>

namespace lawcrate {

class Archive;

class Measurement {
  public:
    enum Unit : std::uint32_t { Points = 0, Picas = 1, Inches = 2 };

    Measurement() = default;
    static Measurement fromPoints(std::int32_t points);
    static Measurement fromFloat(float value, std::uint32_t unit);

    std::uint32_t unit() const { return unit_; }
    std::uint32_t rawValue() const { return raw_; }
    std::int32_t intValue() const { return static_cast<std::int32_t>(raw_); }
    float floatValue() const;

    float picas() const;
    std::int32_t points() const;
    std::int32_t twips() const { return points() * 20; }

    // Equal when both come to the same whole number of points.
    bool operator==(const Measurement& other) const;

    // Version word 1, unit, value; any other version is a bad schema.
    void Serialize(Archive& ar);

  private:
    std::uint32_t raw_ = 0; // integer points for unit 0, an IEEE float otherwise
    std::uint32_t unit_ = Points;
};

} // namespace lawcrate
