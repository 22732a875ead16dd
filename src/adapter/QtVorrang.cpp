#include "adapter/QtVorrang.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

constexpr int echtzeitStufe = 10;            // of 1..99; audio servers take about this
constexpr rlim_t rechenzeitGrenze = 200000;  // µs of CPU without sleeping at real-time priority

pid_t fadenId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// The thread at real-time priority, for the signal handler (which may run on another thread).
std::atomic<pid_t> echtzeitFaden{0};

// Past the soft limit the kernel sends SIGXCPU: the thread that spun so long goes back to normal
// priority (a system call, allowed in a signal handler) rather than being killed at the hard one.
void rechenzeitUeberschritten(int) {
    sched_param p{};
    p.sched_priority = 0;
    sched_setscheduler(echtzeitFaden.load(), SCHED_OTHER, &p);
}

// The real-time CPU-time limit: RealtimeKit demands one at most `hoechstens` µs.
bool rechenzeitBegrenzen(rlim_t hoechstens) {
    rlimit grenze{};
    if (getrlimit(RLIMIT_RTTIME, &grenze) != 0)
        return false;
    const rlim_t hart = std::min({grenze.rlim_max, hoechstens, rechenzeitGrenze * 2});
    grenze.rlim_max = hart;
    grenze.rlim_cur = std::min(hart, rechenzeitGrenze);
    if (setrlimit(RLIMIT_RTTIME, &grenze) != 0)
        return false;
    struct sigaction aktion {};
    aktion.sa_handler = rechenzeitUeberschritten;
    sigemptyset(&aktion.sa_mask);
    return sigaction(SIGXCPU, &aktion, nullptr) == 0;
}

}  // namespace

QtVorrang::QtVorrang() = default;

QtVorrang::~QtVorrang() {
    zuruecksetzen();
}

Vorrang::Stufe QtVorrang::anheben() {
    if (stufe_ != Stufe::Keine)
        return stufe_;
    faden_ = fadenId();
    echtzeitFaden = faden_;
    if (ueberRealtimeKit()) {
        weg_ = "RealtimeKit";
        stufe_ = Stufe::Echtzeit;
    } else if (direktEchtzeit()) {
        weg_ = "SCHED_FIFO";
        stufe_ = Stufe::Echtzeit;
    } else if (nice()) {
        weg_ = "nice";
        stufe_ = Stufe::Nice;
    } else {
        weg_ = "keiner";
    }
    return stufe_;
}

bool QtVorrang::ueberRealtimeKit() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // Plain messages with a short timeout: the service is started on demand, and a desktop
    // without it answers at once that it does not exist.
    const QString dienst = QStringLiteral("org.freedesktop.RealtimeKit1");
    const QString pfad = QStringLiteral("/org/freedesktop/RealtimeKit1");
    constexpr int zeitgrenze = 500;
    const auto eigenschaft = [&](const char* name) -> QVariant {
        QDBusMessage frage = QDBusMessage::createMethodCall(
            dienst, pfad, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        frage << dienst << QString::fromLatin1(name);
        const QDBusMessage antwort = bus.call(frage, QDBus::Block, zeitgrenze);
        if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty())
            return {};
        return antwort.arguments().first().value<QDBusVariant>().variant();
    };
    const QVariant hoechsteStufe = eigenschaft("MaxRealtimePriority");
    const QVariant hoechsteZeit = eigenschaft("RTTimeUSecMax");
    if (!hoechsteStufe.isValid() || !hoechsteZeit.isValid() || hoechsteStufe.toInt() < 1)
        return false;
    if (!rechenzeitBegrenzen(static_cast<rlim_t>(hoechsteZeit.toLongLong())))
        return false;
    QDBusMessage bitte =
        QDBusMessage::createMethodCall(dienst, pfad, dienst, QStringLiteral("MakeThreadRealtime"));
    bitte << static_cast<qulonglong>(faden_)
          << static_cast<uint>(std::min(echtzeitStufe, hoechsteStufe.toInt()));
    return bus.call(bitte, QDBus::Block, zeitgrenze).type() == QDBusMessage::ReplyMessage;
}

bool QtVorrang::direktEchtzeit() {
    if (!rechenzeitBegrenzen(rechenzeitGrenze * 2))
        return false;
    sched_param p{};
    p.sched_priority = echtzeitStufe;
    return sched_setscheduler(faden_, SCHED_FIFO, &p) == 0;
}

bool QtVorrang::nice() {
    errno = 0;
    alterNice_ = getpriority(PRIO_PROCESS, static_cast<id_t>(faden_));
    if (errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(faden_), alterNice_ - 10) == 0;
}

void QtVorrang::zuruecksetzen() {
    if (stufe_ == Stufe::Echtzeit) {
        sched_param p{};
        p.sched_priority = 0;
        sched_setscheduler(faden_, SCHED_OTHER, &p);
    } else if (stufe_ == Stufe::Nice) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(faden_), alterNice_);
    }
    stufe_ = Stufe::Keine;
}
