#pragma once

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>
#include <utility>
#include <vector>

#include "adapter/datenbank/PgVerbindung.h"

// A PostgreSQL server of one test's own, for faults the shared test server must not suffer
// (stopped and started again, or replaced by a promoted standby). It lives in a folder below the
// shared server's folder (GLITZER_PG_HOST), which scripts/datenbankdienst.sh removes at the end
// of the test run whatever happened, and listens only on a Unix socket in its own folder. The
// server is a child of the test process with the parent-death signal: it ends with the test,
// also when the test is killed. Every wait is bounded.
class Eigenserver {
public:
    // `name`: the server's folder below the shared server's folder, unique per test process.
    explicit Eigenserver(const QString& name) {
        const QString basis = qEnvironmentVariable("GLITZER_PG_HOST");
        bin_ = qEnvironmentVariable("GLITZER_PG_BIN");
        if (basis.isEmpty() || bin_.isEmpty())
            return;
        ordner_ = QStringLiteral("%1/%2-%3").arg(basis, name).arg(::getpid());
        QDir(ordner_).removeRecursively();
        if (!QDir().mkpath(ordner_))
            return;
        // PostgreSQL refuses root: as root the server runs as the shared server's user.
        if (::geteuid() == 0) {
            const passwd* konto = ::getpwnam("postgres");
            if (!konto)
                konto = ::getpwnam("nobody");
            if (!konto)
                return;
            const uid_t uid = konto->pw_uid;
            const gid_t gid = konto->pw_gid;
            if (::chown(QFile::encodeName(ordner_).constData(), uid, gid) != 0)
                return;
            als_ = {QStringLiteral("setpriv"),
                    QStringLiteral("--reuid=%1").arg(uid),
                    QStringLiteral("--regid=%1").arg(gid),
                    QStringLiteral("--clear-groups"),
                    QStringLiteral("--reset-env"),
                    QStringLiteral("--"),
                    QStringLiteral("env"),
                    QStringLiteral("PATH=") + qEnvironmentVariable("PATH")};
        }
        ::chmod(QFile::encodeName(ordner_).constData(), 0700);
        bereit_ = true;
    }
    ~Eigenserver() {
        anhalten();
        if (!ordner_.isEmpty())
            QDir(ordner_).removeRecursively();
    }
    Eigenserver(const Eigenserver&) = delete;
    Eigenserver& operator=(const Eigenserver&) = delete;

    // The socket folder: libpq's host.
    const QString& socketordner() const { return ordner_; }
    // What the tools and the server said, for a failed test's output.
    QString protokoll() const {
        QFile log(ordner_ + QStringLiteral("/server.log"));
        return protokoll_ +
               (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
    }

    // A new cluster (initdb), its server started.
    bool anlegen() {
        return bereit_ &&
               befehl(QStringList{bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), daten(),
                                  QStringLiteral("-U"), benutzer(), QStringLiteral("--auth=trust"),
                                  QStringLiteral("-E"), QStringLiteral("UTF8"),
                                  QStringLiteral("--locale=C.UTF-8"),
                                  QStringLiteral("--no-sync")}) &&
               starten();
    }

    // A standby of `primaer` (pg_basebackup -R, streaming), its server started: it follows the
    // primary, read-only, until promoted.
    bool alsStandbyVon(const Eigenserver& primaer) {
        return bereit_ &&
               befehl(QStringList{bin_ + QStringLiteral("/pg_basebackup"), QStringLiteral("-D"),
                                  daten(), QStringLiteral("-R"), QStringLiteral("-X"),
                                  QStringLiteral("stream"), QStringLiteral("-h"),
                                  primaer.socketordner(), QStringLiteral("-U"), benutzer(),
                                  QStringLiteral("--no-sync")}) &&
               starten();
    }

    // Starts the server and waits until it takes connections (at most 60 s).
    bool starten() {
        if (server_ && server_->state() != QProcess::NotRunning)
            return true;
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->setStandardOutputFile(ordner_ + QStringLiteral("/server.log"), QIODevice::Append);
        QStringList aufruf = als_;
        aufruf << QStringLiteral("setpriv") << QStringLiteral("--pdeathsig")
               << QStringLiteral("INT") << bin_ + QStringLiteral("/postgres")
               << QStringLiteral("-D") << daten() << QStringLiteral("-k") << ordner_
               << QStringLiteral("-c") << QStringLiteral("listen_addresses=")
               << QStringLiteral("-c") << QStringLiteral("unix_socket_permissions=0700")
               << QStringLiteral("-c") << QStringLiteral("fsync=off") << QStringLiteral("-c")
               << QStringLiteral("max_connections=20");
        server_->start(aufruf.takeFirst(), aufruf);
        if (!server_->waitForStarted(10000))
            return false;
        for (QDeadlineTimer frist(60000); !frist.hasExpired(); QThread::msleep(50)) {
            if (server_->state() == QProcess::NotRunning)
                return false;
            PgVerbindung probe(parameter(QByteArrayLiteral("postgres")));
            if (probe.sicherstellen())
                return true;
        }
        return false;
    }

    // Fast shutdown (the clients are cut off, as when the server goes down), at most 30 s, then
    // killed.
    bool anhalten() {
        if (!server_ || server_->state() == QProcess::NotRunning)
            return true;
        ::kill(static_cast<pid_t>(server_->processId()), SIGINT);
        if (server_->waitForFinished(30000))
            return true;
        server_->kill();
        server_->waitForFinished(5000);
        return false;
    }

    // Makes a standby the primary (pg_ctl promote, waits at most 60 s).
    bool befoerdern() {
        return befehl(QStringList{bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("promote"),
                                  QStringLiteral("-D"), daten(), QStringLiteral("-w"),
                                  QStringLiteral("-t"), QStringLiteral("60")});
    }

    std::vector<std::pair<QByteArray, QByteArray>> parameter(const QByteArray& datenbank) const {
        return {{"host", QFile::encodeName(ordner_)},
                {"dbname", datenbank},
                {"user", benutzer().toUtf8()},
                {"connect_timeout", "10"},
                {"fallback_application_name", "glitzer-test"}};
    }

private:
    static QString benutzer() { return qEnvironmentVariable("GLITZER_PG_BENUTZER"); }
    QString daten() const { return ordner_ + QStringLiteral("/daten"); }

    // Runs a tool as the server's user, at most 120 s; its output goes to protokoll().
    bool befehl(QStringList aufruf) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList ganz = als_ + aufruf;
        p.start(ganz.first(), ganz.mid(1));
        const bool fertig = p.waitForFinished(120000);
        protokoll_ += QString::fromLocal8Bit(p.readAll());
        if (!fertig) {
            p.kill();
            p.waitForFinished(5000);
        }
        return fertig && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString bin_;
    QString ordner_;
    QStringList als_;
    bool bereit_ = false;
    std::unique_ptr<QProcess> server_;
    QString protokoll_;
};
