// Any settings image decoded into the pages of any sample model (see
// codec_samples.h). Unless the decode refuses the image for a write (a value
// out of range), encoding the pages again without a change gives back every
// byte of the image.
//
// Input: one byte choosing the model, then the image from byte 0 of the
// device buffer (the rest of the buffer zero).
#include "codec_samples.h"
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QEvent>

const fuzz::Application fuzz::kApplication = fuzz::Application::Widgets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& samples = fuzz::CodecSamples();
    // Whatever the pages of the previous input left to delete later goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fresh pages for every input, so that a crash reproduces from its input alone.
    const auto pages = fuzz::BuildPages(samples[data[0] % samples.size()]);

    auto& buffer = pages->state->FDeviceBuffer;
    std::copy_n(data + 1, std::min(size - 1, buffer.size()), buffer.begin());
    const auto before = buffer;
    const DecodeOutcome outcome = pages->Decode();
    pages->Encode();
    if (!outcome.pleaseUpgrade && !pages->state->FValueOutOfRange) {
        for (std::size_t k = 0; k < buffer.size(); ++k)
            FUZZ_CHECK(buffer[k] == before[k], "byte " + std::to_string(k) + ": " + std::to_string(before[k]) + " became "
                                                   + std::to_string(buffer[k]) + "; parameter errors: "
                                                   + outcome.parameterErrors.join(u' ').toStdString());
    }
    return 0;
}
