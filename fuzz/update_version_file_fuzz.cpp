// The version file "version_control.xml", the local copy and the update
// server's. The input's last byte chooses the product and the language; the
// same text is read as the local copy, then as the server copy, and the
// versions it gave are compared.
#include "firmware/update_version_file.h"
#include "fuzz_support.h"

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t options = in.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> rest = in.ConsumeRemainingBytes<uint8_t>();
    const QByteArray xml = fuzz::Bytes(rest.data(), rest.size());
    const UpdateProduct product = options & 1 ? UpdateProduct::Database : UpdateProduct::Software;
    const bool chinese = options & 2;

    VersionRecord record;
    ReadLocalVersions(xml, record);
    const VersionRecord local = record;
    const QString remoteFault = ReadRemoteVersions(xml, product, chinese, record);
    // Reading the server's copy never touches what the local one gave.
    FUZZ_CHECK(record.FLocalSoftwareVersion == local.FLocalSoftwareVersion
                   && record.FLocalDatabaseVersion == local.FLocalDatabaseVersion
                   && record.FLocalSoftwareCode == local.FLocalSoftwareCode
                   && record.FLocalDatabaseCode == local.FLocalDatabaseCode && record.FVersionCodes == local.FVersionCodes,
               fuzz::Printable(remoteFault));

    IsNewer(record, product);
    // A version is never newer than itself, and of two different texts at
    // most one sorts first.
    const QString& installed = product == UpdateProduct::Software ? record.FLocalSoftwareVersion : record.FLocalDatabaseVersion;
    const QString& offered = product == UpdateProduct::Software ? record.FRemoteSoftwareVersion : record.FRemoteDatabaseVersion;
    FUZZ_CHECK(!VersionLess(installed, installed), fuzz::Printable(installed));
    FUZZ_CHECK(!(VersionLess(installed, offered) && VersionLess(offered, installed)), fuzz::Printable(offered));
    return 0;
}
