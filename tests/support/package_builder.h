#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// Makes firmware packages as the firmware producer's tools would: two
// images as hex text with a digest, encrypted as a whole with the key and
// nonce blocks the program uses. The knobs spoil one thing at a time, for
// the tests of what the program refuses.

namespace support {

using Bytes = std::vector<uint8_t>;

struct PackageShape {
    int lineLength = 32;        // hex digits between line breaks; 0: none
    QByteArray lineBreak = "\r\n";
    bool upperCaseDigits = false;
    bool upperCaseHash = false;
    bool wrongHash = false;     // the digest of something else
    int64_t l1Delta = 0;        // stored lengths off by this much
    int64_t l2Delta = 0;
    std::optional<uint32_t> l1; // stored lengths as given
    std::optional<uint32_t> l2;
    std::optional<QByteArray> part1; // a hex text as given (its digest still fits)
    std::optional<QByteArray> part2;
    int cutAfterEncryption = 0; // bytes taken off the end of the blob
};

// Hex text of an image, broken into lines as the shape says.
QByteArray HexText(const Bytes& image, const PackageShape& shape = {});

// The decrypted package.
QByteArray PlainPackage(const Bytes& image1, const Bytes& image2, const PackageShape& shape = {});

// AES-EAX with our key and nonce blocks; the key text is the byte count in
// decimal followed by the version.
QByteArray EncryptPackage(const QByteArray& plain, const QByteArray& version);

// A package as a model database stores it.
QByteArray MakePackage(const QByteArray& version, const Bytes& image1, const Bytes& image2,
                       const PackageShape& shape = {});

// Invented firmware: a recognisable header naming the version, then bytes
// that follow from the version, size bytes in all. The simulated speed
// controller reads the version back from what it was flashed with.
Bytes InventedImage(const QByteArray& version, int part, std::size_t size);

} // namespace support
