// The legacy data file reader: every key family of a good file, deleted and
// rewritten records, damaged headers and records, field stepping over odd
// lengths, fields kept in separate entries, and reads that must fail.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/legacy_data_file.h"

namespace lawcrate {
namespace {

using Bytes = std::vector<std::uint8_t>;

// These version words are the ones the header stores at offset 80 and the ones callers pass to
// Open and OpenBytes. RefusesDamagedHeaders pairs them to check which mismatches are refused and
// with which error.
constexpr std::uint16_t kV6 = 0x600;
constexpr std::uint16_t kV62 = 0x602;
constexpr std::uint16_t kV7 = 0x700;

// Writes low byte first, so 0x0602 becomes the bytes 02 06, the order the reader expects for every
// word.
void PutWord(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void AppendWord(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendText(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}

// One field of a record's contents. The lengths default to the data's own;
// the tests that need lengths disagreeing with the data set them.
struct Field {
    // The constructor is implicit so that brace lists such as {{"abc"}, {"Z"}} become Fields with
    // default lengths.
    Field(std::string d) : data(std::move(d)) {}

    std::string data;
    std::optional<std::uint16_t> textLength; // field-header word at 4
    std::uint16_t extraByte = 0;             // word at 6: non-zero adds one byte to the text
    std::uint8_t flags = 0;                  // byte 1
    std::optional<std::uint16_t> dataLength; // word at 10
};

// A record's contents: field count, a spare word, then the fields, each
// padded to an even length.
std::string Contents(const std::vector<Field>& fields, std::optional<std::uint16_t> count = {}) {
    Bytes b;
    // The count defaults to the real number of fields, but a test can claim more fields than
    // follow.
    AppendWord(b, count.value_or(static_cast<std::uint16_t>(fields.size())));
    AppendWord(b, 0x5A5A);
    for (const Field& f : fields) {
        // Only byte 1 and the words at 4, 6 and 10 are set; the 0xEE filler shows that the reader
        // takes nothing from the other header bytes.
        Bytes header(12, 0xEE); // bytes we do not read stay noisy
        header[1] = f.flags;
        PutWord(header, 4, f.textLength.value_or(static_cast<std::uint16_t>(f.data.size())));
        PutWord(header, 6, f.extraByte);
        PutWord(header, 10, f.dataLength.value_or(static_cast<std::uint16_t>(f.data.size())));
        b.insert(b.end(), header.begin(), header.end());
        AppendText(b, f.data);
        // Odd-length data gets one pad byte so that the next field starts at an even offset. For
        // example, "Z" takes 12 + 1 + 1 = 14 bytes.
        if (f.data.size() % 2) b.push_back(0xCC);
    }
    return std::string(b.begin(), b.end());
}

// Writes legacy files the way the earlier product laid them out.
class LegacyFileBuilder {
  public:
    // Builds a 256-byte zeroed header with the signature at 0, the version at 80, the key length 8
    // at 82, a zero word at 84 and the prefix at 86, then seals it. Records are appended after the
    // header.
    explicit LegacyFileBuilder(std::uint16_t version = kV7, std::string prefix = "WILL")
        : bytes_(256, 0) {
        const std::string signature(LegacyDataFile::kSignature);
        std::copy(signature.begin(), signature.end(), bytes_.begin());
        PutWord(bytes_, 80, version);
        PutWord(bytes_, 82, 8);
        PutWord(bytes_, 84, 0);
        std::copy(prefix.begin(), prefix.end(), bytes_.begin() + 86);
        Seal();
    }

    // Recomputes the header checksum after a change to the header.
    LegacyFileBuilder& Seal() {
        // The checksum is the 16-bit wrapping sum of bytes 0 through 253, stored low byte first at
        // 254. Any header change made later must be followed by another Seal, or the checksum
        // check refuses the file.
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < 254; ++i)
            sum = static_cast<std::uint16_t>(sum + bytes_[i]);
        PutWord(bytes_, 254, sum);
        return *this;
    }

    // A record whose data area has `slack` bytes beyond its used length.
    LegacyFileBuilder& Record(const std::string& key, const std::string& data,
                              std::uint16_t slack = 0, std::uint32_t marker = 0x1234ABCD) {
        // The allocated size is the data length plus the slack, while the used length is just the
        // data length. For example, "live" with slack 20 allocates 24 bytes and uses 4.
        return RawRecord(key, data, static_cast<std::uint16_t>(data.size() + slack),
                         static_cast<std::uint16_t>(data.size()), marker);
    }

    LegacyFileBuilder& Deleted(const std::string& key, const std::string& data) {
        // A used length of zero marks the record deleted, but its allocated data area is still
        // written, so the reader must step over it.
        return RawRecord(key, data, static_cast<std::uint16_t>(data.size()), 0);
    }

    LegacyFileBuilder& RawRecord(const std::string& key, const std::string& data,
                                 std::uint16_t allocated, std::uint16_t used,
                                 std::uint32_t marker = 0x1234ABCD) {
        // The record layout is a four-byte marker written as two words, low half first, then the
        // allocated word, the used word, an eight-byte zero-padded key and the data area. A key
        // longer than eight bytes is cut to eight.
        AppendWord(bytes_, static_cast<std::uint16_t>(marker & 0xFFFF));
        AppendWord(bytes_, static_cast<std::uint16_t>(marker >> 16));
        AppendWord(bytes_, allocated);
        AppendWord(bytes_, used);
        std::string paddedKey = key;
        paddedKey.resize(8, '\0');
        AppendText(bytes_, paddedKey);
        AppendText(bytes_, data);
        // Slack of the data area: left-over bytes of an earlier, longer value.
        for (std::size_t i = data.size(); i < allocated; ++i)
            bytes_.push_back('#');
        return *this;
    }

    Bytes& bytes() { return bytes_; }

  private:
    Bytes bytes_;
};

// On failure the error code is reported, but the file is still returned, so later reads in the
// test fail too instead of crashing.
LegacyDataFile OpenOrFail(Bytes bytes, std::uint16_t version = kV7) {
    LegacyDataFile file;
    EXPECT_TRUE(file.OpenBytes(std::move(bytes), version)) << "error " << file.error();
    return file;
}

TEST(LegacyDataFile, ReadsEveryKeyFamilyByRecordNumber) {
    // As the cases show, records 1, 7, 100 and 1099 use the prefix followed by the number (two
    // digits below 100). Records 501 and 999 both read SAFEKEEP, 1000 and 1003 read PRSNFO00 and
    // PRSNFO03, and 2000 reads NOTE0001. WILL07 carries 10 bytes of slack, and the é byte must
    // come back unchanged.
    LegacyFileBuilder b(kV62, "WILL");
    b.Record("WILL01", Contents({{"Jane Q. Doe"}, {"X"}}))
        .Record("WILL07", Contents({{"Springfield"}}), 10)
        .Record("WILL100", Contents({{"hundred"}}))
        .Record("WILL1099", Contents({{"other"}}))
        .Record("SAFEKEEP", Contents({{"X"}, {"Last Will"}}))
        .Record("PRSNFO00", Contents({{"first profile"}}))
        .Record("PRSNFO03", Contents({{"Caf\xE9 Street"}}))
        .Record("NOTE0001", std::string("Call the notary.\0stale", 22), 6);
    auto file = OpenOrFail(b.bytes(), kV62);
    EXPECT_EQ(file.version(), kV62);
    EXPECT_EQ(file.keyPrefix(), "WILL");

    struct Case {
        int record;
        int field;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "Jane Q. Doe"},
        {1, 2, "X"},
        {7, 1, "Springfield"},
        {100, 1, "hundred"},
        {1099, 1, "other"},
        {501, 2, "Last Will"},
        {999, 1, "X"},
        {1000, 1, "first profile"},
        {1003, 1, "Caf\xE9 Street"},
        {2000, 1, "Call the notary."}, // the whole entry, up to its zero
        {2000, 7, "Call the notary."},
    };
    // NOTE0001 is read as one text up to its zero byte whatever field number is asked, so field 7
    // gives the same text as field 1. The stale bytes after the zero are never returned.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << " field " << c.field);
        EXPECT_TRUE(file.RecordExists(c.record));
        EXPECT_EQ(file.ReadField(c.record, c.field), std::optional<std::string>(c.text));
        EXPECT_EQ(file.error(), kLegacyOk);
    }
    // Each missing number sits next to one that exists, so a lookup that rounded or reused a
    // neighbouring key would be caught.
    for (const int missing : {2, 10, 500, 1001, 1098, 1999, 2001}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(file.RecordExists(missing));
        EXPECT_EQ(file.ReadField(missing, 1), std::nullopt);
        EXPECT_EQ(file.error(), kLegacyKeyNotFound);
    }
}

TEST(LegacyDataFile, ReadsOnlyTheUsedLengthOfAnEntry) {
    LegacyFileBuilder b;
    b.Record("ABC", "live", 20);
    auto file = OpenOrFail(b.bytes());
    // Only the used length comes back, not the '#' slack bytes. A nine-byte key cannot match an
    // eight-byte key slot, so it is not found.
    EXPECT_EQ(file.ReadEntry("ABC"), std::optional<std::string>("live"));
    EXPECT_EQ(file.ReadEntry("ABCDEFGHI"), std::nullopt);
    EXPECT_EQ(file.error(), kLegacyKeyNotFound);
}

TEST(LegacyDataFile, DeletedRecordsAreNotFoundAndARewrittenOneIs) {
    LegacyFileBuilder b;
    // A live record written after a deleted one with the same key is the one read, while a key
    // that only appears deleted is not found.
    b.Deleted("WILL02", Contents({{"old value"}}))
        .Deleted("WILL03", Contents({{"gone"}}))
        .Record("WILL02", Contents({{"new value"}}));
    auto file = OpenOrFail(b.bytes());
    EXPECT_FALSE(file.RecordExists(3));
    EXPECT_EQ(file.ReadField(3, 1), std::nullopt);
    EXPECT_EQ(file.error(), kLegacyKeyNotFound);
    EXPECT_TRUE(file.RecordExists(2));
    EXPECT_EQ(file.ReadField(2, 1), std::optional<std::string>("new value"));
}

TEST(LegacyDataFile, RefusesDamagedHeaders) {
    struct Case {
        const char* name;
        std::uint16_t fileVersion;
        std::uint16_t expectedVersion;
        std::function<void(LegacyFileBuilder&)> damage;
        int error;
    };
    // Wraps a header change with a fresh Seal, so that only the intended check fails. Damage
    // applied without it must trip the checksum instead.
    const auto seal = [](auto change) {
        return [change](LegacyFileBuilder& b) {
            change(b.bytes());
            b.Seal();
        };
    };
    // The version cases show that a version 6 file opened as 7 or 6.2 gets its own mismatch error,
    // while a newer file opened as 6 gets the plain version error. Of the key lengths written, 8
    // is accepted, and 10 and 0 are refused. A header cut to 200 bytes, or no bytes at all, fails
    // the signature check.
    const Case cases[] = {
        {"signature", kV7, kV7, seal([](Bytes& h) { h[33] = 'f'; }), kLegacySignature},
        {"shorter than a header", kV7, kV7, [](LegacyFileBuilder& b) { b.bytes().resize(200); },
         kLegacySignature},
        {"empty", kV7, kV7, [](LegacyFileBuilder& b) { b.bytes().clear(); }, kLegacySignature},
        {"version 6 opened as 7", kV6, kV7, nullptr, kLegacyVersionSixMismatch},
        {"version 6 opened as 6.2", kV6, kV62, nullptr, kLegacyVersionSixMismatch},
        {"version 7 opened as 6", kV7, kV6, nullptr, kLegacyVersion},
        {"version 6.2 opened as 6", kV62, kV6, nullptr, kLegacyVersion},
        {"key length 10", kV7, kV7, seal([](Bytes& h) { PutWord(h, 82, 10); }), kLegacyKeyLength},
        {"key length 0", kV7, kV7, seal([](Bytes& h) { PutWord(h, 82, 0); }), kLegacyKeyLength},
        {"checksum word", kV7, kV7, [](LegacyFileBuilder& b) { b.bytes()[254] ^= 1; },
         kLegacyChecksum},
        {"prefix changed after sealing", kV7, kV7,
         [](LegacyFileBuilder& b) { b.bytes()[87] = 'X'; }, kLegacyChecksum},
        {"last summed byte changed", kV7, kV7, [](LegacyFileBuilder& b) { b.bytes()[253] = 1; },
         kLegacyChecksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyFileBuilder b(c.fileVersion);
        b.Record("WILL01", Contents({{"text"}}));
        if (c.damage) c.damage(b);
        LegacyDataFile file;
        EXPECT_FALSE(file.OpenBytes(b.bytes(), c.expectedVersion));
        EXPECT_EQ(file.error(), c.error);
        // After a failed open nothing can be read, not even the good record written before the
        // damage.
        EXPECT_FALSE(file.RecordExists(1));
        EXPECT_EQ(file.ReadField(1, 1), std::nullopt);
    }
}

TEST(LegacyDataFile, ChecksumCoversBytesBeyondThePrefix) {
    // Bytes between the prefix and the checksum are summed too; a header
    // sealed with them opens.
    LegacyFileBuilder b;
    // Offsets 200 and 253 lie between the prefix and the checksum word. Sealing after setting them
    // makes the open succeed, which shows that these bytes are summed.
    b.bytes()[200] = 0xFF;
    b.bytes()[253] = 0x80;
    b.Seal().Record("WILL01", Contents({{"ok"}}));
    auto file = OpenOrFail(b.bytes());
    EXPECT_EQ(file.ReadField(1, 1), std::optional<std::string>("ok"));
}

TEST(LegacyDataFile, DamagedRecordsEndTheScanWithAnError) {
    struct Case {
        const char* name;
        std::function<void(LegacyFileBuilder&)> add;
    };
    // Each damage comes after a good record, and the open must fail as a whole with kLegacyIndex
    // rather than keeping the records read so far. The extra marker is only the default marker's
    // four bytes, with no lengths or key after them. Cutting the file leaves 100 bytes of a
    // 0xFFFF-byte data area.
    const Case cases[] = {
        {"wrong marker", [](LegacyFileBuilder& b) { b.Record("WILL02", "data", 0, 0x1234ABCE); }},
        {"data area past the end",
         [](LegacyFileBuilder& b) {
             b.Record("WILL02", "data");
             b.bytes().pop_back();
         }},
        {"record header past the end",
         [](LegacyFileBuilder& b) {
             b.bytes().insert(b.bytes().end(), {0xCD, 0xAB, 0x34, 0x12});
         }},
        {"used length beyond the data area",
         [](LegacyFileBuilder& b) { b.RawRecord("WILL02", "data", 4, 5); }},
        {"huge allocated size",
         [](LegacyFileBuilder& b) {
             b.RawRecord("WILL02", "", 0xFFFF, 1);
             b.bytes().resize(b.bytes().size() - 0xFFFF + 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyFileBuilder b;
        b.Record("WILL01", Contents({{"first"}}));
        c.add(b);
        LegacyDataFile file;
        EXPECT_FALSE(file.OpenBytes(b.bytes(), kV7));
        EXPECT_EQ(file.error(), kLegacyIndex);
        EXPECT_FALSE(file.RecordExists(1));
    }
}

TEST(LegacyDataFile, EmptyRecordAreasAreSteppedOver) {
    LegacyFileBuilder b;
    // A zero-sized record with an empty key and a deleted empty record come first, and the scan
    // must step over both to reach WILL02.
    b.RawRecord("", "", 0, 0).Deleted("WILL01", "").Record("WILL02", Contents({{"after"}}));
    auto file = OpenOrFail(b.bytes());
    EXPECT_EQ(file.ReadField(2, 1), std::optional<std::string>("after"));
}

// The terminated field yields "Name": its text length is 4 and its extra-byte word is 1, and the
// extra byte is the zero, which is not returned. The untermined field yields "Yes": text length 2
// plus the one byte added by its non-zero extra word. The shorter text stops at 2 bytes, but the
// next field is still found by its full 5-byte data length. A text length of 40 over 3 bytes of
// data copies only "abc".
TEST(LegacyDataFile, StepsOverFieldsOfOddLength) {
    Field withTerminator{std::string("Name\0", 5)};
    withTerminator.textLength = 4;
    withTerminator.extraByte = 1;
    Field shorterText{"12345"};
    shorterText.textLength = 2;
    Field longerText{"abc"};
    longerText.textLength = 40; // the copy stays inside the field's data
    Field extraWithoutTerminator{"Yes"};
    extraWithoutTerminator.textLength = 2;
    extraWithoutTerminator.extraByte = 3;

    LegacyFileBuilder b;
    b.Record("WILL01", Contents({{"abc"},
                                 {"Z"},
                                 {""},
                                 withTerminator,
                                 shorterText,
                                 longerText,
                                 extraWithoutTerminator,
                                 {"last"}}));
    auto file = OpenOrFail(b.bytes());
    // An empty field reads as absent with kLegacyFieldBeyondRecord, yet the fields after it are
    // still reached.
    const std::vector<std::optional<std::string>> expected = {"abc", "Z",   std::nullopt, "Name",
                                                              "12",  "abc", "Yes",        "last"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(file.ReadField(1, static_cast<int>(i + 1)), expected[i]);
        EXPECT_EQ(file.error(), expected[i] ? kLegacyOk : kLegacyFieldBeyondRecord);
    }
}

TEST(LegacyDataFile, ReadsFieldsKeptInSeparateEntries) {
    // Flag 0x40 in byte 1 keeps the field's text in its own entry. As the keys below show, that
    // entry is WF, then the record in two digits, then the field in four digits, so record 3 field
    // 2 is WF030002. The entry text stops at its zero byte, giving 150 'L's, and a text length of
    // 4 clips the other entry to "Clip".
    Field separate{""};
    separate.flags = 0x40;
    separate.textLength = 200;
    Field separateHundred = separate;
    Field clipped = separate;
    clipped.textLength = 4;

    LegacyFileBuilder b;
    b.Record("WILL03", Contents({{"inline"}, separate, clipped}))
        .Record("WF030002", std::string(150, 'L') + std::string("\0tail", 5))
        .Record("WF030003", "Clipped here")
        .Record("WILL04", Contents({separate}))
        .Record("WILL100", Contents({separateHundred}))
        .Record("WF100001", "not reachable")
        .Record("SAFEKEEP", Contents({{"X"}, separate}));
    auto file = OpenOrFail(b.bytes());

    struct Case {
        int record;
        int field;
        std::optional<std::string> text;
        int error;
    };
    // Record 4 has the flag but no WF040001 entry. Record 100 is refused even though WF100001
    // exists, because its number does not fit the two digits of that key. SAFEKEEP's field 2 is
    // refused the same way.
    const Case cases[] = {
        {3, 1, "inline", kLegacyOk},
        {3, 2, std::string(150, 'L'), kLegacyOk},
        {3, 3, "Clip", kLegacyOk},
        {4, 1, std::nullopt, kLegacyKeyNotFound},               // its entry is missing
        {100, 1, std::nullopt, kLegacySeparateEntryNotAllowed}, // no room in the key
        {501, 1, "X", kLegacyOk},
        {501, 2, std::nullopt, kLegacySeparateEntryNotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << " field " << c.field);
        EXPECT_EQ(file.ReadField(c.record, c.field), c.text);
        EXPECT_EQ(file.error(), c.error);
    }
}

TEST(LegacyDataFile, FailsOnFieldsBeyondTheRecord) {
    Field overlong{"abcd"};
    overlong.dataLength = 1000; // steps past the record's end
    LegacyFileBuilder b;
    b.Record("WILL01", Contents({{"one"}, {"two"}}))
        .Record("WILL02", Contents({{"one"}}, 3)) // claims more fields than it holds
        .Record("WILL03", Contents({overlong, {"unreachable"}}))
        .Record("WILL04", "\x01") // too short for a field count
        .Record("WILL05", Contents({}))
        .Record("NOTE0001", std::string("\0after", 6));
    auto file = OpenOrFail(b.bytes());

    struct Case {
        int record;
        int field;
        int error;
    };
    // Fields 0 and -1 are out of range, and field 3 is past record 1's two fields. Record 2 claims
    // three fields but holds one. In record 3, the first field's data length of 1000 steps past
    // the record's end. Record 4 is one byte, too short for a count word. Record 5 has no fields,
    // and NOTE0001 is empty up to its leading zero.
    const Case cases[] = {
        {1, 0, kLegacyFieldBeyondRecord}, {1, -1, kLegacyFieldBeyondRecord},
        {1, 3, kLegacyFieldBeyondRecord}, {2, 2, kLegacyFieldBeyondRecord},
        {3, 2, kLegacyFieldBeyondRecord}, {4, 1, kLegacyEmptyEntry},
        {5, 1, kLegacyFieldBeyondRecord}, {2000, 1, kLegacyFieldBeyondRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << " field " << c.field);
        EXPECT_EQ(file.ReadField(c.record, c.field), std::nullopt);
        EXPECT_EQ(file.error(), c.error);
    }
    // The overlong field's own text is still there: only stepping past it fails.
    EXPECT_EQ(file.ReadField(3, 1), std::optional<std::string>("abcd"));
    EXPECT_EQ(file.ReadField(2, 1), std::optional<std::string>("one"));
}

TEST(LegacyDataFile, OpensFromDiskAndCloses) {
    // A version 6 file with prefix LEASE maps record 12 to the key LEASE12.
    LegacyFileBuilder b(kV6, "LEASE");
    b.Record("LEASE12", Contents({{"Tenant"}}));
    const std::string path = testing::TempDir() + "/legacy_data_file_test.dat";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.bytes().data()),
                  static_cast<std::streamsize>(b.bytes().size()));
    }
    LegacyDataFile file;
    ASSERT_TRUE(file.Open(path, kV6));
    EXPECT_EQ(file.keyPrefix(), "LEASE");
    EXPECT_EQ(file.ReadField(12, 1), std::optional<std::string>("Tenant"));
    // Close drops the loaded contents, so a record read before is no longer found. Opening the
    // deleted file then fails with kLegacyCannotRead.
    file.Close();
    EXPECT_FALSE(file.RecordExists(12));
    std::remove(path.c_str());

    EXPECT_FALSE(file.Open(path, kV6));
    EXPECT_EQ(file.error(), kLegacyCannotRead);
}

} // namespace
} // namespace lawcrate
