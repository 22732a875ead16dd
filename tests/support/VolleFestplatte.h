#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <functional>
#include <string>

// Runs a piece of a test on a full disk, for real: in a child process, a small tmpfs is mounted
// over the given folder in a private mount namespace (as root, or in a user namespace), filled up
// until only `frei` bytes are left. Where nothing can be mounted, the child instead may write no
// file beyond `frei` bytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write fails with EFBIG).
//
// `vorbereiten` runs first, with room to spare; then the disk is filled and `pruefen` runs. What
// `pruefen` returns is handed back: an empty text when every check held, else what went wrong.
// The mount vanishes with the child, so every check on the files happens inside `pruefen`.
namespace volle_festplatte {

enum class Art { Tmpfs, Groessengrenze };

inline bool schreibeDatei(const char* pfad, const std::string& text) {
    const int fd = ::open(pfad, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// The child's own mount namespace; as a non-root user through a user namespace of its own.
inline bool eigenerMountNamensraum() {
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return schreibeDatei("/proc/self/setgroups", "deny") &&
           schreibeDatei("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           schreibeDatei("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

inline bool tmpfsEinhaengen(const QByteArray& ordner) {
    if (!eigenerMountNamensraum())
        return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("tmpfs", ordner.constData(), "tmpfs", 0, "size=512k,mode=0777") == 0;
}

// Fills the file system of `ordner` up to the last `frei` bytes (in whole pages, as tmpfs counts).
inline bool auffuellen(const QByteArray& ordner, qint64 frei) {
    const QByteArray pfad = ordner + "/.fuellung";
    const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    qint64 geschrieben = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
        if (n <= 0)
            break;
        geschrieben += n;
    }
    const bool voll = errno == ENOSPC;
    const bool ok = voll && ::ftruncate(fd, std::max<qint64>(geschrieben - frei, 0)) == 0;
    ::close(fd);
    return ok;
}

// Returns the text of `pruefen`, or why the child could not run it; `art` tells which kind of
// full disk it was.
inline std::string ausfuehren(const QString& ordner, qint64 frei,
                              const std::function<void()>& vorbereiten,
                              const std::function<std::string()>& pruefen, Art* art = nullptr) {
    int rohr[2];
    if (::pipe(rohr) != 0)
        return "no pipe";
    const pid_t kind = ::fork();
    if (kind < 0)
        return "no fork";
    if (kind == 0) {
        ::close(rohr[0]);
        const QByteArray pfad = QFile::encodeName(ordner);
        const bool gemountet = tmpfsEinhaengen(pfad);
        std::string antwort(1, gemountet ? 'T' : 'G');
        vorbereiten();
        if (gemountet) {
            if (!auffuellen(pfad, frei))
                antwort += "could not fill the tmpfs";
        } else {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit grenze{static_cast<rlim_t>(frei), static_cast<rlim_t>(frei)};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        }
        if (antwort.size() == 1)
            antwort += pruefen();
        const ssize_t n = ::write(rohr[1], antwort.data(), antwort.size());
        ::_exit(n == static_cast<ssize_t>(antwort.size()) ? 0 : 1);
    }
    ::close(rohr[1]);
    std::string antwort;
    char puffer[4096];
    ssize_t n;
    while ((n = ::read(rohr[0], puffer, sizeof puffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            antwort.append(puffer, static_cast<size_t>(n));
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || antwort.empty())
        return "the child process failed: " + antwort;
    if (art)
        *art = antwort[0] == 'T' ? Art::Tmpfs : Art::Groessengrenze;
    return antwort.substr(1);
}

}  // namespace volle_festplatte
