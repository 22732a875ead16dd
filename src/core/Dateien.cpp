#include "core/Dateien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

namespace {

bool ordnerAnlegen(const QString& pfad) {
    return QDir().mkpath(QFileInfo(pfad).absolutePath());
}

// Closes a descriptor when it goes out of scope.
class Dateideskriptor {
public:
    explicit Dateideskriptor(int fd) : fd_(fd) {}
    ~Dateideskriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// After a rename the new name is only durable once the folder itself is on the disk.
bool ordnerSynchronisieren(const QString& dateipfad) {
    const QByteArray ordner = QFile::encodeName(QFileInfo(dateipfad).absolutePath());
    const Dateideskriptor d(::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd() < 0)
        return false;
    // Some file systems cannot sync a folder at all; there is nothing more to do then.
    return ::fsync(d.fd()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Writes the whole file anew through a temporary file in the same folder, so that a crash, a
// power loss or a full disk leaves either the old or the new file, never a half-written one.
// Unbuffered, so that a short write shows at once and not only when the file is closed; and
// synced, since a write that the kernel accepted can still fail on its way to the disk.
bool sicherSchreiben(const QString& pfad, const QByteArray& inhalt) {
    if (!ordnerAnlegen(pfad))
        return false;
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (datei.write(inhalt) != inhalt.size() || ::fsync(datei.handle()) != 0) {
        datei.cancelWriting();
        return false;
    }
    if (!datei.commit())
        return false;
    return ordnerSynchronisieren(pfad);
}

}  // namespace

bool dateiLesen(const QString& pfad, QByteArray& inhalt) {
    inhalt.clear();
    // Non-blocking, so that a FIFO in place of the file cannot hang the program on opening.
    const QByteArray name = QFile::encodeName(pfad);
    const Dateideskriptor d(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (d.fd() < 0)
        return errno == ENOENT && !QFileInfo(pfad).isSymLink();
    struct stat info {};
    if (::fstat(d.fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > HoechsteDateigroesse)
        return false;

    QByteArray gelesen(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype bisher = 0;
    for (;;) {
        // A file that grows while it is read gets one byte past the limit, and so is refused.
        if (bisher == gelesen.size()) {
            if (gelesen.size() > HoechsteDateigroesse)
                return false;
            gelesen.resize(
                std::min<qsizetype>(gelesen.size() * 2 + 4096, HoechsteDateigroesse + 1));
        }
        const ssize_t n =
            ::read(d.fd(), gelesen.data() + bisher, static_cast<size_t>(gelesen.size() - bisher));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bisher += n;
    }
    if (bisher > HoechsteDateigroesse)
        return false;
    gelesen.truncate(bisher);
    inhalt = std::move(gelesen);
    return true;
}

bool dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt) {
    inhalt.clear();
    const QFileInfo info(pfad);
    if (!info.exists() && !info.isSymLink()) {
        if (!ordnerAnlegen(pfad))
            return false;
        // NewOnly: never truncate a file that appeared in the meantime.
        QFile neu(pfad);
        if (!neu.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(pfad))
            return false;
    }
    return dateiLesen(pfad, inhalt);
}

QByteArray dateiLesenOderAnlegen(const QString& pfad) {
    QByteArray inhalt;
    dateiLesenOderAnlegen(pfad, inhalt);
    return inhalt;
}

bool dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt) {
    // The old bytes are needed to keep its tail; a file that cannot be read is left alone.
    QByteArray alt;
    if (!dateiLesen(pfad, alt))
        return false;
    QByteArray neu = inhalt;
    if (alt.size() > inhalt.size())
        neu.append(alt.mid(inhalt.size()));
    return sicherSchreiben(pfad, neu);
}

bool dateiErsetzen(const QString& pfad, const QByteArray& inhalt) {
    // What cannot be read may still be the therapist's data: it is never written over.
    QByteArray alt;
    if (!dateiLesen(pfad, alt))
        return false;
    return sicherSchreiben(pfad, inhalt);
}

bool dateiEinsetzen(const QString& vorlaeufig, const QString& ziel) {
    const QByteArray alt = QFile::encodeName(vorlaeufig);
    const QByteArray neu = QFile::encodeName(ziel);
    {
        // A write that the kernel accepted can still fail on its way to the disk.
        const Dateideskriptor d(::open(alt.constData(), O_RDONLY | O_CLOEXEC));
        if (d.fd() < 0 || ::fsync(d.fd()) != 0)
            return false;
    }
    if (::rename(alt.constData(), neu.constData()) != 0)
        return false;
    return ordnerSynchronisieren(ziel);
}
