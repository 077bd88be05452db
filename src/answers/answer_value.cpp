/*
 * Reads and writes one typed answer value as a type word followed by a payload, and builds the
 * value forms the interview uses. Each factory function sets the type word and the matching
 * variant alternative together. The as* accessors return that alternative, or 0 or empty text when
 * the variant holds something else. read chooses the payload format from the type word: word,
 * long, double and text are decoded, and other sizable types are kept as raw bytes. write emits
 * the type word and then whatever the variant holds, so raw bytes go back out unchanged.
 */
#include "answers/answer_value.h"

#include <bit>

#include "platform/encoding.h"
#include "store/archive.h"

namespace lawcrate {

namespace {
constexpr std::uint16_t kArrayBit = 0x2000;
constexpr std::uint16_t kByReferenceBit = 0x4000;

// Bytes that follow a type word we keep without interpreting; -1 for a type
// that cannot be sized.
int rawPayloadSize(std::uint16_t type) {
    // Either flag bit means no payload bytes at all, whatever the base type. For example, 0x2005
    // (Double with the array bit) reaches this function from read and gets 0 bytes, not 8.
    if (type & (kArrayBit | kByReferenceBit)) return 0;
    switch (static_cast<ValueType>(type)) {
    case ValueType::Null:
        return 0;
    case ValueType::Single:
        return 4;
    case ValueType::Currency:
    case ValueType::DateTime:
        return 8;
    // -1 makes read throw, because there is no way to know how many bytes to skip.
    default:
        return -1;
    }
}
} // namespace

AnswerValue AnswerValue::word(std::uint16_t w) {
    AnswerValue v;
    v.type_ = static_cast<std::uint16_t>(ValueType::Word);
    v.data_ = w;
    return v;
}

AnswerValue AnswerValue::date(std::int32_t julianDay) {
    AnswerValue v;
    v.type_ = static_cast<std::uint16_t>(ValueType::Long);
    v.data_ = julianDay;
    return v;
}

AnswerValue AnswerValue::number(double n) {
    AnswerValue v;
    v.type_ = static_cast<std::uint16_t>(ValueType::Double);
    v.data_ = n;
    return v;
}

AnswerValue AnswerValue::text(std::string cp1252) {
    AnswerValue v;
    v.type_ = static_cast<std::uint16_t>(ValueType::Text);
    v.data_ = std::move(cp1252);
    return v;
}

std::uint16_t AnswerValue::asWord() const {
    // Any other alternative, including the empty monostate and raw bytes, reads as 0.
    auto* w = std::get_if<std::uint16_t>(&data_);
    return w ? *w : 0;
}

std::int32_t AnswerValue::asDate() const {
    auto* d = std::get_if<std::int32_t>(&data_);
    return d ? *d : 0;
}

double AnswerValue::asNumber() const {
    auto* n = std::get_if<double>(&data_);
    return n ? *n : 0.0;
}

const std::string& AnswerValue::asText() const {
    // A function-local static gives a lasting reference to return when the value holds no text.
    static const std::string none;
    auto* t = std::get_if<std::string>(&data_);
    return t ? *t : none;
}

AnswerValue AnswerValue::read(Archive& ar) {
    AnswerValue v;
    v.type_ = ar.readWord();
    switch (static_cast<ValueType>(v.type_)) {
    case ValueType::Empty:
        return v;
    case ValueType::Word:
        v.data_ = ar.readWord();
        return v;
    case ValueType::Long:
        v.data_ = ar.readLong();
        return v;
    case ValueType::Double: {
        // The double is stored as two 32-bit halves, low half first. OR-ing them back together and
        // bit-casting restores the exact bits.
        std::uint64_t low = ar.readDword();
        std::uint64_t high = ar.readDword();
        v.data_ = std::bit_cast<double>(low | (high << 32));
        return v;
    }
    case ValueType::Text: {
        std::uint32_t length = ar.readDword();
        // The UTF-16LE byte count must be even and must fit in what the archive still holds. It is
        // checked before the string is allocated.
        if (length % 2 != 0 || length > ar.remaining())
            throw ArchiveError(ArchiveCause::EndOfFile, "text value of a broken length");
        std::string utf16(length, '\0');
        ar.readRaw(utf16.data(), length);
        v.data_ = utf16leToCp1252(utf16);
        return v;
    }
    default:
        break;
    }
    // Types not decoded above fall back to a fixed byte count, kept unread as Raw.
    int size = rawPayloadSize(v.type_);
    if (size < 0)
        throw ArchiveError(ArchiveCause::EndOfFile,
                           "value of unknown type " + std::to_string(v.type_));
    Raw raw(static_cast<std::size_t>(size));
    ar.readRaw(raw.data(), raw.size());
    v.data_ = std::move(raw);
    return v;
}

void AnswerValue::write(Archive& ar) const {
    // An empty value writes only its type word, because monostate matches no branch below.
    ar.writeWord(type_);
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::uint16_t>) {
                ar.writeWord(value);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                ar.writeLong(value);
            } else if constexpr (std::is_same_v<T, double>) {
                auto bits = std::bit_cast<std::uint64_t>(value);
                ar.writeDword(static_cast<std::uint32_t>(bits));
                ar.writeDword(static_cast<std::uint32_t>(bits >> 32));
            } else if constexpr (std::is_same_v<T, std::string>) {
                std::string utf16 = cp1252ToUtf16le(value);
                // The count written is in bytes, as read expects it, not in characters.
                ar.writeDword(static_cast<std::uint32_t>(utf16.size()));
                ar.writeRaw(utf16.data(), utf16.size());
            } else if constexpr (std::is_same_v<T, Raw>) {
                ar.writeRaw(value.data(), value.size());
            }
        },
        data_);
}

} // namespace lawcrate
