#pragma once

#include <cstdio>
#include <cstdlib>

// A violated property stops the fuzzer with the condition and its line; libFuzzer keeps the
// input that did it.
#define PRUEFEN(bedingung)                                                                 \
    do {                                                                                   \
        if (!(bedingung)) {                                                                \
            std::fprintf(stderr, "%s:%d: verletzt: %s\n", __FILE__, __LINE__, #bedingung); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
