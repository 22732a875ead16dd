#pragma once

// The load of the benchmarks' "--last" runs: a spinning child process per core.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

inline std::vector<pid_t> lastStarten() {
    std::vector<pid_t> kinder;
    const unsigned kerne = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < kerne; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Ends with the benchmark, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            volatile unsigned long x = 0;
            for (;;)
                x = x + 1;
        }
        if (pid > 0)
            kinder.push_back(pid);
    }
    return kinder;
}

inline void lastBeenden(const std::vector<pid_t>& kinder) {
    for (pid_t pid : kinder) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}
