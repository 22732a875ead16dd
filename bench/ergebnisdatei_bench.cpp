// Time to load and to save the largest results file: 1000 runs of 1000 times each (about
// 2 MiB), through ErgebnisseLaden and ErgebnisseSpeichern on a real program folder. Loading is
// reading and decoding (the file is in the page cache, as it is right after a save); saving is
// encoding, reading the old file for its tail, writing the temporary file, syncing and renaming.
//
// Usage: ergebnisdatei_bench [repetitions] [folder]
//   repetitions  of each operation, default 200
//   folder       where the temporary program folder is made (default: the system's temporary
//                folder); the sync costs depend on the file system below it
// Exit code 1 when a goal is missed (p90: load <= 10 ms, save <= 30 ms), 2 when the file
// does not load back as saved.

#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Benchhilfen.h"
#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Wall and CPU milliseconds of one call of `arbeit`; false when it fails.
bool messen(const std::function<bool()>& arbeit, std::vector<double>& wand,
            std::vector<double>& cpu) {
    using Uhr = std::chrono::steady_clock;
    const double c0 = cpuMs();
    const auto t0 = Uhr::now();
    const bool ok = arbeit();
    const auto t1 = Uhr::now();
    const double c1 = cpuMs();
    wand.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    cpu.push_back(c1 - c0);
    return ok;
}

QString lastmittel() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0);
}

void zeile(const char* name, const Kennzahlen& k, const Kennzahlen& cpu) {
    std::printf("%-10s %8.3f %8.3f %8.3f  | %8.3f %8.3f\n", name, k.median, k.p90, k.max,
                cpu.median, cpu.p90);
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    QTemporaryDir ordner(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/ergebnisdatei-XXXXXX"
                                  : QDir::tempPath() + "/ergebnisdatei-XXXXXX");
    if (!ordner.isValid() || !QDir(ordner.path()).mkpath(QStringLiteral("Daten"))) {
        std::fprintf(stderr, "Kein Programmordner: %s\n", qPrintable(ordner.errorString()));
        return 2;
    }

    ProgrammZustand z(ordner.path());
    z.personen.Personenkennung = QStringLiteral("Anna");
    vollFuellen(z.ergebnisse);
    const QByteArray erwartet = ergebnisseKodieren(z.ergebnisse);
    if (!ErgebnisseSpeichern(z)) {
        std::fprintf(stderr, "Speichern fehlgeschlagen\n");
        return 2;
    }

    const QString lastVorher = lastmittel();
    std::vector<double> laden, ladenCpu, speichern, speichernCpu;
    // Alternating, so that both see the same load on the machine.
    for (int i = 0; i < n; ++i) {
        const bool geladen =
            messen([&z] { return static_cast<bool>(ErgebnisseLaden(z)); }, laden, ladenCpu);
        if (!geladen || z.ergebnisse.AnzahlMessungen != Ergebnisse::Kapazitaet) {
            std::fprintf(stderr, "Laden fehlgeschlagen\n");
            return 2;
        }
        if (!messen([&z] { return static_cast<bool>(ErgebnisseSpeichern(z)); }, speichern,
                    speichernCpu)) {
            std::fprintf(stderr, "Speichern fehlgeschlagen\n");
            return 2;
        }
    }
    if (ergebnisseKodieren(z.ergebnisse) != erwartet) {
        std::fprintf(stderr, "Die Datei liest sich nicht so zurueck, wie sie gespeichert wurde\n");
        return 2;
    }

    const Kennzahlen l = auswerten(laden);
    const Kennzahlen s = auswerten(speichern);
    std::printf("Ergebnisdatei: %d Laeufe zu %d Zeiten, %lld Bytes, in %s\n",
                Ergebnisse::Kapazitaet, Ergebnisse::MaxReaktionen,
                static_cast<long long>(QFileInfo(z.ergebnisdatei()).size()),
                qPrintable(ordner.path()));
    std::printf("%d Wiederholungen je Vorgang, Last (1 min) vorher %s, nachher %s\n\n", n,
                qPrintable(lastVorher), qPrintable(lastmittel()));
    std::printf("%-10s %-26s | %-17s\n", "[ms]", "Wanduhr", "CPU dieses Fadens");
    std::printf("%-10s %8s %8s %8s  | %8s %8s\n", "", "Median", "p90", "Max", "Median", "p90");
    zeile("Laden", l, auswerten(ladenCpu));
    zeile("Speichern", s, auswerten(speichernCpu));
    std::printf(
        "\nDie Ziele gelten fuer die Wanduhr; die CPU-Zeit zeigt, wie viel davon Rechnen "
        "ist\n(der Rest: Warten auf die Platte beim Synchronisieren, oder ein belegter "
        "Rechner).\n");
    const bool ziel = l.p90 <= 10.0 && s.p90 <= 30.0;
    std::printf("\nZiele (p90: Laden <= 10 ms, Speichern <= 30 ms): %s\n",
                ziel ? "erreicht" : "VERFEHLT");
    return ziel ? 0 : 1;
}
