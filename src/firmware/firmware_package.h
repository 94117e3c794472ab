#pragma once

#include "core/device_state.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct ltc_cipher_descriptor;
struct ltc_hash_descriptor;

// Firmware packages: the blob a model database stores for one version,
// encrypted as a whole with AES-EAX (no header, no tag). Decrypted it holds
//
//   0          L1 (u32, little-endian) = length of part 1 + 32
//   4          L2 (u32, little-endian) = length of part 2 + 32
//   8          part 1: hex text of image 1, any number of CR LF breaks
//   8+L1-32    hash 1: MD5 of part 1 as stored, 32 lower-case hex digits
//   8+L1       part 2: hex text of image 2
//   8+L1+L2-32 32 bytes, not checked
//
// The key text of a package is its byte count in decimal followed by its
// version text.

namespace FirmwarePackage {

using Bytes = std::vector<uint8_t>;

// A cipher or hash that the crypto library refuses to register.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key text that does not fit the key block or is not ASCII.
class KeyTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 32-byte key and nonce of a package (the blocks of PackageKeys with the
// texts written over their first bytes). Throws KeyTextError for a text
// over 32 bytes or holding a byte above 127.
std::array<uint8_t, 32> KeyBlock(const QByteArray& keyText);
std::array<uint8_t, 32> NonceBlock(const QByteArray& nonceText);

// The key text of a package of n bytes for a version (UTF-8 as stored).
QByteArray PackageKeyText(std::size_t n, const QByteArray& version);

// EAX over the cipher with a 32-byte key and nonce and no header: length
// bytes of input into output, the tag neither made nor checked. Throws
// CryptoError ("wrong cipher") when the cipher cannot be registered.
void EaxDecrypt(const ltc_cipher_descriptor& cipher, const QByteArray& keyText, const QByteArray& nonceText, const uint8_t* input, uint8_t* output,
                std::size_t length);
// AES-EAX with our nonce word.
void DecryptFirmwarePackage(const QByteArray& keyText, const uint8_t* input, std::size_t length, uint8_t* output);

// The digest as lower-case hex digits. Throws CryptoError ("wrong hash")
// when the hash cannot be registered.
QString HashToHex(const ltc_hash_descriptor& hash, const uint8_t* data, std::size_t length);
// MD5 as 32 lower-case hex digits.
QString Md5Hex(const uint8_t* data, std::size_t length);

// The two images of a package, or why there are none: "File Error.",
// "Hash1 Error." or "HtoD Error.".
struct Decoded {
    QString error;
    Bytes image1;
    Bytes image2;
};
// perRemoval runs once for every CR LF pair taken out of the hex texts.
Decoded DecodeFirmwarePackage(const QByteArray& blob, const QByteArray& version,
                              const std::function<void()>& perRemoval = {});

// Every CR LF pair taken out, left to right; counts the removals.
QByteArray RemoveLineBreaks(const QByteArray& text, const std::function<void()>& perRemoval = {});

// The models whose images are XORed with a mask made from their device block B.
bool IsMaskedModel(const std::string& controller, const std::string& hardware);
std::array<uint8_t, 16> FirmwareMask(const InfoBlock& blockB);
// Every whole 16-byte block of the image XORed with the mask; a shorter
// last block stays as it is.
void ApplyFirmwareMask(Bytes& image, const std::array<uint8_t, 16>& mask);

} // namespace FirmwarePackage
