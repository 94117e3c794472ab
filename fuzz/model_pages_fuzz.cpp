// A model section of "lang.ini" as the window shows it: its definition read,
// its pages built with every control (a typing error in a group list ends
// the build with a conversion error, as in the window), then a device image
// decoded into them and encoded again. Any section, however damaged, builds
// without a crash or undefined behaviour.
//
// Input: one byte choosing the device family and framing, then the ini text.
#include "codec_samples.h"
#include "core/ini_document.h"
#include "core/utils.h"
#include "fuzz_support.h"
#include "pages/model_definitions.h"

#include <QCoreApplication>
#include <QEvent>

const fuzz::Application fuzz::kApplication = fuzz::Application::Widgets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& devices = codec_fixture::kDevices;
    const codec_fixture::Device& device = devices[data[0] % std::size(devices)];
    const IniDocument ini = IniDocument::FromText(fuzz::Text(data + 1, size - 1));
    const QStringList sections = ini.SectionNames();
    if (sections.isEmpty())
        return 0;
    VERSION model;
    LoadModelDefinition(ini, ChooseCandidates(ini, sections.first(), DeviceIdentity{}), model);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    codec_fixture::Pages pages(device, model);
    try {
        pages.Build();
    } catch (const ConversionError&) {
        // The window shows the error; the pages before it stay.
    }
    // A device image of the bytes after the section's text, as far as they go.
    auto& buffer = pages.state->FDeviceBuffer;
    for (std::size_t k = 0; k < buffer.size() && k < size; ++k)
        buffer[k] = data[size - 1 - k];
    (void)pages.Decode();
    pages.Encode();
    return 0;
}
