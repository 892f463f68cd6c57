#pragma once

#include <sodium.h>
#include <stdexcept>

// libsodium must be initialised once before its first use; later calls are cheap.
inline void EnsureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}
