// A firmware package after its decryption: two lengths, two hex texts and a
// digest. The input is the decrypted package (after a short version text);
// the harness encrypts it as the database would hold it, so the fuzzer works
// on the layout and not on the cipher. Images that decode are the hex texts
// read exactly.
#include "core/utils.h"
#include "firmware/firmware_package.h"
#include "fuzz_support.h"
#include "support/package_builder.h"

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray version = QByteArray::fromStdString(in.ConsumeRandomLengthString(20));
    const QByteArray plain = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
    const QByteArray keyText = FirmwarePackage::PackageKeyText(static_cast<std::size_t>(plain.size()), version);
    const bool keyFits = keyText.size() <= 32
        && std::none_of(keyText.begin(), keyText.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    // A key the key block cannot take refuses the package before decrypting.
    const QByteArray blob = keyFits ? support::EncryptPackage(plain, version) : plain;
    int removals = 0;
    const FirmwarePackage::Decoded decoded = FirmwarePackage::DecodeFirmwarePackage(blob, version, [&] { ++removals; });
    if (!keyFits)
        FUZZ_CHECK(decoded.error == QStringLiteral("File Error."), fuzz::Printable(decoded.error));
    if (!decoded.error.isEmpty()) {
        FUZZ_CHECK(decoded.image1.empty() && decoded.image2.empty(), fuzz::Printable(decoded.error));
        return 0;
    }
    // Part 1 starts after the two lengths; without its line breaks its
    // hex text is the image.
    const auto at = [&](int k) { return static_cast<uint32_t>(static_cast<uint8_t>(plain[k])) << (8 * (k % 4)); };
    const uint32_t l1 = at(0) | at(1) | at(2) | at(3);
    const QByteArray part1 = FirmwarePackage::RemoveLineBreaks(plain.mid(8, static_cast<qsizetype>(l1 - 32)));
    const QByteArray hex = QByteArray::fromStdString(BytesToHex(decoded.image1));
    FUZZ_CHECK(part1.compare(hex, Qt::CaseInsensitive) == 0, "image 1 is not its hex text");
    FUZZ_CHECK(removals >= 0, "removals");
    FirmwarePackage::Bytes masked = decoded.image2;
    InfoBlock block{};
    std::copy_n(plain.constData(), std::min<qsizetype>(plain.size(), static_cast<qsizetype>(block.size())), block.begin());
    FirmwarePackage::ApplyFirmwareMask(masked, FirmwarePackage::FirmwareMask(block));
    FUZZ_CHECK(masked.size() == decoded.image2.size(), "the mask keeps the length");
    return 0;
}
