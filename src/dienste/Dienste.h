#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFont;
class QImage;
class QObject;
struct ProgrammZustand;
class Uhr;
class Zufall;

// Message boxes: modal, one OK button, no icon, title "Glitzertupfjagen". Returns once the
// user has closed the box.
class Meldungen {
public:
    virtual ~Meldungen() = default;
    virtual void zeigen(const QString& text) = 0;
    // The same with an information icon and the title given.
    virtual void hinweisZeigen(const QString& text, const QString& titel) = 0;
};

// Asynchronous playing of a wave file; a new sound cuts off the one still playing.
class Klang {
public:
    virtual ~Klang() = default;
    virtual void PlaySound(const QString& pfad) = 0;
};

// The whole screen in twips, and the conversion of twips to pixels.
class Bildschirmmass {
public:
    virtual ~Bildschirmmass() = default;
    virtual double breiteTwips() const = 0;
    virtual double hoeheTwips() const = 0;
    virtual double twipsProPixelX() const = 0;
    virtual double twipsProPixelY() const = 0;

    int pixelX(double twips) const;  // rounded to the nearest pixel
    int pixelY(double twips) const;
    double twipsX(int pixel) const { return pixel * twipsProPixelX(); }
    double twipsY(int pixel) const { return pixel * twipsProPixelY(); }
};

// The file-open dialog. Returns the chosen full path, or an empty text when cancelled.
class Dateiauswahl {
public:
    virtual ~Dateiauswahl() = default;
    // `besitzer` is the window the dialog stands over (a widget; none: on its own).
    // `seitenleiste`: folders the dialog offers beside the starting folder, to go to at one click.
    virtual QString DateiAuswaehlen(const QString& filter, const QString& startordner,
                                    const QStringList& seitenleiste, QObject* besitzer) = 0;
    // The file-save dialog, starting at the full path `vorschlag`; it asks before replacing an
    // existing file. Returns the chosen full path, or an empty text when cancelled.
    virtual QString SpeicherortAuswaehlen(const QString& titel, const QString& filter,
                                          const QString& vorschlag, QObject* besitzer) = 0;
    // The folder dialog. Returns the chosen folder, or an empty text when cancelled.
    virtual QString OrdnerAuswaehlen(const QString& titel, const QString& startordner,
                                     QObject* besitzer) = 0;
};

// The installed printers and the program's current printer, which stays current for every
// printout of the program run until another is chosen. A printout is one print job; it goes to
// the current printer, or into a PDF file when `pdfDatei` is not empty (the current printer
// then stays as it is). The printing functions return false when nothing was printed: no
// printer installed, the printing system refusing the job, the PDF file not writable.
class Drucker {
public:
    virtual ~Drucker() = default;
    // The device names of the installed printers, in the order the platform lists them.
    virtual QStringList druckerListe() const = 0;
    // The current printer's device name; empty when there is none.
    virtual QString aktuellerDrucker() const = 0;
    // Whether the printing system answers at all (with no printing system running, no printer
    // is listed, although some may be installed). A service without such a system always does.
    virtual bool druckdienstErreichbar() const { return true; }
    virtual void aktuellerDruckerSetzen(const QString& name) = 0;
    // Prints the lines in the font, top to bottom from the printable area's top left corner; a
    // new page begins when the next line does not fit on the current one.
    virtual bool zeilenDrucken(const QStringList& zeilen, const QFont& schrift,
                               const QString& pdfDatei) = 0;
    // Prints the image on one landscape page, scaled to the printable area less `rand` device
    // pixels, centred, aspect kept; `titel` as a strip above it (none when empty).
    virtual bool bildDrucken(const QImage& bild, const QString& titel, int rand,
                             const QString& pdfDatei) = 0;
};

// Waits against absolute deadlines of the clock (Uhr::Millisekunden), inside the one event
// loop. A pumping wait lets input be handled meanwhile; a blocking wait discards every key and
// mouse input that arrives before the deadline. `danach` runs once the clock has reached
// `frist`, unless the wait was cancelled or `kontext` was destroyed first.
class Warten {
public:
    enum class Art { Pumpend, Blockierend };
    using Kennung = int;

    virtual ~Warten() = default;
    virtual Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) = 0;
    virtual void abbrechen(Kennung kennung) = 0;
};

// The display server's own time of input and drawing, on the program's clock (Uhr). An input
// event carries the moment the server read it, which does not depend on when the program got
// round to handling it; the moment a drawing was done is asked for and told later.
class Serverzeit {
public:
    virtual ~Serverzeit() = default;
    // The moment of an input event with the server timestamp `zeitstempel`, handled at the clock
    // reading `behandelt`: the server's time where it can be put on the program's clock, else
    // `behandelt`. Never later than `behandelt`.
    virtual double eingabezeit(unsigned long zeitstempel, double behandelt) const = 0;
    // Asks for the moment at which the server draws the widget `fenster` after this call: call
    // it right before drawing. `antwort` gets that moment once, later in the event loop, unless
    // `kontext` is gone by then; a server that cannot tell never answers.
    virtual void gezeichnetUm(QObject* fenster, QObject* kontext,
                              std::function<void(double)> antwort) = 0;
};

// A higher scheduling priority for the UI thread while a training run is on the screen, as far
// as the system grants it to the user, so that pictures appear on time on a busy computer. The
// stored times do not depend on it (they come from the display server's stamps).
class Vorrang {
public:
    enum class Stufe { Keine, Nice, Echtzeit };
    virtual ~Vorrang() = default;
    // Asks for it; returns what was granted (Keine: the run goes on at normal priority).
    virtual Stufe anheben() = 0;
    // Back to normal priority.
    virtual void zuruecksetzen() = 0;
};

// The screens the program can go to. oeffnen() builds the screen afresh, shows it and returns
// true; the calling screen then closes itself. A navigator of a test may return false to keep
// the calling screen open.
enum class Ziel {
    Instruktion,
    Hauptmenue,
    Optionen,
    Uebung,
    Speichern,
    Statistik,
    Verlaufsuebersicht,
    Loeschen,
    Abschied,
};

class Navigator {
public:
    virtual ~Navigator() = default;
    virtual bool oeffnen(Ziel ziel) = 0;
};

// Everything a screen needs from outside, made once by main (or by a test) and handed on.
struct Dienste {
    ProgrammZustand* zustand = nullptr;
    Uhr* uhr = nullptr;
    Warten* warten = nullptr;
    Meldungen* meldungen = nullptr;
    Klang* klang = nullptr;
    Bildschirmmass* bildschirm = nullptr;
    Dateiauswahl* dateiauswahl = nullptr;
    Drucker* drucker = nullptr;
    Navigator* navigator = nullptr;
    Zufall* zufall = nullptr;               // the random pauses of a run
    Serverzeit* serverzeit = nullptr;       // none: input and drawing timed by the clock alone
    Vorrang* vorrang = nullptr;             // none: runs at normal priority
    std::function<void()> programmBeenden;  // ends the program (after the farewell screen)
};

// Every screen is a full-screen top-level window built by its constructor from the services
// and opened by oeffnen(), which runs its load sequence and shows it. The navigator (src/app)
// builds and opens the screens; a screen that goes on to another calls navigator->oeffnen()
// and then closes itself (screens are deleted on close).
