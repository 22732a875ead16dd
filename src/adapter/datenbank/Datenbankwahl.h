#pragma once

#include <QString>

// Which store this computer uses, from the file Glitzertupfjagen/datenbank.conf in the XDG
// configuration places: the user's own ($XDG_CONFIG_HOME, by default ~/.config) before the
// computer's ($XDG_CONFIG_DIRS, by default /etc/xdg), the first found counts. Without such a file
// the data folder is used. The file names a libpq connection service and may name this station:
//
//   service=glitzer
//   station=Raum 2
//
// Host, database, user and TLS settings belong in libpq's pg_service.conf, passwords in ~/.pgpass
// (or none: peer, certificate or Kerberos login); the file takes nothing else, so that no
// password ever lands in it.
struct Datenbankwahl {
    QString datei;    // the configuration file read; empty: none, the data folder is used
    QString dienst;   // the libpq service
    QString station;  // this computer's name as other stations see it
    QString fehler;   // the message for the user when the file cannot be used

    bool datenbank() const { return !datei.isEmpty() && fehler.isEmpty(); }
};

// Reads the file's text; `standardStation` is used when it names none (the host name).
Datenbankwahl datenbankwahlLesen(const QString& datei, const QByteArray& inhalt,
                                 const QString& standardStation);

// Finds and reads the file from the given values of XDG_CONFIG_HOME, XDG_CONFIG_DIRS and the home
// folder (empty or relative values mean the defaults, as the XDG rules say).
Datenbankwahl datenbankWaehlen(const QString& xdgConfigHome, const QString& xdgConfigDirs,
                               const QString& heimordner, const QString& standardStation);

// The same from this process's environment and host name.
Datenbankwahl datenbankWaehlen();
