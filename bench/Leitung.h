#pragma once

// What the benchmarks' watcher processes and the program side share: the monotonic clock in
// milliseconds and whole reads and writes on the pipes between them.

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace leitung {

inline double monotonMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline bool ganzSchreiben(int fd, const void* daten, size_t laenge) {
    const char* p = static_cast<const char*>(daten);
    while (laenge > 0) {
        const ssize_t n = write(fd, p, laenge);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        laenge -= static_cast<size_t>(n);
    }
    return true;
}

inline bool ganzLesen(int fd, void* daten, size_t laenge) {
    char* p = static_cast<char*>(daten);
    while (laenge > 0) {
        const ssize_t n = read(fd, p, laenge);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        laenge -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace leitung
