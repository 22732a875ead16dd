#pragma once

#include <QString>

// What a run asks of its screen. The run procedure (Lauf) holds no widget; the training screen
// implements this interface and shows what it is told.
class LaufAnzeige {
public:
    virtual ~LaufAnzeige() = default;

    // Start of the run: hide the start button, show the frames of cells 1..N (open look).
    virtual void laufBeginnt() = 0;
    // A page starts: hide every picture, every frame open, hide every row label; draw at once.
    virtual void seiteLeeren() = 0;
    // Show the picture of cell k (1..N) and draw it at once. The run reads the onset right
    // after this returns.
    virtual void bildZeigen(int k) = 0;
    // A stimulus ended without a hit: hide picture k, frame k filled; draw at once.
    virtual void bildVerbergenRahmenFuellen(int k) = 0;
    // Row feedback beside the row's last picture (cell k, row r), e.g. "71%".
    virtual void zeilenRueckmeldung(int k, int r, const QString& text) = 0;
    // Status line.
    virtual void letzteIstzeitSetzen(const QString& text) = 0;
    virtual void naechsteSollzeitSetzen(const QString& text) = 0;
    virtual void aktuellerMedianSetzen(const QString& text) = 0;
    // Full-screen warning for a repeated press (status boxes hidden meanwhile), and its end.
    virtual void warnungZeigen(const QString& text) = 0;
    virtual void warnungVerbergen() = 0;
    // Plays a sound of the Audio folder by its file name ("Treffer.wav").
    virtual void klangSpielen(const QString& dateiname) = 0;
    // The run is over (after the 1600 ms end wait): open the save screen, close this one.
    virtual void laufFertig() = 0;
    // Aborted: open the save screen (mitSpeichern) or the main menu, close this one.
    virtual void laufAbgebrochen(bool mitSpeichern) = 0;
};
