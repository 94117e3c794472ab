#pragma once

// What every harness shares: a check that stops the run with a message the
// fuzzer keeps beside the input, the start-up (fuzz_support.cpp: quiet Qt
// logging, since a warning per input would cost more than the parse itself,
// and the Qt application object the harness asks for) and the conversions
// of raw input.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

// A promise of the program that the input broke: abort, so libFuzzer
// saves the input as a crash.
#define FUZZ_CHECK(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: broken promise: %s (%s)\n", __FILE__, __LINE__, #condition,                  \
                         std::string(message).c_str());                                                                \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace fuzz {

// The Qt application object a harness needs: none, one for the event pump
// of the link's waits, or one with widgets on the offscreen platform.
enum class Application { None, Core, Widgets };
// Each harness defines it, e.g.
//     const fuzz::Application fuzz::kApplication = fuzz::Application::None;
extern const Application kApplication;

inline QByteArray Bytes(const uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// As the program reads its text files: UTF-8, invalid sequences replaced.
inline QString Text(const uint8_t* data, std::size_t size) { return QString::fromUtf8(Bytes(data, size)); }

inline QString Text(FuzzedDataProvider& in, std::size_t maxLength)
{
    return QString::fromStdString(in.ConsumeRandomLengthString(maxLength));
}

inline std::string Printable(const QString& text) { return text.left(200).toStdString(); }

} // namespace fuzz
