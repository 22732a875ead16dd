#include "core/ProgrammZustand.h"

#include "core/Dateinamen.h"
#include "core/Rundung.h"

void startschrittAusfuehren(ProgrammZustand& z, double W, double H, const QColor& hintergrund) {
    z.Hintergrundfarbe = hintergrund;
    // The instruction screen fills the display, so its size is the screen's.
    z.KnopfBreite = alsInt16(rundenGerade(W * 0.08));
    z.KnopfHoehe = alsInt16(rundenGerade(H * 0.045));
    z.standard = Standardwerte::fuerBildschirm(W, H);
    z.StandardBildpfad = z.bilddatei(Dateinamen::Herzchen);
}
