#pragma once

#include <csignal>
#include <sys/resource.h>

namespace support {

// While it lives, no byte can be written into any regular file by this
// process: the file size limit is 0, so a write fails with EFBIG (the
// SIGXFSZ that would end the process is ignored meanwhile). Opening,
// creating and emptying files still work, which is exactly what exposes a
// writer that empties a file before it knows the new text is on the disk.
// Unlike a read-only folder, the limit binds root too, so tests that need a
// failed write run under any user.
class RefusedWrites {
public:
    RefusedWrites()
    {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FLimit);
        rlimit none = FLimit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~RefusedWrites()
    {
        setrlimit(RLIMIT_FSIZE, &FLimit);
        std::signal(SIGXFSZ, FSignal);
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    rlimit FLimit{};
    void (*FSignal)(int) = nullptr;
};

} // namespace support
