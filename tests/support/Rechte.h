#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root may read and write any file. While this lives, the calling thread gives up that right, so
// that file permissions hold for it as for an unprivileged user. `aktiv()` is false when the
// right could not be dropped (tests then skip what depends on it).
class OhneSchreibrechteUmgehung {
public:
    OhneSchreibrechteUmgehung() {
        kopf_.version = _LINUX_CAPABILITY_VERSION_3;
        kopf_.pid = 0;
        if (syscall(SYS_capget, &kopf_, alt_) != 0)
            return;
        __user_cap_data_struct neu[2] = {alt_[0], alt_[1]};
        neu[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        aktiv_ = syscall(SYS_capset, &kopf_, neu) == 0;
    }
    ~OhneSchreibrechteUmgehung() {
        if (aktiv_)
            syscall(SYS_capset, &kopf_, alt_);
    }
    bool aktiv() const { return aktiv_; }
    OhneSchreibrechteUmgehung(const OhneSchreibrechteUmgehung&) = delete;
    OhneSchreibrechteUmgehung& operator=(const OhneSchreibrechteUmgehung&) = delete;

private:
    __user_cap_header_struct kopf_{};
    __user_cap_data_struct alt_[2]{};
    bool aktiv_ = false;
};
