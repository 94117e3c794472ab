/*
 * Builds firmware package blobs for the tests. HexText spells an image in hex digits with line
 * breaks. PlainPackage lays out two little-endian lengths, part 1, the MD5 hex digest of part 1,
 * part 2 and a 32-byte zero field. EncryptPackage encrypts the whole with AES in EAX mode under
 * the program's own key and nonce blocks. MakePackage chains the two and trims the end, and
 * InventedImage makes repeatable image bytes.
 */
#include "support/package_builder.h"

#include "firmware/firmware_package.h"
#include "firmware/package_keys.h"

#include <QCryptographicHash>
#include <stdexcept>
#include <tomcrypt.h>

namespace support {

namespace {

void PutU32(QByteArray& out, uint32_t v)
{
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray HexText(const Bytes& image, const PackageShape& shape)
{
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()))
                               .toHex();
    QByteArray text;
    for (qsizetype i = 0; i < hex.size(); ++i) {
        // Breaks are counted in hex digits: 32 digits make 16 image bytes per line, and no break
        // follows the last line.
        if (shape.lineLength > 0 && i > 0 && i % shape.lineLength == 0)
            text += shape.lineBreak;
        text += shape.upperCaseDigits ? static_cast<char>(std::toupper(hex[i])) : hex[i];
    }
    return text;
}

QByteArray PlainPackage(const Bytes& image1, const Bytes& image2, const PackageShape& shape)
{
    const QByteArray part1 = shape.part1 ? *shape.part1 : HexText(image1, shape);
    const QByteArray part2 = shape.part2 ? *shape.part2 : HexText(image2, shape);
    QByteArray hash = QCryptographicHash::hash(shape.wrongHash ? part1 + "x" : part1, QCryptographicHash::Md5).toHex();
    if (shape.upperCaseHash)
        hash = hash.toUpper();
    // E.g. a 1024-byte image without breaks is 2048 digits, so 2080 is stored unless a delta or a
    // fixed length is given.
    const auto l1 = shape.l1 ? *shape.l1 : static_cast<uint32_t>(part1.size() + 32 + shape.l1Delta);
    const auto l2 = shape.l2 ? *shape.l2 : static_cast<uint32_t>(part2.size() + 32 + shape.l2Delta);
    QByteArray plain;
    PutU32(plain, l1);
    PutU32(plain, l2);
    plain += part1 + hash + part2;
    plain += QByteArray(32, '\0'); // the field after part 2
    return plain;
}

QByteArray EncryptPackage(const QByteArray& plain, const QByteArray& version)
{
    const int cipher = register_cipher(&aes_desc);
    // The key text depends on the plain size and the version, so a blob only opens with both. Only
    // the ciphertext is kept, as long as the plain text, with no tag.
    const auto key = FirmwarePackage::KeyBlock(FirmwarePackage::PackageKeyText(static_cast<std::size_t>(plain.size()), version));
    const auto nonce = FirmwarePackage::NonceBlock(PackageKeys::kNonceWord);
    eax_state eax;
    QByteArray blob(plain.size(), '\0');
    // register_cipher gives -1 on failure; any libtomcrypt error ends in the exception.
    if (cipher == -1 || eax_init(&eax, cipher, key.data(), key.size(), nonce.data(), nonce.size(), nullptr, 0) != CRYPT_OK ||
        eax_encrypt(&eax, reinterpret_cast<const unsigned char*>(plain.constData()),
                    reinterpret_cast<unsigned char*>(blob.data()), static_cast<unsigned long>(plain.size())) != CRYPT_OK)
        throw std::runtime_error("the package cannot be encrypted");
    return blob;
}

QByteArray MakePackage(const QByteArray& version, const Bytes& image1, const Bytes& image2, const PackageShape& shape)
{
    QByteArray blob = EncryptPackage(PlainPackage(image1, image2, shape), version);
    // Trimming more bytes than the blob holds leaves it empty.
    blob.chop(shape.cutAfterEncryption);
    return blob;
}

Bytes InventedImage(const QByteArray& version, int part, std::size_t size)
{
    // The head is "QFW", the part number, the version and a NUL; it opens the image verbatim, cut
    // short when size is smaller.
    const QByteArray head = "QFW" + QByteArray::number(part) + version + '\0';
    Bytes image(size, 0);
    // A simple generator seeded by the version and part, so that every
    // version's images differ and a build makes the same bytes every time.
    uint32_t state = 2166136261u;
    for (const char c : head)
        state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        image[i] = i < static_cast<std::size_t>(head.size()) ? static_cast<uint8_t>(head[static_cast<qsizetype>(i)])
                                                            : static_cast<uint8_t>(state >> 24);
    }
    return image;
}

} // namespace support
