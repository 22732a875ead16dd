// Time to export the largest store as CSV files: 1000 runs of 1000 times, a million rows of
// single times. "Bytes" is making the contents of both files; "Export" is the whole export into
// a folder that already holds the previous one (making the bytes, reading each old file, writing
// and syncing the temporary file, renaming, syncing the folder).
//
// Usage: csvexport_bench [repetitions] [folder]
//   repetitions  of each operation, default 20
//   folder       where the temporary export folder is made (default: the system's temporary
//                folder); the sync costs depend on the file system below it

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Benchhilfen.h"
#include "logik/statistics/CsvExport.h"

namespace {

// Milliseconds of each call of `arbeit`, sorted; empty when a call failed.
std::vector<double> messen(int n, const std::function<bool()>& arbeit) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!arbeit())
            return {};
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void zeile(const char* name, const std::vector<double>& ms) {
    std::printf("%-8s %9.1f %9.1f %9.1f\n", name, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir ordner(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/csvexport-XXXXXX"
                                  : QDir::tempPath() + "/csvexport-XXXXXX");
    if (!ordner.isValid()) {
        std::fprintf(stderr, "Kein Ordner: %s\n", qPrintable(ordner.errorString()));
        return 2;
    }
    Ergebnisse e;
    vollFuellen(e);

    const std::vector<double> bytes = messen(
        n, [&e] { return !einzelzeitenAlsCsv(e).isEmpty() && !messungenAlsCsv(e).isEmpty(); });
    CsvExportErgebnis letztes;
    const std::vector<double> export_ = messen(n, [&] {
        letztes = csvExportieren(e, QStringLiteral("Anna"), ordner.path());
        return letztes.gelungen;
    });
    if (bytes.empty() || export_.empty()) {
        std::fprintf(stderr, "Export fehlgeschlagen: %s\n", qPrintable(letztes.meldung));
        return 2;
    }

    std::printf(
        "CSV-Export: %d Laeufe zu %d Zeiten, Einzelzeiten %lld Bytes, Messungen %lld "
        "Bytes, in %s\n%d Wiederholungen\n\n",
        Ergebnisse::Kapazitaet, Ergebnisse::MaxReaktionen,
        static_cast<long long>(QFileInfo(letztes.einzelzeitenPfad).size()),
        static_cast<long long>(QFileInfo(letztes.messungenPfad).size()), qPrintable(ordner.path()),
        n);
    std::printf("%-8s %9s %9s %9s\n", "[ms]", "Min", "Median", "Max");
    zeile("Bytes", bytes);
    zeile("Export", export_);
    return 0;
}
