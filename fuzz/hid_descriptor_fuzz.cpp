// A device's HID report descriptor, from which the link takes its report
// lengths: any descriptor gives lengths of 1 to 65 bytes.
#include "fuzz_support.h"
#include "link/hid_descriptor.h"

#include <span>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const ReportLengths lengths = ReportLengthsFromDescriptor(std::span(data, size));
    FUZZ_CHECK(lengths.input >= 1 && lengths.input <= 65, std::to_string(lengths.input));
    FUZZ_CHECK(lengths.output >= 1 && lengths.output <= 65, std::to_string(lengths.output));
    return 0;
}
