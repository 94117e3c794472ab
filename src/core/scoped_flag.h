#pragma once

// Sets a flag for the life of a scope and puts its previous value back on
// every way out, also when an error leaves the scope.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true)
        : FFlag(flag)
        , FPrevious(flag)
    {
        FFlag = value;
    }
    ~ScopedFlag() { FFlag = FPrevious; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& FFlag;
    bool FPrevious;
};
