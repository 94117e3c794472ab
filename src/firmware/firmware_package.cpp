/*
 * Opens, checks and unpacks encrypted firmware packages, and masks images for some models.
 * DecodeFirmwarePackage builds the key text from the blob's size and version, decrypts the whole
 * blob with AES-EAX, checks the two stored lengths against the size, compares part 1 with its MD5
 * text, and then turns both hex parts into bytes. The key and nonce are 32-byte blocks from
 * PackageKeys with the key or nonce text written over their first bytes. IsMaskedModel,
 * FirmwareMask and ApplyFirmwareMask are separate steps on an image that is already decoded.
 */
#include "firmware/firmware_package.h"

#include "core/utils.h"
#include "firmware/package_keys.h"

#include <tomcrypt.h>

#include <algorithm>
#include <cstring>

namespace FirmwarePackage {

namespace {

constexpr std::size_t kHashTextLength = 32;
constexpr std::size_t kHeaderLength = 8;

// The block comes in by value, so the PackageKeys constant stays as it is. Bytes past the end of
// the text keep their values from the block, so the text "50001.2A" replaces only the first 8
// bytes.
std::array<uint8_t, 32> Overwritten(std::array<uint8_t, 32> block, const QByteArray& text)
{
    if (text.size() > static_cast<qsizetype>(block.size()))
        throw KeyTextError("key text longer than 32 bytes");
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }))
        throw KeyTextError("key text is not ASCII");
    std::copy(text.begin(), text.end(), block.begin());
    return block;
}

// Reads four bytes, least significant first: the bytes 10 27 00 00 give 10000.
uint32_t ReadU32(const Bytes& buffer, std::size_t at)
{
    return static_cast<uint32_t>(buffer[at]) | static_cast<uint32_t>(buffer[at + 1]) << 8 |
           static_cast<uint32_t>(buffer[at + 2]) << 16 | static_cast<uint32_t>(buffer[at + 3]) << 24;
}

// The text at a position (counted from 1) of the hardware; false beyond its end.
bool At(const std::string& hardware, std::size_t position, const char* text)
{
    const std::size_t n = std::strlen(text);
    // The size test comes before compare, so a text that runs past the end is false rather than
    // out of range. For "QX45_SL", position 6 is index 5, so At(…, 6, "SL") is true.
    return position >= 1 && hardware.size() >= position - 1 + n && hardware.compare(position - 1, n, text) == 0;
}

bool StartsWith(const std::string& text, const char* prefix) { return At(text, 1, prefix); }

bool DecodeHex(const QByteArray& text, Bytes& image)
{
    // Each two hex digits make one byte, so 10 digits give 5 bytes. An odd last digit has no byte
    // of its own.
    image.assign(static_cast<std::size_t>(text.size() / 2), 0);
    // The decode counts as good only when HexToBytes returns a positive count, so an empty hex
    // text fails here.
    return HexToBytes(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), image) > 0;
}

} // namespace

std::array<uint8_t, 32> KeyBlock(const QByteArray& keyText)
{
    return Overwritten(PackageKeys::kKeyBlock, keyText);
}

std::array<uint8_t, 32> NonceBlock(const QByteArray& nonceText)
{
    return Overwritten(PackageKeys::kNonceBlock, nonceText);
}

QByteArray PackageKeyText(std::size_t n, const QByteArray& version)
{
    // A 5000-byte blob with version "1.2A" gets the key text "50001.2A". The size in the text is
    // that of the encrypted blob.
    return QByteArray::number(static_cast<qulonglong>(n)) + version;
}

void EaxDecrypt(const ltc_cipher_descriptor& cipherDescriptor, const QByteArray& keyText, const QByteArray& nonceText,
                const uint8_t* input, uint8_t* output, std::size_t length)
{
    // register_cipher gives the slot index that eax_init needs, or -1 when it refuses.
    const int cipher = register_cipher(&cipherDescriptor);
    if (cipher == -1)
        throw CryptoError("wrong cipher");
    const std::array<uint8_t, 32> key = KeyBlock(keyText);
    const std::array<uint8_t, 32> nonce = NonceBlock(nonceText);
    eax_state eax;
    // No header data is given (null, length 0). eax_done is never called, so no tag is made or
    // checked, and a wrong key gives wrong plaintext instead of an error.
    if (eax_init(&eax, cipher, key.data(), key.size(), nonce.data(), nonce.size(), nullptr, 0) != CRYPT_OK)
        throw CryptoError("wrong cipher");
    // The library works in unsigned long pieces; a package never comes near its end.
    if (eax_decrypt(&eax, input, output, static_cast<unsigned long>(length)) != CRYPT_OK)
        throw CryptoError("wrong cipher");
}

void DecryptFirmwarePackage(const QByteArray& keyText, const uint8_t* input, std::size_t length, uint8_t* output)
{
    EaxDecrypt(aes_desc, keyText, QByteArray(PackageKeys::kNonceWord), input, output, length);
}

QString HashToHex(const ltc_hash_descriptor& hashDescriptor, const uint8_t* data, std::size_t length)
{
    const int hash = register_hash(&hashDescriptor);
    if (hash == -1)
        throw CryptoError("wrong hash");
    std::array<unsigned char, MAXBLOCKSIZE> digest{};
    // hash_memory reads this as the room in digest and writes back the real digest length, which
    // the hex loop then uses (16 for MD5).
    unsigned long size = hashDescriptor.hashsize;
    // The library stops the program on a null pointer, even for no bytes.
    static const uint8_t kNothing = 0;
    if (hash_memory(hash, data ? data : &kNothing, static_cast<unsigned long>(length), digest.data(), &size) != CRYPT_OK)
        throw CryptoError("wrong hash");
    QString hex;
    for (unsigned long i = 0; i < size; ++i)
        hex += QStringLiteral("%1").arg(digest[i], 2, 16, QLatin1Char('0'));
    return hex;
}

QString Md5Hex(const uint8_t* data, std::size_t length)
{
    return HashToHex(md5_desc, data, length);
}

QByteArray RemoveLineBreaks(const QByteArray& text, const std::function<void()>& perRemoval)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a CR right before an LF is removed, and the LF is skipped with it. A lone CR or LF
        // stays, so "AB\r\nCD\r" gives "ABCD\r" with one call to perRemoval.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            if (perRemoval)
                perRemoval();
            continue;
        }
        out.append(text[i]);
    }
    return out;
}

Decoded DecodeFirmwarePackage(const QByteArray& blob, const QByteArray& version,
                              const std::function<void()>& perRemoval)
{
    Decoded result;
    const auto n = static_cast<std::size_t>(blob.size());
    const QByteArray keyText = PackageKeyText(n, version);
    // Too short for its two lengths, or a key text the key block cannot take.
    if (n < kHeaderLength || keyText.size() > 32 ||
        std::any_of(keyText.begin(), keyText.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        result.error = QStringLiteral("File Error.");
        return result;
    }
    Bytes buffer(n, 0);
    DecryptFirmwarePackage(keyText, reinterpret_cast<const uint8_t*>(blob.constData()), n, buffer.data());

    // In 64 bits, so that no stored length can wrap a sum.
    const uint64_t l1 = ReadU32(buffer, 0);
    const uint64_t l2 = ReadU32(buffer, 4);
    // Each length must hold at least its 32-digit hash text, and both parts together with the
    // 8-byte header must fit in the blob. With n = 1000, l1 = 500 and l2 = 400, part 1 is bytes 8
    // to 475, hash 1 is 476 to 507, part 2 is 508 to 875, and 876 to 907 is the unchecked tail.
    if (l1 < kHashTextLength || l2 < kHashTextLength || l1 - kHashTextLength > n || l2 - kHashTextLength > n ||
        kHeaderLength + l1 + l2 > n) {
        result.error = QStringLiteral("File Error.");
        return result;
    }
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    const QByteArray part1(bytes + kHeaderLength, static_cast<qsizetype>(l1 - kHashTextLength));
    const QByteArray hash1(bytes + kHeaderLength + l1 - kHashTextLength, kHashTextLength);
    const QByteArray part2(bytes + kHeaderLength + l1, static_cast<qsizetype>(l2 - kHashTextLength));

    // The hash is taken over part 1 with its line breaks still in, and compared as Latin-1 text,
    // so the stored digits must be lower case.
    if (Md5Hex(reinterpret_cast<const uint8_t*>(part1.constData()), static_cast<std::size_t>(part1.size())).toLatin1() !=
        hash1) {
        result.error = QStringLiteral("Hash1 Error.");
        return result;
    }
    // If either image fails to decode, both are cleared, so a result never holds just one image.
    if (!DecodeHex(RemoveLineBreaks(part1, perRemoval), result.image1) ||
        !DecodeHex(RemoveLineBreaks(part2, perRemoval), result.image2)) {
        result.image1.clear();
        result.image2.clear();
        result.error = QStringLiteral("HtoD Error.");
    }
    return result;
}

bool IsMaskedModel(const std::string& controller, const std::string& hardware)
{
    if (controller == "Quorvane_V3" || controller == "Quorvane_HV_V3")
        return true;
    // The hardware must start with "QX4" and hold "SL", "SD" or "BSD" at position 6 or 7.
    if (controller == "CAR_ESC" && StartsWith(hardware, "QX4"))
        return At(hardware, 6, "SL") || At(hardware, 7, "SL") || At(hardware, 6, "SD") || At(hardware, 7, "SD") ||
               At(hardware, 6, "BSD") || At(hardware, 7, "BSD");
    if (controller == "BOAT_ESC" && StartsWith(hardware, "QX80"))
        return At(hardware, 6, "_YT");
    return false;
}

std::array<uint8_t, 16> FirmwareMask(const InfoBlock& blockB)
{
    std::array<uint8_t, 16> mask{};
    // Mask bytes 0 and 1 stay zero, so the first two bytes of every 16-byte block pass through
    // unchanged. Bytes 2 to 15 come from block B: 12–15, then 6–11, then 2–5.
    std::copy_n(blockB.begin() + 12, 4, mask.begin() + 2);
    std::copy_n(blockB.begin() + 6, 6, mask.begin() + 6);
    std::copy_n(blockB.begin() + 2, 4, mask.begin() + 12);
    return mask;
}

void ApplyFirmwareMask(Bytes& image, const std::array<uint8_t, 16>& mask)
{
    // XOR undoes itself, so applying the same mask twice gives back the image. A 40-byte image has
    // bytes 0–31 masked and bytes 32–39 left as they are.
    for (std::size_t block = 0; block + 16 <= image.size(); block += 16)
        for (std::size_t i = 0; i < 16; ++i)
            image[block + i] ^= mask[i];
}

} // namespace FirmwarePackage
