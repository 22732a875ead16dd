#include "core/Dateien.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace {

// Closes a descriptor when it goes out of scope.
class Dateideskriptor {
public:
    explicit Dateideskriptor(int fd) : fd_(fd) {}
    ~Dateideskriptor() { schliessen(); }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    int fd() const { return fd_; }
    // Closing can report a write error too; only the first close counts.
    int schliessen() {
        const int ergebnis = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return ergebnis;
    }

private:
    int fd_;
};

QByteArray dateiname(const QString& pfad) {
    return QFile::encodeName(pfad);
}

QString ordnerVon(const QString& pfad) {
    return QFileInfo(pfad).absolutePath();
}

// What a file of the program that is not a regular file is, for the message.
Dateiergebnis keineGewoehnlicheDatei(mode_t art, const QString& pfad) {
    return Dateiergebnis::mit(S_ISLNK(art) ? Dateifehler::Verweis : Dateifehler::KeineDatei, pfad);
}

// New files share what their folder shares with its group on purpose: when the group may read,
// write and enter the folder, it may read and write the file. Others never get anything.
mode_t modusNeuerDateien(const QString& ordner) {
    struct stat info {};
    if (::stat(dateiname(ordner).constData(), &info) == 0 && (info.st_mode & S_IRWXG) == S_IRWXG)
        return S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
    return S_IRUSR | S_IWUSR;
}

// A rewritten file keeps what the old one granted its owner and group.
mode_t modusNachAltem(mode_t alt) {
    return S_IRUSR | S_IWUSR | (alt & (S_IRGRP | S_IWGRP));
}

// Reads the file at `pfad`; `modus` gets its rights and `vorhanden` whether it exists.
Dateiergebnis lesen(const QString& pfad, QByteArray& inhalt, bool& vorhanden, mode_t& modus) {
    inhalt.clear();
    vorhanden = false;
    modus = 0;
    // Non-blocking, so that a FIFO in place of the file cannot hang the program on opening; and
    // not through a link, which could lead anywhere.
    const Dateideskriptor d(
        ::open(dateiname(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (d.fd() < 0) {
        const int fehler = errno;
        if (fehler == ENOENT)
            return Dateiergebnis::gelungen();
        return Dateiergebnis::ausFehlernummer(fehler, pfad);
    }
    vorhanden = true;
    struct stat info {};
    if (::fstat(d.fd(), &info) != 0)
        return Dateiergebnis::ausFehlernummer(errno, pfad);
    if (!S_ISREG(info.st_mode))
        return keineGewoehnlicheDatei(info.st_mode, pfad);
    if (info.st_size > HoechsteDateigroesse)
        return Dateiergebnis::mit(Dateifehler::ZuGross, pfad);
    modus = info.st_mode;

    QByteArray gelesen(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype bisher = 0;
    for (;;) {
        // A file that grows while it is read gets one byte past the limit, and so is refused.
        if (bisher == gelesen.size()) {
            if (gelesen.size() > HoechsteDateigroesse)
                return Dateiergebnis::mit(Dateifehler::ZuGross, pfad);
            gelesen.resize(
                std::min<qsizetype>(gelesen.size() * 2 + 4096, HoechsteDateigroesse + 1));
        }
        const ssize_t n =
            ::read(d.fd(), gelesen.data() + bisher, static_cast<size_t>(gelesen.size() - bisher));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Dateiergebnis::ausFehlernummer(errno, pfad);
        if (n == 0)
            break;
        bisher += n;
    }
    if (bisher > HoechsteDateigroesse)
        return Dateiergebnis::mit(Dateifehler::ZuGross, pfad);
    gelesen.truncate(bisher);
    inhalt = std::move(gelesen);
    return Dateiergebnis::gelungen();
}

// A name beside `pfad` for the temporary file of a save: the file's name, a dot and six letters
// or digits, which the next start recognises as the remains of a save cut short.
QString vorlaeufigerName(const QString& pfad) {
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = pfad + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(62)]);
    return name;
}

bool ganzSchreiben(int fd, const QByteArray& inhalt) {
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben,
                                  static_cast<size_t>(inhalt.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        geschrieben += n;
    }
    return true;
}

// Puts a synced file in the place of `ziel`, unless a link or anything but a regular file took
// that place since it was read; then syncs the folder, so that the new name is on the disk.
Dateiergebnis umbenennenUndOrdnerSynchronisieren(const QString& vorlaeufig, const QString& ziel) {
    bool vorhanden = false;
    if (const Dateiergebnis e = gewoehnlicheDateiOderNichts(ziel, vorhanden); !e)
        return e;
    if (::rename(dateiname(vorlaeufig).constData(), dateiname(ziel).constData()) != 0)
        return Dateiergebnis::ausFehlernummer(errno, ziel);
    if (const Dateiergebnis e = ordnerSynchronisieren(ordnerVon(ziel)); !e)
        return Dateiergebnis::ausFehlernummer(e.fehlernummer, ziel);
    return Dateiergebnis::gelungen();
}

// Writes the whole file anew through a temporary file in the same folder, so that a crash, a
// power loss or a full disk leaves either the old or the new file, never a half-written one.
// Synced, since a write that the kernel accepted can still fail on its way to the disk.
Dateiergebnis sicherSchreiben(const QString& pfad, const QByteArray& inhalt, mode_t modus) {
    if (const Dateiergebnis e = privatenOrdnerAnlegen(ordnerVon(pfad)); !e)
        return e;
    QString vorlaeufig;
    int fd = -1;
    for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
        vorlaeufig = vorlaeufigerName(pfad);
        fd = ::open(dateiname(vorlaeufig).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            return Dateiergebnis::ausFehlernummer(errno, pfad);
    }
    if (fd < 0)
        return Dateiergebnis::ausFehlernummer(EEXIST, pfad);
    Dateideskriptor d(fd);
    const auto abbrechen = [&](int fehler) {
        d.schliessen();
        ::unlink(dateiname(vorlaeufig).constData());
        return Dateiergebnis::ausFehlernummer(fehler, pfad);
    };
    // The umask plays no part: the rights are exactly the intended ones.
    if (::fchmod(d.fd(), modus) != 0 || !ganzSchreiben(d.fd(), inhalt) || ::fsync(d.fd()) != 0 ||
        d.schliessen() != 0)
        return abbrechen(errno);
    if (const Dateiergebnis e = umbenennenUndOrdnerSynchronisieren(vorlaeufig, pfad); !e) {
        ::unlink(dateiname(vorlaeufig).constData());
        return e;
    }
    return Dateiergebnis::gelungen();
}

}  // namespace

Dateiergebnis dateiLesen(const QString& pfad, QByteArray& inhalt) {
    bool vorhanden = false;
    mode_t modus = 0;
    return lesen(pfad, inhalt, vorhanden, modus);
}

Dateiergebnis dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt) {
    bool vorhanden = false;
    mode_t modus = 0;
    if (const Dateiergebnis e = lesen(pfad, inhalt, vorhanden, modus); !e || vorhanden)
        return e;
    const QString ordner = ordnerVon(pfad);
    if (const Dateiergebnis e = privatenOrdnerAnlegen(ordner); !e)
        return e;
    // O_EXCL: never truncate a file that appeared in the meantime, nor create one through a link.
    const Dateideskriptor neu(::open(dateiname(pfad).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     S_IRUSR | S_IWUSR));
    if (neu.fd() < 0) {
        const int fehler = errno;
        if (fehler == EEXIST)
            return lesen(pfad, inhalt, vorhanden, modus);
        // A medium or folder that takes no new file: the file is missing, so it is empty.
        if (fehler == EROFS || fehler == EACCES || fehler == EPERM)
            return Dateiergebnis::gelungen();
        return Dateiergebnis::ausFehlernummer(fehler, pfad);
    }
    if (::fchmod(neu.fd(), modusNeuerDateien(ordner)) != 0)
        return Dateiergebnis::ausFehlernummer(errno, pfad);
    return Dateiergebnis::gelungen();
}

Dateiergebnis dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt) {
    // The old bytes are needed to keep its tail; a file that cannot be read is left alone.
    QByteArray alt;
    bool vorhanden = false;
    mode_t modus = 0;
    if (const Dateiergebnis e = lesen(pfad, alt, vorhanden, modus); !e)
        return e;
    QByteArray neu = inhalt;
    if (alt.size() > inhalt.size())
        neu.append(alt.mid(inhalt.size()));
    return sicherSchreiben(pfad, neu,
                           vorhanden ? modusNachAltem(modus) : modusNeuerDateien(ordnerVon(pfad)));
}

Dateiergebnis dateiErsetzen(const QString& pfad, const QByteArray& inhalt) {
    // What cannot be read may still be the therapist's data: it is never written over.
    QByteArray alt;
    bool vorhanden = false;
    mode_t modus = 0;
    if (const Dateiergebnis e = lesen(pfad, alt, vorhanden, modus); !e)
        return e;
    return sicherSchreiben(pfad, inhalt,
                           vorhanden ? modusNachAltem(modus) : modusNeuerDateien(ordnerVon(pfad)));
}

Dateiergebnis dateiEinsetzen(const QString& vorlaeufig, const QString& ziel) {
    {
        // A write that the kernel accepted can still fail on its way to the disk.
        const Dateideskriptor d(
            ::open(dateiname(vorlaeufig).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (d.fd() < 0 || ::fsync(d.fd()) != 0)
            return Dateiergebnis::ausFehlernummer(errno, ziel);
    }
    return umbenennenUndOrdnerSynchronisieren(vorlaeufig, ziel);
}

Dateiergebnis gewoehnlicheDateiOderNichts(const QString& pfad, bool& vorhanden) {
    vorhanden = false;
    struct stat info {};
    if (::lstat(dateiname(pfad).constData(), &info) != 0) {
        if (errno == ENOENT)
            return Dateiergebnis::gelungen();
        return Dateiergebnis::ausFehlernummer(errno, pfad);
    }
    vorhanden = true;
    if (!S_ISREG(info.st_mode))
        return keineGewoehnlicheDatei(info.st_mode, pfad);
    return Dateiergebnis::gelungen();
}

Dateiergebnis privatenOrdnerAnlegen(const QString& ordner) {
    const QString sauber = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    struct stat info {};
    if (::stat(dateiname(sauber).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Dateiergebnis::gelungen();
        return Dateiergebnis::ausFehlernummer(ENOTDIR, sauber);
    }
    const QString oben = QFileInfo(sauber).path();
    if (oben != sauber)
        if (const Dateiergebnis e = privatenOrdnerAnlegen(oben); !e)
            return e;
    if (::mkdir(dateiname(sauber).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Dateiergebnis::ausFehlernummer(errno, sauber);
    return Dateiergebnis::gelungen();
}

Dateiergebnis ordnerSynchronisieren(const QString& ordner) {
    const Dateideskriptor d(
        ::open(dateiname(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd() < 0)
        return Dateiergebnis::ausFehlernummer(errno, ordner);
    // Some file systems cannot sync a folder at all; there is nothing more to do then.
    if (::fsync(d.fd()) == 0 || errno == EINVAL || errno == ENOTSUP)
        return Dateiergebnis::gelungen();
    return Dateiergebnis::ausFehlernummer(errno, ordner);
}
