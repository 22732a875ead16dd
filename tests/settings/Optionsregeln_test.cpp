// The settings screen's rules without a window: the opening sequence, the stimulus picture and
// "&Weiter", driven through a form that only keeps texts and records what it was asked to show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>

#include "core/Datenablage.h"
#include "logik/settings/Optionsregeln.h"
#include "tests/support/Fallname.h"
#include "tests/support/Rechte.h"
#include "tests/support/TestUmgebung.h"

namespace {

// The messages name the settings file and the cause.
QString nichtGelesen(const TestUmgebung& u, Dateifehler grund) {
    // Builds the exact text expected when the stored settings cannot be read. It joins the fixed
    // sentence, the path of Anna's file below the test folder and the reason text that
    // dateifehlerGrund gives for `grund`. Lines are joined with \r\n, so a comparison fails on any
    // other line break.
    return QStringLiteral(
               "Die gespeicherten Einstellungen konnten nicht gelesen werden. Angezeigt werden die "
               "Standardeinstellungen; die Datei bleibt unverändert.\r\nDatei: ") +
           u.ordner() + QStringLiteral("/Daten/Anna_Opt.dat\r\n") +
           dateifehlerGrund(Dateiergebnis::mit(grund, {}));
}
// Same layout as nichtGelesen, for a failed write. Tests compare whole message lists against it,
// so the wording must match character for character.
QString nichtGespeichert(const TestUmgebung& u, Dateifehler grund) {
    return QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\r\nDatei: ") +
           u.ordner() + QStringLiteral("/Daten/Anna_Opt.dat\r\n") +
           dateifehlerGrund(Dateiergebnis::mit(grund, {}));
}
const QString adaptivPlusOhneLauf =
    QStringLiteral("Für die Wahl dieses Modus muss mindestens schon einmal trainiert worden sein.");
const QString feldOhneZahl = QStringLiteral("Bitte geben Sie in jedes Feld eine Zahl ein.");

// The settings screen as the rules see it: boxes that hold texts (a new text runs the box's change
// rule, as on the screen), the options selected, the focus, and pictures the test says can be
// loaded, with their natural sizes.
class FakeFormular : public Optionsformular {
public:
    // A box that was never set reads as an empty QString, just like a box that was emptied.
    QString text(Feld f) const override {
        const auto it = texte.find(f);
        return it == texte.end() ? QString() : it->second;
    }
    // Setting the same text again does nothing, so the change rule runs only on a real change. The
    // rule runs after the new text is stored, so it reads the new value. regeln must be set before
    // the first call.
    void textSetzen(Feld f, const QString& neu) override {
        if (text(f) == neu)
            return;
        texte[f] = neu;
        regeln->textGeaendert(f);
    }
    void fokusSetzen(Feld f) override {
        fokusFeld = f;
        fokusWeiter = false;
    }
    void fokusAufWeiter() override {
        fokusFeld.reset();
        fokusWeiter = true;
    }
    void modusAnzeigen(int16_t m) override { modus = m; }
    void adaptiv2Setzen(const QString& t) override { adaptiv2 = t; }
    // XOR with 1 gives the partner, so value 4 pairs with 5 and 5 with 4. Selecting one option
    // therefore clears its partner in the map.
    void optionSetzen(Darstellungsoption o) override {
        // The options come in pairs, the two of a pair next to each other.
        const int i = static_cast<int>(o);
        gewaehlt[o] = true;
        gewaehlt[static_cast<Darstellungsoption>(i ^ 1)] = false;
    }
    // Records what geladen() returned at the moment the form was shown. The opening test expects
    // false here, so loading may only count as finished after anzeigen.
    void anzeigen() override {
        ++angezeigt;
        geladenBeimAnzeigen = regeln->geladen();
    }
    // Only paths entered in `bilder` load. An unknown path returns nullopt and leaves `vorschau`
    // as it was, so a failed load never clears a shown picture.
    std::optional<QSize> bildLaden(const QString& pfad) override {
        const auto it = bilder.find(pfad);
        if (it == bilder.end())
            return std::nullopt;
        vorschau = pfad;
        return it->second;
    }
    void bildLeeren() override { vorschau.clear(); }
    // Counts every attempt, whether it succeeds or not; trainingMoeglich decides the answer, so a
    // test can make opening the training screen fail.
    bool trainingOeffnen() override {
        ++trainingGeoeffnet;
        return trainingMoeglich;
    }

    Optionsregeln* regeln = nullptr;
    std::map<Feld, QString> texte;
    std::optional<Feld> fokusFeld;
    bool fokusWeiter = false;
    // -1 shows that modusAnzeigen was never called.
    int16_t modus = -1;
    QString adaptiv2;
    std::map<Darstellungsoption, bool> gewaehlt;
    int angezeigt = 0;
    // Starts true, so the opening test's expected false also proves that anzeigen was called at
    // all.
    bool geladenBeimAnzeigen = true;
    std::map<QString, QSize> bilder;  // the pictures that can be loaded
    QString vorschau;
    bool trainingMoeglich = true;
    int trainingGeoeffnet = 0;
};

struct Anzeige {
    Feld feld;
    const char* text;
};
const Anzeige standardanzeige[] = {
    {Feld::AnzahlX, "7"},      {Feld::AnzahlY, "4"},      {Feld::AnzahlSeiten, "1"},
    {Feld::PausenMax, "3000"}, {Feld::PausenMin, "1500"}, {Feld::PauseZwischenZeilen, "2000"},
    {Feld::Startwert, "350"},  {Feld::Tol, "110"},        {Feld::ErfolgBeginn, "50"},
    {Feld::ErfolgEnde, "95"},  {Feld::Soll, "350"},
};

// Pictures below the program folder: the two stock pictures, one of the user's, and a file that
// is gone.
const char* const herzBild = "Bilder/Herzchen.bmp";
const char* const orangBild = "Bilder/Orang.bmp";
const char* const breitBild = "Eigene Bilder/breit.bmp";
const char* const fehltBild = "fehlt.gif";

// The rules of a settings screen for the person "Anna" in a fresh program folder.
struct Optionsschirm {
    // Members are built in declaration order u, form, regeln, so the rules receive a finished
    // environment and form. form.regeln is only wired up here, so the form must not run a change
    // rule before this body.
    Optionsschirm() {
        z().personen.Personenkennung = QStringLiteral("Anna");
        form.regeln = &regeln;
        // Checks that the environment's standard picture is the heart below the program folder,
        // which every picture case relies on.
        EXPECT_EQ(z().StandardBildpfad, pfad(herzBild));
        // The heart as its file measures it: the stock picture's fixed proportions still hold.
        form.bilder[pfad(herzBild)] = QSize(120, 100);
        // 230 × 256 measures about 0.898, yet as a stock picture Orang is expected at the fixed
        // 0.9. 300 × 200 gives 1.5.
        form.bilder[pfad(orangBild)] = QSize(230, 256);
        form.bilder[pfad(breitBild)] = QSize(300, 200);
    }

    // A path below the program folder; empty for an empty name.
    QString pfad(const char* relativ) const {
        // *relativ tests the first character, so "" yields an empty QString rather than the bare
        // folder path. The picture cases use this for "no picture".
        return *relativ ? u.ordner() + QLatin1Char('/') + QString::fromUtf8(relativ) : QString();
    }
    ProgrammZustand& z() { return *u.zustand; }
    Optionen& o() { return z().optionen; }
    QStringList& meldungen() { return u.meldungen.texte; }

    // Settings stored for Anna before the screen opens: the defaults, changed by `aendern`.
    void gespeichert(const std::function<void(Optionen&)>& aendern) {
        Optionen gespeichert = standard();
        aendern(gespeichert);
        // Written through optionenKodieren, so the file holds exactly the bytes the rules would
        // store for the same record.
        u.schreiben(QStringLiteral("Daten/Anna_Opt.dat"), optionenKodieren(gespeichert));
    }
    QByteArray datei() const { return u.lesen(QStringLiteral("Daten/Anna_Opt.dat")); }
    Optionen dateiInhalt() const {
        Optionen gelesen;
        optionenDekodieren(datei(), gelesen);
        return gelesen;
    }
    Optionen standard() {
        Optionen s;
        // The defaults come from the program state's own standard values, so comparisons follow
        // whatever those hold.
        OptionenZuruecksetzen(s, z().standard);
        return s;
    }
    // Anna has trained `anzahl` times; the last run proposed `vorschlag`.
    void laeufe(int16_t anzahl, int16_t vorschlag) {
        // The proposal goes into the slot numbered by the run count, which is the last run's slot.
        // With zero runs no proposal is written at all.
        z().ergebnisse.AnzahlMessungen = anzahl;
        if (anzahl > 0)
            z().ergebnisse.NaechsteSollzeit[static_cast<size_t>(anzahl)] = vorschlag;
    }
    // Compares the boxes, the mode and one option of each pair with the default display. The box
    // number is streamed, so a failing row names its box.
    void zeigtStandardwerte() {
        for (const Anzeige& a : standardanzeige)
            EXPECT_EQ(form.text(a.feld), QString::fromLatin1(a.text)) << static_cast<int>(a.feld);
        EXPECT_EQ(form.modus, ModusAdaptiv);
        EXPECT_TRUE(form.gewaehlt[Darstellungsoption::TastenkontrolleAus]);
        EXPECT_TRUE(form.gewaehlt[Darstellungsoption::ProzentAn]);
        EXPECT_TRUE(form.gewaehlt[Darstellungsoption::NachRechts]);
    }

    TestUmgebung u;
    FakeFormular form;
    // Declared last so it is built after u and form, both of which it takes by reference.
    Optionsregeln regeln{*u.zustand, u.meldungen, u.bildschirm, form};
};

// --- Opening ---

struct Eroeffnung {
    const char* name;
    bool dateiUnlesbar;
};

class EroeffnungMitOderOhneLesbareEinstellungen : public ::testing::TestWithParam<Eroeffnung> {};

TEST_P(EroeffnungMitOderOhneLesbareEinstellungen, Optionsregeln) {
    const Eroeffnung& fall = GetParam();
    Optionsschirm t;
    // A directory where the file belongs makes reading fail, and the expected reason is
    // KeineDatei.
    const QStringList meldungen = fall.dateiUnlesbar
                                      ? QStringList{nichtGelesen(t.u, Dateifehler::KeineDatei)}
                                      : QStringList{};
    if (fall.dateiUnlesbar) {
        ASSERT_TRUE(QDir(t.u.ordner()).mkpath(QStringLiteral("Daten/Anna_Opt.dat")));
    }
    EXPECT_FALSE(t.regeln.geladen());

    t.regeln.oeffnen();

    EXPECT_EQ(t.meldungen(), meldungen);
    t.zeigtStandardwerte();
    EXPECT_EQ(t.o(), t.standard());
    EXPECT_EQ(t.form.angezeigt, 1);
    // The form was shown while geladen() still returned false; only afterwards does it return
    // true.
    EXPECT_FALSE(t.form.geladenBeimAnzeigen);
    EXPECT_TRUE(t.regeln.geladen());
    EXPECT_TRUE(t.form.fokusWeiter);
    const QFileInfo datei(t.u.ordner() + QStringLiteral("/Daten/Anna_Opt.dat"));
    // The unreadable directory must survive. For a new person the defaults are written at once,
    // byte for byte as optionenKodieren gives them.
    if (fall.dateiUnlesbar) {
        EXPECT_TRUE(datei.isDir());
    } else {
        EXPECT_EQ(t.datei(), optionenKodieren(t.standard()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , EroeffnungMitOderOhneLesbareEinstellungen,
    ::testing::ValuesIn(std::vector<Eroeffnung>{
        // a person without settings: the defaults, stored at once
        {"neue Person", false},
        // a folder where the file belongs: the defaults are shown, the file is left alone
        {"unlesbar", true},
    }),
    NachName());

TEST(Optionsregeln, EineNeuePersonOhneSchreibrechtIstGemeldet) {
    Optionsschirm s;
    // The empty file is there and readable; the folder takes no new file.
    s.u.schreiben(QStringLiteral("Daten/Anna_Opt.dat"), QByteArray());
    const QString daten = s.z().datenordner();
    const auto beschreibbar = [&daten] {
        QFile::setPermissions(
            daten, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Write permission is taken from the data folder. beschreibbar restores it and is called on
    // every way out, the skip included, so the test folder can be removed afterwards.
    QFile::setPermissions(daten, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        OhneSchreibrechteUmgehung ohneRoot;
        // A process whose writes ignore folder permissions would let the save succeed. The probe
        // file detects this, and the test is skipped instead of failing.
        if (!ohneRoot.aktiv() ||
            QFile(daten + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
            beschreibbar();
            GTEST_SKIP() << "this process writes into read-only folders";
        }
        s.regeln.oeffnen();
    }
    beschreibbar();
    // The failed write is reported with KeineBerechtigung. The defaults are still shown, and the
    // empty file stays empty.
    EXPECT_EQ(s.meldungen(), QStringList{nichtGespeichert(s.u, Dateifehler::KeineBerechtigung)});
    s.zeigtStandardwerte();
    EXPECT_TRUE(s.datei().isEmpty());
}

struct GespeicherterModus {
    const char* name;  // of the test case
    int16_t gespeichert;
    int16_t laeufe;
    int16_t angezeigt;
    QStringList meldungen;
    const char* adaptiv2;  // nullptr: the proposal was never shown
};

class DerGespeicherteModusBeimOeffnen : public ::testing::TestWithParam<GespeicherterModus> {};

TEST_P(DerGespeicherteModusBeimOeffnen, Optionsregeln) {
    const GespeicherterModus& fall = GetParam();
    Optionsschirm t;
    // Sollzeit and Startwert differ from the default 350, so the later box checks prove that the
    // stored numbers, not the mode's defaults, reach the screen.
    t.gespeichert([&fall](Optionen& o) {
        o.SollzeitModus = fall.gespeichert;
        o.Sollzeit = 420;
        o.Startwert = 500;
    });
    // 287 is the proposal stored for the last run; it only shows up where the rules continue
    // adaptively.
    t.laeufe(fall.laeufe, 287);
    t.regeln.oeffnen();

    EXPECT_EQ(t.meldungen(), fall.meldungen);
    EXPECT_EQ(t.form.modus, fall.angezeigt);
    EXPECT_EQ(t.o().SollzeitModus, fall.angezeigt);
    // adaptiv2 is compared with an empty QString where the fake was never asked to show a
    // proposal.
    EXPECT_EQ(t.form.adaptiv2, fall.adaptiv2 ? QString::fromLatin1(fall.adaptiv2) : QString());
    // The stored values are shown whatever the mode choice put into the boxes meanwhile.
    EXPECT_EQ(t.form.text(Feld::Soll), QStringLiteral("420"));
    EXPECT_EQ(t.form.text(Feld::Startwert), QStringLiteral("500"));
    EXPECT_TRUE(t.form.fokusWeiter);
}

// Each case gives the stored mode, the run count, the mode expected both on screen and in the
// record, the messages and the shown proposal. With zero runs laeufe stores no proposal, so
// AdaptivPlus_ohne_Lauf expects "0". Mode 7 is no mode the cases name, and it falls back to
// adaptiv without a message.
INSTANTIATE_TEST_SUITE_P(
    , DerGespeicherteModusBeimOeffnen,
    ::testing::ValuesIn(std::vector<GespeicherterModus>{
        {"Fix", ModusFix, 0, ModusFix, {}, nullptr},
        {"Adaptiv", ModusAdaptiv, 0, ModusAdaptiv, {}, nullptr},
        // whoever trained with adaptiv continues from the last run's proposal
        {"Adaptiv_mit_Laeufen", ModusAdaptiv, 3, ModusAdaptivPlus, {}, "287"},
        {"AdaptivPlus_mit_Laeufen", ModusAdaptivPlus, 2, ModusAdaptivPlus, {}, "287"},
        // results lost: adaptiv + has nothing to continue from
        {"AdaptivPlus_ohne_Lauf", ModusAdaptivPlus, 0, ModusAdaptiv, {adaptivPlusOhneLauf}, "0"},
        // only a damaged file holds it
        {"Modus_7_beschaedigt", 7, 2, ModusAdaptiv, {}, nullptr},
    }),
    NachName());

TEST(Optionsregeln, DerHinweisZurToleranzKommtEinmalJeOeffnen) {
    Optionsschirm s;
    s.gespeichert([](Optionen& o) {
        o.SollzeitModus = ModusFix;
        o.Toleranz = 300;  // stored: taken over while opening, without the hint
    });
    s.regeln.oeffnen();
    ASSERT_TRUE(s.meldungen().isEmpty());
    EXPECT_EQ(s.o().Toleranz, 300);

    // Two changes in a row give a single hint, and the record follows the latest text, 250.
    s.form.textSetzen(Feld::Tol, QStringLiteral("200"));
    s.form.textSetzen(Feld::Tol, QStringLiteral("250"));
    ASSERT_EQ(s.meldungen().size(), 1);
    EXPECT_TRUE(s.meldungen().first().startsWith(QStringLiteral("Hinweis:")));
    EXPECT_EQ(s.o().Toleranz, 250);

    // Opening again renews the one-hint rule, so the next change adds a second message.
    s.regeln.oeffnen();
    s.form.textSetzen(Feld::Tol, QStringLiteral("220"));
    EXPECT_EQ(s.meldungen().size(), 2);
}

// --- Picture ---

struct BildBeimOeffnen {
    const char* name;
    const char* bild;  // before opening
    bool herzLaedt;
    const char* danach;
    float verhaeltnis;
    bool vorschau;
    int meldungen;
};

class DasBildBeimOeffnen : public ::testing::TestWithParam<BildBeimOeffnen> {};

TEST_P(DasBildBeimOeffnen, Optionsregeln) {
    const BildBeimOeffnen& fall = GetParam();
    Optionsschirm t;
    t.gespeichert([](Optionen&) {});  // a person without settings gets the heart anyway
    // An empty `bild` stands for no picture set before opening.
    t.z().Bildpfad = t.pfad(fall.bild);
    // Removing the heart from the loadable pictures makes even the fallback fail.
    if (!fall.herzLaedt)
        t.form.bilder.erase(t.pfad(herzBild));

    t.regeln.oeffnen();

    // In both cases without a loadable heart, the path still becomes the heart's at 1.0 while the
    // preview stays empty.
    EXPECT_EQ(t.z().Bildpfad, t.pfad(fall.danach));
    EXPECT_FLOAT_EQ(t.z().Bildverhaeltnis, fall.verhaeltnis);
    EXPECT_EQ(t.form.vorschau, fall.vorschau ? t.pfad(fall.danach) : QString());
    ASSERT_EQ(t.meldungen().size(), fall.meldungen);
    if (fall.meldungen > 0) {
        // The first message names the picture that failed to load, or the heart when no picture
        // was set.
        EXPECT_TRUE(t.meldungen().first().contains(t.pfad(*fall.bild ? fall.bild : herzBild)));
    }
    if (!fall.herzLaedt) {
        EXPECT_EQ(
            t.meldungen().last(),
            QStringLiteral("Das Standardbild „%1“ lässt sich nicht laden.").arg(t.pfad(herzBild)));
    }
}

// No picture and the vanished picture both fall back to the heart at 1.0. breit.bmp measures
// 300/200 = 1.5, and the stock Orang is held at 0.9. Without a loadable heart, one more message
// follows, so "auch kein Herz" expects two.
INSTANTIATE_TEST_SUITE_P(, DasBildBeimOeffnen,
                         ::testing::ValuesIn(std::vector<BildBeimOeffnen>{
                             {"erstes Oeffnen", "", true, herzBild, 1.0f, true, 0},
                             {"breites Bild", breitBild, true, breitBild, 1.5f, true, 0},
                             {"Orang", orangBild, true, orangBild, 0.9f, true, 0},
                             {"Bild verschwunden", fehltBild, true, herzBild, 1.0f, true, 1},
                             {"auch kein Herz", fehltBild, false, herzBild, 1.0f, false, 2},
                             {"kein Herz", "", false, herzBild, 1.0f, false, 1},
                         }),
                         NachName());

TEST(Optionsregeln, EinGewaehltesBildUndDasZuruecksetzen) {
    Optionsschirm s;
    const QString breit = s.pfad(breitBild);
    const QString orang = s.pfad(orangBild);
    const QString kopie = s.pfad("Herzchen.bmp");  // a copy of the heart, not the stock one
    // Never added to `bilder`, so loading it fails like a broken file would.
    const QString kaputt = s.pfad("kaputt.bmp");
    // The copy measures 120/100 = 1.2; only the stock heart keeps the fixed 1.0.
    s.form.bilder[kopie] = QSize(120, 100);
    s.gespeichert([](Optionen&) {});
    s.regeln.oeffnen();
    ASSERT_EQ(s.z().Bildpfad, s.pfad(herzBild));

    const QString gewaehlt = QStringLiteral("Gewähltes Bild: ");
    const struct {
        QString auswahl;
        QString danach;
        float verhaeltnis;
        QString meldung;  // empty: none
    } faelle[] = {
        {breit, breit, 1.5f, gewaehlt + breit},
        {QString(), breit, 1.5f, QString()},  // cancelled
        {kaputt, breit, 1.5f,
         QStringLiteral("Die Datei „%1“ lässt sich nicht als Bild laden. Es bleibt beim "
                        "bisherigen Bild.")
             .arg(kaputt)},
        {kopie, kopie, 1.2f, gewaehlt + kopie},
        {orang, orang, 0.9f, gewaehlt + orang},
    };
    // The cases run in order on one screen, so each one starts from the picture left by the case
    // before. Both the cancel and the broken file leave breit.bmp in place.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.auswahl.toStdString());
        // Cleared per case so each expectation sees only that case's message.
        s.meldungen().clear();
        s.regeln.bildGewaehlt(fall.auswahl);
        EXPECT_EQ(s.z().Bildpfad, fall.danach);
        EXPECT_EQ(s.form.vorschau, fall.danach);
        EXPECT_FLOAT_EQ(s.z().Bildverhaeltnis, fall.verhaeltnis);
        EXPECT_EQ(s.meldungen(),
                  fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
    }

    // Resetting restores the heart at 1.0 and the default boxes. The file must still match its
    // bytes from before, so the reset itself stores nothing.
    const QByteArray vorher = s.datei();
    s.regeln.standardeinstellung();
    EXPECT_EQ(s.z().Bildpfad, s.pfad(herzBild));
    EXPECT_EQ(s.form.vorschau, s.pfad(herzBild));
    EXPECT_FLOAT_EQ(s.z().Bildverhaeltnis, 1.0f);
    s.zeigtStandardwerte();
    EXPECT_EQ(s.datei(), vorher);
}

// --- "&Weiter" ---

struct WeiterMitLauf {
    const char* name;
    std::function<void(Optionen&)> gespeichert;
    int16_t laeufe;
    const char* bild;  // chosen after opening; empty: the heart
    int16_t zellenBreite, zellenHoehe, randBreite, randHoehe;
    double anfang;
    double zuwachs;
    int16_t modus;
};

class WeiterLeitetDenLaufAbUndSpeichert : public ::testing::TestWithParam<WeiterMitLauf> {};

TEST_P(WeiterLeitetDenLaufAbUndSpeichert, Optionsregeln) {
    const WeiterMitLauf& fall = GetParam();
    Optionsschirm t;
    t.gespeichert(fall.gespeichert);
    t.laeufe(fall.laeufe, 287);
    // Set to 1 beforehand, so the expected 0 proves that weiter reset it.
    t.z().lauf.LaufBeendet = 1;
    t.regeln.oeffnen();
    // An empty name passes an empty path, which counts as a cancelled choice and keeps the heart.
    t.regeln.bildGewaehlt(t.pfad(fall.bild));
    // Removes the choice message, so the later check sees only what weiter reported.
    t.meldungen().clear();

    EXPECT_TRUE(t.regeln.weiter());

    EXPECT_TRUE(t.meldungen().isEmpty());
    EXPECT_EQ(t.form.trainingGeoeffnet, 1);
    const Optionen& o = t.o();
    EXPECT_EQ(o.ZellenBreite, fall.zellenBreite);
    EXPECT_EQ(o.ZellenHoehe, fall.zellenHoehe);
    EXPECT_EQ(o.RandBreite, fall.randBreite);
    EXPECT_EQ(o.RandHoehe, fall.randHoehe);
    EXPECT_EQ(o.SollzeitModus, fall.modus);
    EXPECT_EQ(t.z().lauf.AktuelleSollzeit, fall.anfang);
    EXPECT_DOUBLE_EQ(t.z().lauf.ErfolgZuwachs, fall.zuwachs);
    EXPECT_EQ(t.z().lauf.LaufBeendet, 0);
    // The file holds exactly the record after weiter, including the derived cell and border sizes.
    EXPECT_EQ(t.datei(), optionenKodieren(o));
}

// The expected increments are the success span divided by the cell count: (95 − 50) / (7 · 4 · 1)
// = 45/28 and (60 − 80) / (10 · 6 · 2) = −20/120. The picture ratio acts on the 1920 square cell:
// 0.9 narrows the width to 1728, and 1.5 lowers the height to 1280. Each border is its cell side
// divided by nine and cut to a whole number: 1920 gives 213, 1728 gives 192, 1280 gives 142 and
// 1396 gives 155.
INSTANTIATE_TEST_SUITE_P(
    , WeiterLeitetDenLaufAbUndSpeichert,
    ::testing::ValuesIn(std::vector<WeiterMitLauf>{
        {"Standard", [](Optionen&) {}, 0, "", 1920, 1920, 213, 213, 350, 45.0 / 28, 1},
        {"Orang", [](Optionen&) {}, 0, orangBild, 1728, 1920, 192, 213, 350, 45.0 / 28, 1},
        {"breit", [](Optionen&) {}, 0, breitBild, 1920, 1280, 213, 142, 350, 45.0 / 28, 1},
        {"fix",
         [](Optionen& o) {
             o.SollzeitModus = ModusFix;
             o.Sollzeit = 420;
         },
         0, "", 1920, 1920, 213, 213, 420, 45.0 / 28, ModusFix},
        // the last run's proposal, whatever the hidden start value holds
        {"adaptiv +",
         [](Optionen& o) {
             o.SollzeitModus = ModusAdaptivPlus;
             o.Startwert = 500;
         },
         2, "", 1920, 1920, 213, 213, 287, 45.0 / 28, ModusAdaptivPlus},
        // min(Int(15360 / 11), Int(11520 x 0.9 / 6)) = 1396; the end below the beginning
        {"10 x 6 x 2, 80 % bis 60 %",
         [](Optionen& o) {
             o.AnzahlX = 10;
             o.AnzahlY = 6;
             o.AnzahlSeiten = 2;
             o.ErfolgBeginn = 80;
             o.ErfolgEnde = 60;
             o.Startwert = 400;
         },
         0, "", 1396, 1396, 155, 155, 400, -20.0 / 120, ModusAdaptiv},
    }),
    NachName());

TEST(Optionsregeln, WeiterNimmtDieTexteDerFelder) {
    Optionsschirm s;
    s.gespeichert([](Optionen& o) { o.SollzeitModus = ModusFix; });
    s.regeln.oeffnen();
    // What the boxes hold counts, also where no change rule took it into the record.
    s.form.texte[Feld::PausenMax] = QStringLiteral("4500");
    s.form.texte[Feld::ErfolgBeginn] = QStringLiteral("70");  // hidden in mode fix
    s.form.texte[Feld::Soll] = QStringLiteral("380");
    ASSERT_TRUE(s.regeln.weiter());
    const Optionen d = s.dateiInhalt();
    EXPECT_EQ(d.PauseMax, 4500.0f);
    EXPECT_EQ(d.ErfolgBeginn, 70);
    EXPECT_EQ(d.Sollzeit, 380);
    // The run starts from the target time in the record, taken before the box is read.
    EXPECT_EQ(s.z().lauf.AktuelleSollzeit, 350.0);
    // 25/28 comes from the box's 70, not the stored 50: (95 − 70) / (7 · 4 · 1).
    EXPECT_DOUBLE_EQ(s.z().lauf.ErfolgZuwachs, 25.0 / 28);
}

struct LeeresFeld {
    const char* name;  // of the test case
    int16_t modus;
    Feld leer;
    bool fokus;  // the box is in view in this mode
};

class OhneZahlInEinemFeldWirdNichtsAbgeleitet : public ::testing::TestWithParam<LeeresFeld> {};

TEST_P(OhneZahlInEinemFeldWirdNichtsAbgeleitet, Optionsregeln) {
    const LeeresFeld& fall = GetParam();
    Optionsschirm t;
    t.gespeichert([&fall](Optionen& o) { o.SollzeitModus = fall.modus; });
    t.laeufe(fall.modus == ModusAdaptivPlus ? 1 : 0, 300);  // adaptiv stays adaptiv
    t.regeln.oeffnen();
    ASSERT_EQ(t.o().SollzeitModus, fall.modus);
    const QByteArray vorher = t.datei();
    const Optionen davor = t.o();
    // Emptying goes through textSetzen, so the change rule runs as it would for typing; weiter
    // must still refuse.
    t.form.textSetzen(fall.leer, QString());

    EXPECT_FALSE(t.regeln.weiter());

    EXPECT_EQ(t.meldungen(), QStringList{feldOhneZahl});
    // Focus moves to the empty box only when that box is in view. A hidden box gets no focus call,
    // so fokusFeld stays empty from the focus on &Weiter after opening.
    EXPECT_EQ(t.form.fokusFeld, fall.fokus ? std::optional<Feld>(fall.leer) : std::nullopt);
    EXPECT_EQ(t.form.trainingGeoeffnet, 0);
    // The record and the file stay as they were, and the training screen is never tried.
    EXPECT_EQ(t.o(), davor);
    EXPECT_EQ(t.datei(), vorher);
}

INSTANTIATE_TEST_SUITE_P(, OhneZahlInEinemFeldWirdNichtsAbgeleitet,
                         ::testing::ValuesIn(std::vector<LeeresFeld>{
                             {"Fix_Sollzeit", ModusFix, Feld::Soll, true},
                             {"Fix_ErfolgBeginn_verdeckt", ModusFix, Feld::ErfolgBeginn, false},
                             {"Adaptiv_Sollzeit_verdeckt", ModusAdaptiv, Feld::Soll, false},
                             {"Adaptiv_Startwert", ModusAdaptiv, Feld::Startwert, true},
                             {"AdaptivPlus_ErfolgEnde_verdeckt", ModusAdaptivPlus, Feld::ErfolgEnde,
                              false},
                             {"AdaptivPlus_Toleranz", ModusAdaptivPlus, Feld::Tol, true},
                         }),
                         NachName());

struct ScheiterndesWeiter {
    const char* name;
    bool speicherbar;
    bool training;
};

class ScheitertWeiterBleibenDatensatzUndLaufWieVorher
    : public ::testing::TestWithParam<ScheiterndesWeiter> {};

TEST_P(ScheitertWeiterBleibenDatensatzUndLaufWieVorher, Optionsregeln) {
    const ScheiterndesWeiter& fall = GetParam();
    Optionsschirm t;
    t.regeln.oeffnen();
    // Choosing breit.bmp makes the derived cell 1920 × 1280, which the file check below recognises
    // by its height.
    t.regeln.bildGewaehlt(t.pfad(breitBild));
    t.meldungen().clear();
    t.form.trainingMoeglich = fall.training;
    if (!fall.speicherbar) {
        // A folder where the file belongs: the settings cannot be written.
        ASSERT_TRUE(QFile::remove(t.u.ordner() + QStringLiteral("/Daten/Anna_Opt.dat")));
        ASSERT_TRUE(QDir(t.u.ordner()).mkpath(QStringLiteral("Daten/Anna_Opt.dat")));
    }
    // Marker values that a successful weiter would overwrite, so any leftover change shows.
    t.z().lauf.LaufBeendet = 1;
    t.z().lauf.AktuelleSollzeit = 123;
    t.z().lauf.ErfolgZuwachs = 4.5;
    const Optionen vorher = t.o();

    // A second press derives from the square cell again, not from the first press's cell.
    for (int druck = 0; druck < 2; ++druck) {
        EXPECT_FALSE(t.regeln.weiter());
        EXPECT_EQ(t.o(), vorher);
        EXPECT_EQ(t.z().lauf.LaufBeendet, 1);
        EXPECT_EQ(t.z().lauf.AktuelleSollzeit, 123);
        EXPECT_EQ(t.z().lauf.ErfolgZuwachs, 4.5);
        // When saving works but the training screen fails, the file already holds the derived 1280
        // height, yet the record and the run are back to their old values.
        if (fall.speicherbar) {
            EXPECT_EQ(t.dateiInhalt().ZellenHoehe, 1280);
        }
    }
    // Each press adds one save message. Without a save the training screen is never tried;
    // otherwise it is tried on both presses.
    EXPECT_EQ(t.meldungen(), fall.speicherbar
                                 ? QStringList()
                                 : (QStringList{nichtGespeichert(t.u, Dateifehler::KeineDatei),
                                                nichtGespeichert(t.u, Dateifehler::KeineDatei)}));
    EXPECT_EQ(t.form.trainingGeoeffnet, fall.speicherbar ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(, ScheitertWeiterBleibenDatensatzUndLaufWieVorher,
                         ::testing::ValuesIn(std::vector<ScheiterndesWeiter>{
                             {"nicht gespeichert", false, true},
                             {"kein Trainingsbildschirm", true, false},
                         }),
                         NachName());

}  // namespace
