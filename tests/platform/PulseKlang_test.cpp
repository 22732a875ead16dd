// The sounds as they reach a real sound server: the private PulseAudio and the private PipeWire
// (through its PulseAudio service) that scripts/test.sh starts (GLITZER_PULSE_SERVER,
// GLITZER_PIPEWIRE_SERVER). What their sink plays is recorded (PulseAudio: its monitor; PipeWire:
// the named pipe its pipe sink writes to, GLITZER_PIPEWIRE_SENKE) and searched for the program's
// sounds sample for sample. Each test runs on both; without a server its tests are skipped.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "adapter/PulseKlang.h"
#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "logik/training/Lauf.h"
#include "tests/support/Klangmitschnitt.h"

namespace {

using mitschnitt::Fund;
using mitschnitt::Klangmitschnitt;
using mitschnitt::monotonMs;

const QStringList Namen = {QStringLiteral("fanfare.wav"), QStringLiteral("Treffer.wav"),
                           QStringLiteral("Spät.wav"), QStringLiteral("Applaus.wav"),
                           QStringLiteral("Ciao.wav")};
enum { Fanfare, Treffer, Spaet, Applaus, Ciao };

QString audio(const QString& name) {
    return QStringLiteral(GLITZER_ASSETS_DIR "/Audio/") + name;
}

QStringList allePfade() {
    QStringList pfade;
    for (const QString& n : Namen)
        pfade << audio(n);
    return pfade;
}

const std::vector<std::vector<int16_t>>& vorlagen() {
    static const auto alle = [] {
        std::vector<std::vector<int16_t>> v;
        for (const QString& p : allePfade())
            v.push_back(klangdateiLesen(p));
        return v;
    }();
    return alle;
}

// Real time: the sounds must have played out before the recording is searched.
void warten(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000)));
}

bool bisWahr(const std::function<bool()>& bedingung, double hoechstensMs) {
    const double ende = monotonMs() + hoechstensMs;
    while (!bedingung()) {
        if (monotonMs() > ende)
            return false;
        warten(5);
    }
    return true;
}

std::vector<int> klaengeIn(const std::vector<Fund>& funde) {
    std::vector<int> k;
    for (const Fund& f : funde)
        k.push_back(f.klang);
    return k;
}

}  // namespace

namespace mitschnitt {
// So that a failed comparison shows where each sound lay and how much of it came.
void PrintTo(const Fund& f, std::ostream* aus) {
    *aus << "{sound " << f.klang << " at " << f.beginn << ", " << f.gespielt << " samples"
         << (f.ganz ? ", whole}" : "}");
}
}  // namespace mitschnitt

namespace {

// Every sound arrived whole, or was cut where the next one begins. The next one starts where the
// server reads next after the switch: on a busy machine a few milliseconds of silence may lie
// between (seen up to 2 ms); a sound cut short by anything else ends far earlier.
void ganzOderVomNaechstenGeschnitten(const std::vector<Fund>& funde) {
    for (size_t i = 0; i < funde.size(); ++i) {
        const Fund& f = funde[i];
        if (f.ganz)
            continue;
        ASSERT_LT(i + 1, funde.size())
            << "sound " << f.klang << " cut short by nothing, after " << f.gespielt << " samples";
        const auto ende = static_cast<double>(f.beginn + f.gespielt);
        EXPECT_NEAR(ende, static_cast<double>(funde[i + 1].beginn), 5 * klangformat::Rate / 1000.0)
            << "sound " << f.klang << " stops " << f.gespielt << " samples in, apart from sound "
            << funde[i + 1].klang << " that follows";
    }
}

struct Tonserver {
    const char* name;
    const char* variable;      // holds the server's address
    const char* rohrVariable;  // holds the named pipe its sink writes to; null: record the monitor
    bool pipeWire;
};
void PrintTo(const Tonserver& s, std::ostream* aus) {
    *aus << s.name;
}
const Tonserver AlleTonserver[] = {
    {"PulseAudio", "GLITZER_PULSE_SERVER", nullptr, false},
    {"PipeWire", "GLITZER_PIPEWIRE_SERVER", "GLITZER_PIPEWIRE_SENKE", true}};

class KlangFixture : public ::testing::Test {
protected:
    // `rohr`: the named pipe the server's sink writes to; empty: its monitor is recorded.
    void spielerStarten(const std::string& server, const std::string& rohr = {}) {
        ASSERT_TRUE(rohr.empty() ? mitschnitt_.starten(server) : mitschnitt_.startenAusRohr(rohr))
            << "cannot record at " << server << " " << rohr;
        klang_ = std::make_unique<PulseKlang>(QString::fromStdString(server));
        klang_->vorladen(allePfade());
        ASSERT_TRUE(bisWahr([this] { return klang_->verbunden(); }, 10000));
    }

    void spielen(int klang) { klang_->PlaySound(audio(Namen[klang])); }

    // What arrived so far, once the last sound has had `nachlauf` ms to play out.
    std::vector<Fund> funde(double nachlauf) {
        warten(nachlauf);
        return mitschnitt::klaengeFinden(mitschnitt_.proben(), vorlagen());
    }

    Klangmitschnitt mitschnitt_;
    std::unique_ptr<PulseKlang> klang_;
};

class KlangTest : public KlangFixture, public ::testing::WithParamInterface<Tonserver> {
protected:
    void SetUp() override {
        const std::string server = qEnvironmentVariable(GetParam().variable).toStdString();
        if (server.empty())
            GTEST_SKIP() << "no " << GetParam().name << " server: scripts/test.sh starts one ("
                         << GetParam().variable << ")";
        const std::string rohr = GetParam().rohrVariable
                                     ? qEnvironmentVariable(GetParam().rohrVariable).toStdString()
                                     : std::string();
        if (GetParam().rohrVariable && rohr.empty())
            GTEST_SKIP() << "no pipe sink of the " << GetParam().name
                         << " server: scripts/test.sh starts one (" << GetParam().rohrVariable
                         << ")";
        spielerStarten(server, rohr);
        if (HasFatalFailure())
            return;
        // The player tells the servers apart: PipeWire needs a longer buffer.
        ASSERT_EQ(klang_->pipeWire(), GetParam().pipeWire);
    }
};

INSTANTIATE_TEST_SUITE_P(Server, KlangTest, ::testing::ValuesIn(AlleTonserver),
                         [](const auto& fall) { return std::string(fall.param.name); });

// The second hit comes after the first has played out, into a stream with nothing left to throw
// away; the late sound right after it must still cut it.
TEST_P(KlangTest, SpaetGleichNachTrefferSchneidetIhnAb) {
    spielen(Treffer);
    warten(600);
    const int leerVorher = klang_->leerAngetroffen();
    spielen(Treffer);
    warten(60);
    spielen(Spaet);
    const std::vector<Fund> f = funde(500);
    EXPECT_EQ(klang_->leerAngetroffen(), leerVorher + 1);
    ASSERT_EQ(klaengeIn(f), (std::vector<int>{Treffer, Treffer, Spaet}));
    EXPECT_TRUE(f[0].ganz);
    // How much of the hit sound came depends on the scheduling (benchmarked, not tested here).
    EXPECT_FALSE(f[1].ganz);
    EXPECT_GT(f[1].gespielt, 0u);
    EXPECT_TRUE(f[2].ganz);
    ganzOderVomNaechstenGeschnitten(f);
}

TEST_P(KlangTest, FanfareUndCiaoGanz) {
    spielen(Fanfare);
    warten(1900);
    spielen(Ciao);
    const std::vector<Fund> f = funde(1100);
    ASSERT_EQ(klaengeIn(f), (std::vector<int>{Fanfare, Ciao}));
    EXPECT_TRUE(f[0].ganz);
    EXPECT_TRUE(f[1].ganz);
}

// The screen side of a run, with the sounds played for real.
class KlingendeAnzeige : public LaufAnzeige {
public:
    KlingendeAnzeige(Klang& klang, const Uhr& uhr) : klang_(klang), uhr_(uhr) {}
    void laufBeginnt() override {}
    void seiteLeeren() override {}
    void bildZeigen(int) override { beginne.push_back(uhr_.Millisekunden()); }
    void bildVerbergenRahmenFuellen(int) override {}
    void zeilenRueckmeldung(int, int, const QString&) override {}
    void letzteIstzeitSetzen(const QString&) override {}
    void naechsteSollzeitSetzen(const QString&) override {}
    void aktuellerMedianSetzen(const QString&) override {}
    void warnungZeigen(const QString&) override {}
    void warnungVerbergen() override {}
    void klangSpielen(const QString& dateiname) override {
        verlangt.push_back(static_cast<int>(Namen.indexOf(dateiname)));
        klang_.PlaySound(audio(dateiname));
    }
    void laufFertig() override { fertig = true; }
    void laufAbgebrochen(bool) override { fertig = true; }

    std::vector<double> beginne;
    std::vector<int> verlangt;
    bool fertig = false;

private:
    Klang& klang_;
    const Uhr& uhr_;
};

// Two rows of four, in real time: a full row (three hits, applause), then a hit, a miss, a hit
// and a late press. Every sound the run asks for must arrive whole and in order.
TEST_P(KlangTest, JederKlangEinesLaufsKommtGanzAn) {
    QTemporaryDir ordner;
    ProgrammZustand z(ordner.path());
    OptionenZuruecksetzen(z.optionen, z.standard);
    Optionen& o = z.optionen;
    o.AnzahlX = 4;
    o.AnzahlY = 2;
    o.AnzahlSeiten = 1;
    o.PauseMin = 300;
    o.PauseMax = 400;
    o.PauseZwischenZeilen = 300;
    o.SollzeitModus = ModusFix;
    o.Sollzeit = 400;
    z.lauf.AktuelleSollzeit = 400;
    z.lauf.ErfolgZuwachs = 45.0 / 8;
    z.lauf.LaufBeendet = 0;

    SteadyUhr uhr;
    KlingendeAnzeige anzeige(*klang_, uhr);
    Lauf lauf(z, anzeige, uhr, [] { return 0.5; });
    // Reaction per picture in ms; -1: none.
    const std::vector<double> reaktionen = {200, 250, 300, 220, 200, -1, 260, 460};
    size_t naechsterReiz = 0;
    lauf.druck(uhr.Millisekunden());
    const double abbruch = monotonMs() + 60000;
    while (!anzeige.fertig && monotonMs() < abbruch) {
        const double jetzt = uhr.Millisekunden();
        if (naechsterReiz < anzeige.beginne.size() && naechsterReiz < reaktionen.size()) {
            const double r = reaktionen[naechsterReiz];
            if (r < 0) {
                ++naechsterReiz;
            } else if (jetzt >= anzeige.beginne[naechsterReiz] + r) {
                lauf.druck(jetzt);
                ++naechsterReiz;
            }
        }
        const double frist = lauf.naechsteFrist();
        if (frist >= 0 && jetzt >= frist)
            lauf.tick(jetzt);
        warten(0.2);
    }
    ASSERT_TRUE(anzeige.fertig);
    EXPECT_EQ(anzeige.verlangt, (std::vector<int>{Treffer, Treffer, Treffer, Applaus, Treffer,
                                                  Spaet, Treffer, Spaet}));
    const std::vector<Fund> f = funde(300);
    EXPECT_EQ(klaengeIn(f), anzeige.verlangt);
    for (const Fund& fund : f)
        EXPECT_TRUE(fund.ganz) << "sound " << fund.klang << ": " << fund.gespielt << " samples";
}

TEST_P(KlangTest, FehlendeUndFremdeDateienBleibenStumm) {
    QTemporaryDir ordner;
    const auto datei = [&ordner](const QString& name, const QByteArray& inhalt) {
        QFile f(ordner.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    };
    QFile treffer(audio(Namen[Treffer]));
    ASSERT_TRUE(treffer.open(QIODevice::ReadOnly));
    QByteArray andereRate = treffer.readAll();
    qToLittleEndian<quint32>(44100, andereRate.data() + 24);  // the rate field of its header
    const QStringList stumm = {ordner.filePath(QStringLiteral("fehlt.wav")),
                               datei(QStringLiteral("leer.wav"), {}),
                               datei(QStringLiteral("kein.wav"), "kein Klang, nur Text"),
                               datei(QStringLiteral("44100.wav"), andereRate)};
    klang_->vorladen(stumm);
    for (const QString& pfad : stumm) {
        spielen(Treffer);
        warten(250);
        klang_->PlaySound(pfad);
        warten(100);
    }
    spielen(Spaet);
    const std::vector<Fund> f = funde(400);
    // Each hit sound whole, nothing where the broken files were, and the late sound after them.
    EXPECT_EQ(klaengeIn(f), (std::vector<int>{Treffer, Treffer, Treffer, Treffer, Spaet}));
    for (const Fund& fund : f)
        EXPECT_TRUE(fund.ganz);
}

TEST(KlangOhneServer, StummOhneZuWarten) {
    QTemporaryDir ordner;
    const double beginn = monotonMs();
    {
        PulseKlang klang(QStringLiteral("unix:") + ordner.filePath(QStringLiteral("native")));
        klang.vorladen(allePfade());
        for (int i = 0; i < 20; ++i)
            klang.PlaySound(audio(Namen[i % Namen.size()]));
        warten(50);
        EXPECT_FALSE(klang.verbunden());
        EXPECT_EQ(klang.verbindungen(), 0);
    }
    // Building, playing and ending never wait for a server; a hang would take seconds.
    EXPECT_LT(monotonMs() - beginn, 1000);
}

// The server killed in the middle of a run and started again: no call waits for it, and the
// sounds come back once it is there. On a PulseAudio of the test's own, which it can kill.
TEST_F(KlangFixture, ServerWegUndWieder) {
    if (qEnvironmentVariableIsEmpty("GLITZER_PULSE_SERVER"))
        GTEST_SKIP() << "no PulseAudio: scripts/test.sh checks that it runs (GLITZER_PULSE_SERVER)";
    QTemporaryDir ordner;
    mitschnitt::PrivaterServer server(ordner.path().toStdString());
    ASSERT_TRUE(server.starten());
    spielerStarten(server.adresse());
    spielen(Treffer);
    ASSERT_EQ(klaengeIn(funde(400)), std::vector<int>{Treffer});

    server.beenden(SIGKILL);
    ASSERT_TRUE(bisWahr([this] { return !klang_->verbunden(); }, 5000));
    double laengster = 0;
    for (int i = 0; i < 30; ++i) {
        const double vorher = monotonMs();
        spielen(i % 2 ? Treffer : Applaus);
        laengster = std::max(laengster, monotonMs() - vorher);
        warten(10);
    }
    RecordProperty("longest PlaySound without server [ms]", std::to_string(laengster));
    EXPECT_LT(laengster, 100);

    ASSERT_TRUE(server.starten());
    const double zurueck = monotonMs();
    ASSERT_TRUE(bisWahr([this] { return klang_->verbunden(); }, 10000));
    RecordProperty("sounds back after [ms]", std::to_string(monotonMs() - zurueck));
    EXPECT_EQ(klang_->verbindungen(), 2);
    mitschnitt_.beenden();
    ASSERT_TRUE(mitschnitt_.starten(server.adresse()));
    spielen(Spaet);
    const std::vector<Fund> f = funde(500);
    ASSERT_EQ(klaengeIn(f), std::vector<int>{Spaet}) << ::testing::PrintToString(f);
    EXPECT_TRUE(f[0].ganz);
}

}  // namespace
