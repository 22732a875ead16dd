#pragma once

#include <QString>

// Why an operation on a data file failed, in terms the user can act on. Nothing in it depends on
// files being the store, so that other kinds of storage can report through it as well.
enum class Dateifehler {
    Keiner,
    DatentraegerVoll,     // no space or quota left
    KeineBerechtigung,    // the user may not read or write there
    Schreibgeschuetzt,    // a file system mounted read-only
    Verweis,              // a symbolic link in place of the file: never followed
    KeineDatei,           // a folder, FIFO, device or socket in place of the file
    ZuGross,              // far larger than any file of the program
    OrdnerFehlt,          // the folder of the file is gone
    EinAusgabefehler,     // the medium reported an error
    UnbrauchbarerName,    // the person identifier cannot be part of a file name
    Verbindung,           // no connection to the database server; `zusatz` says why, in German
    Datenbank,            // the database refused; `zusatz` says why, in German
    Belegt,               // the person is trained at another computer, named in `zusatz`
    Zwischengespeichert,  // not in the database yet, but kept on this computer until it is
    Sonstiger,            // anything else; the error number tells
};

// The outcome of one file operation: success, or the cause and the file it concerns.
struct Dateiergebnis {
    Dateiergebnis() = default;
    Dateiergebnis(Dateifehler f, int nummer, QString d, QString z = {})
        : fehler(f), fehlernummer(nummer), datei(std::move(d)), zusatz(std::move(z)) {}

    Dateifehler fehler = Dateifehler::Keiner;
    int fehlernummer = 0;  // the system's error number where there was one
    QString datei;         // the file (or folder) concerned
    QString zusatz;        // what the cause needs to be told (a server's message, a name)

    explicit operator bool() const { return fehler == Dateifehler::Keiner; }
    bool operator==(const Dateiergebnis&) const = default;

    static Dateiergebnis gelungen() { return {}; }
    static Dateiergebnis mit(Dateifehler fehler, const QString& datei) {
        return {fehler, 0, datei};
    }
    // From an errno value of a failed call.
    static Dateiergebnis ausFehlernummer(int fehlernummer, const QString& datei);
};

// Whether the failure concerns a database (then `datei` names the database, not a file, and a
// message speaks of the database).
bool betrifftDatenbank(const Dateiergebnis& ergebnis);

// The German sentence naming the cause, e.g. "Der Datenträger ist voll."
QString dateifehlerGrund(const Dateiergebnis& ergebnis);

// The file and the cause in two lines ("Datei: …", then the cause), to follow a message that
// says what could not be done.
QString dateifehlerZusatz(const Dateiergebnis& ergebnis);

// The messages for a file that could not be written or read: the file on a line of its own,
// then the cause.
QString speicherfehlerText(const Dateiergebnis& ergebnis);
QString lesefehlerText(const Dateiergebnis& ergebnis);
