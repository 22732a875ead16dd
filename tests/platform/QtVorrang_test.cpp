// Priority for a run: what a user without privileges gets on a desktop without RealtimeKit
// (nothing, and the run goes on), and what is granted where the limits allow real-time priority
// (and given back afterwards).
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "adapter/QtVorrang.h"

namespace {

int fadenPolitik() {
    return sched_getscheduler(static_cast<pid_t>(syscall(SYS_gettid)));
}

// While this lives, the calling thread has no CAP_SYS_NICE: scheduling limits hold for it as for
// an ordinary user. aktiv() is false where that could not be arranged.
class OhneVorrangsrecht {
public:
    OhneVorrangsrecht() {
        kopf_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &kopf_, alt_) != 0)
            return;
        __user_cap_data_struct neu[2] = {alt_[0], alt_[1]};
        neu[0].effective &= ~(1u << CAP_SYS_NICE);
        aktiv_ = syscall(SYS_capset, &kopf_, neu) == 0;
    }
    ~OhneVorrangsrecht() {
        if (aktiv_)
            syscall(SYS_capset, &kopf_, alt_);
    }
    bool aktiv() const { return aktiv_; }

private:
    __user_cap_header_struct kopf_{};
    __user_cap_data_struct alt_[2]{};
    bool aktiv_ = false;
};

}  // namespace

// No system bus (so no RealtimeKit), no real-time or nice allowance: nothing is granted, nothing
// changes, and giving back is harmless.
TEST(QtVorrang, OhneRechteUndOhneRealtimeKitBleibtAllesNormal) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/glitzer-system-bus");
    rlimit echtzeit{0, 0};
    rlimit nice{0, 0};
    rlimit alteEchtzeit{};
    rlimit alterNice{};
    getrlimit(RLIMIT_RTPRIO, &alteEchtzeit);
    getrlimit(RLIMIT_NICE, &alterNice);
    OhneVorrangsrecht ohne;
    if (!ohne.aktiv() || setrlimit(RLIMIT_RTPRIO, &echtzeit) != 0 ||
        setrlimit(RLIMIT_NICE, &nice) != 0)
        GTEST_SKIP() << "cannot take the scheduling allowances away here";
    const int niceVorher = getpriority(PRIO_PROCESS, 0);
    {
        QtVorrang vorrang;
        EXPECT_EQ(vorrang.anheben(), Vorrang::Stufe::Keine);
        EXPECT_STREQ(vorrang.weg(), "keiner");
        EXPECT_EQ(fadenPolitik(), SCHED_OTHER);
        vorrang.zuruecksetzen();
    }
    EXPECT_EQ(fadenPolitik(), SCHED_OTHER);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), niceVorher);
    setrlimit(RLIMIT_RTPRIO, &alteEchtzeit);
    setrlimit(RLIMIT_NICE, &alterNice);
}

// Where the limits allow it (root, or an rtprio allowance), the thread runs SCHED_FIFO with a
// CPU-time limit, and is back at normal priority afterwards.
TEST(QtVorrang, EchtzeitWoErlaubtUndZurueck) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/glitzer-system-bus");
    QtVorrang vorrang;
    const Vorrang::Stufe stufe = vorrang.anheben();
    if (stufe != Vorrang::Stufe::Echtzeit)
        GTEST_SKIP() << "real-time priority is not allowed here (got " << vorrang.weg() << ")";
    EXPECT_STREQ(vorrang.weg(), "SCHED_FIFO");
    EXPECT_EQ(fadenPolitik(), SCHED_FIFO);
    rlimit grenze{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &grenze), 0);
    EXPECT_NE(grenze.rlim_cur, RLIM_INFINITY);
    EXPECT_LE(grenze.rlim_max, 400000u);
    EXPECT_EQ(vorrang.anheben(), Vorrang::Stufe::Echtzeit);  // asked twice: still once
    vorrang.zuruecksetzen();
    EXPECT_EQ(fadenPolitik(), SCHED_OTHER);
}
