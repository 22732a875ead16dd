#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "core/Uhr.h"
#include "dienste/Dienste.h"

// The display server's times as the program got them, to tell why a stored time is off: per
// picture when the drawing was asked for, drawn and answered, and how much input the program
// handled in between; every input's server time against its handling.
class BeobachteteServerzeit : public Serverzeit {
public:
    struct Zeichnung {
        double gefragt = -1;     // program clock, just before drawing
        double gezeichnet = -1;  // the server's stamp on the program clock
        double erhalten = -1;    // program clock when the answer came
        size_t eingabenDazwischen = 0;
    };
    struct Eingabe {
        double behandelt;
        double zeit;
    };

    BeobachteteServerzeit(Serverzeit& innen, const Uhr& uhr) : innen_(innen), uhr_(uhr) {}
    double eingabezeit(unsigned long stempel, double behandelt) const override {
        const double t = innen_.eingabezeit(stempel, behandelt);
        eingaben.push_back({behandelt, t});
        return t;
    }
    void gezeichnetUm(QObject* fenster, QObject* kontext,
                      std::function<void(double)> antwort) override {
        const size_t nr = zeichnungen.size();
        zeichnungen.push_back({uhr_.Millisekunden()});
        const size_t eingabenVorher = eingaben.size();
        innen_.gezeichnetUm(fenster, kontext,
                            [this, nr, eingabenVorher, antwort = std::move(antwort)](double t) {
                                Zeichnung& z = zeichnungen[nr];
                                z.gezeichnet = t;
                                z.erhalten = uhr_.Millisekunden();
                                z.eingabenDazwischen = eingaben.size() - eingabenVorher;
                                antwort(t);
                            });
    }

    std::vector<Zeichnung> zeichnungen;
    mutable std::vector<Eingabe> eingaben;

private:
    Serverzeit& innen_;
    const Uhr& uhr_;
};
