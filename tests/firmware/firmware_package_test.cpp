/*
 * Tests decoding of firmware packages. A blob is decrypted with a key built from a text of length
 * and version. It is then split into two hex images, each checked against an MD5 hash. Each
 * failing stage yields its own error text: "File Error." for layout and decryption, "Hash1 Error."
 * for hashes, and "HtoD Error." for hex digits. support::MakePackage builds valid packages and
 * bends them through a PackageShape. Further tests cover which models are masked and how a 16-byte
 * mask is taken from an info block and XORed over an image.
 */
#include "firmware/firmware_package.h"

#include "support/package_builder.h"

#include <gtest/gtest.h>

using namespace FirmwarePackage;

namespace {

// The bytes are seed + 7 * i, wrapping at 256. For example, Image(3, 1) gives 01 08 0F.
Bytes Image(std::size_t n, uint8_t seed)
{
    Bytes image(n);
    for (std::size_t i = 0; i < n; ++i)
        image[i] = static_cast<uint8_t>(seed + 7 * i);
    return image;
}

// A package of version "V1.0A" encrypted by another EAX implementation
// (Python's pycryptodome) with our key and nonce blocks: image 1 is the
// bytes 00..13 with a CR LF after 32 hex digits, image 2 DE AD BE EF 01 in
// upper-case digits.
const char* const kKnownPackage =
    "5c5815af0ee863912f938a401301ce21fc841550fe0d6f99c8f5be2fca32b5c3"
    "7a663fc45de547d232c55467ae08ea7ce9fb4841df7fde2996e88b33290606da"
    "981df5beddb23de4cf6716c6af53f358fcaa28bd083d710d17d2077deb854d6c"
    "1ec6debfbc323a9001078abdbf56026207b3c2f059cc784ea4c2632f";
// The plaintext that DecryptFirmwarePackage must write for kKnownPackage, compared as lower-case
// hex.
const char* const kKnownPlain =
    "4a0000002a00000030303031303230333034303530363037303830393061306230633064306530660d0a3130313131323133"
    "6636303266396264626266363630343231326166353939646366663535333163444541444245454630310000000000000000"
    "000000000000000000000000000000000000000000000000";

TEST(FirmwarePackageTest, DecryptsAPackageMadeByAnotherImplementation)
{
    const QByteArray blob = QByteArray::fromHex(kKnownPackage);
    ASSERT_EQ(blob.size(), 124);
    QByteArray plain(blob.size(), '\0');
    // The key text is the blob's length in decimal, 124, followed by the version.
    DecryptFirmwarePackage("124V1.0A", reinterpret_cast<const uint8_t*>(blob.constData()),
                           static_cast<std::size_t>(blob.size()), reinterpret_cast<uint8_t*>(plain.data()));
    EXPECT_EQ(plain.toHex(), QByteArray(kKnownPlain));

    const Decoded decoded = DecodeFirmwarePackage(blob, "V1.0A");
    EXPECT_EQ(decoded.error, "");
    Bytes first(20);
    for (uint8_t i = 0; i < 20; ++i)
        first[i] = i;
    EXPECT_EQ(decoded.image1, first);
    EXPECT_EQ(decoded.image2, (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01}));
    // The version is part of the key: another version reads garbage.
    EXPECT_EQ(DecodeFirmwarePackage(blob, "V1.0").error, "File Error.");
}

// These are the well-known MD5 digests of "abc" and of empty input. A null pointer with length
// zero is accepted.
TEST(FirmwarePackageTest, Md5IsLowerCaseHex)
{
    const QByteArray abc = "abc";
    EXPECT_EQ(Md5Hex(reinterpret_cast<const uint8_t*>(abc.constData()), 3), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FirmwarePackageTest, LineBreaksOrNoneDecodeTheSame)
{
    const Bytes one = Image(100, 3), two = Image(37, 9);
    for (int lineLength : {0, 32, 2, 198}) {
        support::PackageShape shape;
        shape.lineLength = lineLength;
        const Decoded d = DecodeFirmwarePackage(support::MakePackage("2.0.1A", one, two, shape), "2.0.1A");
        EXPECT_EQ(d.error, "") << lineLength;
        EXPECT_EQ(d.image1, one) << lineLength;
        EXPECT_EQ(d.image2, two) << lineLength;
    }
    int removals = 0;
    // Only CR LF pairs are removed. The leading "\r\n\r\n" counts two, the "\r\n" inside
    // "\n\r\r\n" counts one and leaves "\n\r", and the final lone "\r" stays, making 3 removals.
    EXPECT_EQ(RemoveLineBreaks("ab\r\n\r\ncd\n\r\r\nef\r", [&] { ++removals; }), "abcd\n\ref\r");
    EXPECT_EQ(removals, 3);
}

struct BadPackage {
    const char* name;
    support::PackageShape shape;
    const char* error;
};

std::ostream& operator<<(std::ostream& out, const BadPackage& b) { return out << b.name; }

class BadPackages : public ::testing::TestWithParam<BadPackage> {};

TEST_P(BadPackages, AreRefusedWithTheirText)
{
    const BadPackage& b = GetParam();
    // After any refusal, both images come back empty.
    const Decoded d = DecodeFirmwarePackage(support::MakePackage("V3.1A", Image(64, 1), Image(40, 2), b.shape), "V3.1A");
    EXPECT_EQ(d.error, QString::fromLatin1(b.error));
    EXPECT_TRUE(d.image1.empty());
    EXPECT_TRUE(d.image2.empty());
}

// Applies one change to a default shape, so each case below states only its own flaw.
support::PackageShape Shape(const std::function<void(support::PackageShape&)>& change)
{
    support::PackageShape shape;
    change(shape);
    return shape;
}

// In LengthsThatWouldWrap, 0xFFFFFFF0 + 0x40 wraps a 32-bit sum to 0x30, which must still be
// refused. A lone "\n" fails as hex, since only CR LF pairs are removed.
INSTANTIATE_TEST_SUITE_P(
    Package, BadPackages,
    ::testing::Values(
        BadPackage{"LengthBelow32", Shape([](auto& s) { s.l1 = 31; }), "File Error."},
        BadPackage{"SecondLengthBelow32", Shape([](auto& s) { s.l2 = 0; }), "File Error."},
        BadPackage{"LayoutPastTheEnd", Shape([](auto& s) { s.l2Delta = 40; }), "File Error."},
        BadPackage{"LengthsThatWouldWrap", Shape([](auto& s) { s.l1 = 0xFFFFFFF0u; s.l2 = 0x40u; }), "File Error."},
        BadPackage{"BlobCutShort", Shape([](auto& s) { s.cutAfterEncryption = 20; }), "File Error."},
        BadPackage{"UpperCaseHash", Shape([](auto& s) { s.upperCaseHash = true; }), "Hash1 Error."},
        BadPackage{"WrongHash", Shape([](auto& s) { s.wrongHash = true; }), "Hash1 Error."},
        BadPackage{"LoneLineFeed", Shape([](auto& s) { s.lineBreak = "\n"; }), "HtoD Error."},
        BadPackage{"NotHex", Shape([](auto& s) { s.part2 = QByteArray("00112g"); }), "HtoD Error."},
        BadPackage{"OddDigits", Shape([](auto& s) { s.part1 = QByteArray("001"); }), "HtoD Error."},
        BadPackage{"EmptyPart", Shape([](auto& s) { s.part2 = QByteArray(); }), "HtoD Error."}),
    [](const auto& info) { return std::string(info.param.name); });

// The hash must be in lower case, but the image digits may be in upper case.
TEST(FirmwarePackageTest, UpperCaseDigitsAreHexToo)
{
    support::PackageShape shape;
    shape.upperCaseDigits = true;
    EXPECT_EQ(DecodeFirmwarePackage(support::MakePackage("V1", Image(33, 5), Image(16, 6), shape), "V1").image1,
              Image(33, 5));
}

// KeyBlock throws at 33 bytes, so a three-digit length plus a 30-character version is one byte too
// long. A non-ASCII version is refused too.
TEST(FirmwarePackageTest, KeyTextsThatDoNotFitAreRefused)
{
    EXPECT_EQ(DecodeFirmwarePackage(QByteArray(7, 'x'), "V1").error, "File Error.");
    EXPECT_EQ(DecodeFirmwarePackage(QByteArray(), "V1").error, "File Error.");
    // Three digits of length and 30 of version: 33 bytes of key text.
    EXPECT_EQ(DecodeFirmwarePackage(QByteArray(100, 'x'), QByteArray(30, 'v')).error, "File Error.");
    EXPECT_EQ(DecodeFirmwarePackage(QByteArray(100, 'x'), "V\xC3\xA9").error, "File Error.");
    EXPECT_THROW(KeyBlock(QByteArray(33, 'k')), KeyTextError);
    // The key text is copied from the start of the block in order, so byte 2 of "12V" is 'V'.
    EXPECT_EQ(KeyBlock("12V")[2], 'V');
}

// Several plain pairs sit next to a masked one. For BOAT_ESC, "QX80A_YT" is masked, while
// "QX80AB_YT" and "QX81A_YT" are not.
TEST(FirmwareMaskTest, MaskedModelsByFamilyAndHardware)
{
    const std::pair<const char*, const char*> masked[] = {
        {"Quorvane_V3", "anything"}, {"Quorvane_HV_V3", ""},  {"CAR_ESC", "QX4A-SL01"}, {"CAR_ESC", "QX4AB-SL0"},
        {"CAR_ESC", "QX4A-SD"},      {"CAR_ESC", "QX4AB-SD"}, {"CAR_ESC", "QX4ABCBSD"}, {"BOAT_ESC", "QX80A_YT"}};
    const std::pair<const char*, const char*> plain[] = {
        {"Quorvane_V4", "QX4A-SL01"}, {"CAR_ESC", "QX4ABC-SL"}, {"CAR_ESC", "QX5A-SL01"}, {"CAR_ESC", "QX4A-S"},
        {"CAR_ESC", "TRELQUIST_456"}, {"BOAT_ESC", "QX80AB_YT"}, {"BOAT_ESC", "QX81A_YT"}, {"BOAT_ESC", "QX4A-KZ"}};
    for (const auto& [controller, hardware] : masked)
        EXPECT_TRUE(IsMaskedModel(controller, hardware)) << controller << " " << hardware;
    for (const auto& [controller, hardware] : plain)
        EXPECT_FALSE(IsMaskedModel(controller, hardware)) << controller << " " << hardware;
}

TEST(FirmwareMaskTest, TheMaskTakesBlockBytesAndLeavesAShortTail)
{
    InfoBlock block{};
    for (uint8_t i = 0; i < 16; ++i)
        block[i] = static_cast<uint8_t>(0x10 + i);
    // From block bytes 0x10 to 0x1F: mask bytes 0 and 1 are zero, bytes 2 to 5 come from
    // block[12..15], bytes 6 to 11 from block[6..11], and bytes 12 to 15 from block[2..5].
    const std::array<uint8_t, 16> mask = FirmwareMask(block);
    EXPECT_EQ(mask, (std::array<uint8_t, 16>{0, 0, 0x1C, 0x1D, 0x1E, 0x1F, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x12,
                                             0x13, 0x14, 0x15}));
    Bytes image(35, 0xFF);
    // The mask repeats every 16 bytes, and a final group shorter than 16 is left alone. Of 35
    // bytes, 0 to 31 are XORed and 32 to 34 keep 0xFF.
    ApplyFirmwareMask(image, mask);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(image[i], 0xFF ^ mask[i % 16]) << i;
    for (std::size_t i = 32; i < 35; ++i)
        EXPECT_EQ(image[i], 0xFF) << i;
}

} // namespace
