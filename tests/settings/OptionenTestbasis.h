#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "bildschirme/settings/frmOptionen.h"
#include "core/Datenablage.h"
#include "core/Optionen.h"
#include "tests/support/Fallname.h"
#include "tests/support/TestUmgebung.h"

// The program's messages the tests look for, written out as the user reads them.
namespace Text {
inline const QString zahl1bis30 =
    QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 30 ein.");
inline const QString zahl1bis20 =
    QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 20 ein.");
inline const QString zahl = QStringLiteral("Bitte geben Sie eine Zahl ein.");
inline const QString zuGross =
    QStringLiteral("Diese Zahl ist zu groß. Bitte geben Sie höchstens 32767 ein.");
inline const QString hoechstens900 = QStringLiteral(
    "Achten Sie bitte darauf, dass die Anzahl der Reize (= Anzahl pro Reihe X Anzahl der Reihen X "
    "Anzahl der Seiten) 900 nicht überschreitet!");
inline const QString adaptivPlusOhneLauf =
    QStringLiteral("Für die Wahl dieses Modus muss mindestens schon einmal trainiert worden sein.");
}  // namespace Text

// Names a case of a table test by the box it is about ("txtAnzahlX").
struct NachBox {
    template <typename Fall>
    std::string operator()(const ::testing::TestParamInfo<Fall>& info) const {
        return fallname(info.param.box);
    }
};

// A settings screen for the person "Anna" in a fresh program folder, driven as a user would:
// typing into boxes, leaving them with Tab, clicking options and buttons.
class OptionenTest : public ::testing::Test {
public:
    explicit OptionenTest(double W = 15360, double H = 11520) : u(W, H) {
        u.zustand->personen.Personenkennung = QStringLiteral("Anna");
    }
    ~OptionenTest() override { delete bildschirm.data(); }

    // Stores settings for Anna before the screen opens: the defaults, changed by `aendern`.
    void gespeichert(const std::function<void(Optionen&)>& aendern) {
        Optionen o;
        OptionenZuruecksetzen(o, u.zustand->standard);
        aendern(o);
        u.schreiben(QStringLiteral("Daten/Anna_Opt.dat"), optionenKodieren(o));
    }
    QByteArray datei() const { return u.lesen(QStringLiteral("Daten/Anna_Opt.dat")); }
    Optionen dateiInhalt() const {
        Optionen o;
        optionenDekodieren(datei(), o);
        return o;
    }

    // Anna has trained `anzahl` times; the last run proposed `naechsteSollzeit`.
    void laeufe(int16_t anzahl, int16_t naechsteSollzeit) {
        u.zustand->ergebnisse.AnzahlMessungen = anzahl;
        u.zustand->ergebnisse.NaechsteSollzeit[static_cast<size_t>(anzahl)] = naechsteSollzeit;
    }

    frmOptionen* oeffnen() {
        delete bildschirm.data();
        bildschirm = new frmOptionen(u.dienste);
        bildschirm->oeffnen();
        QApplication::setActiveWindow(bildschirm);
        EXPECT_TRUE(QTest::qWaitForWindowActive(bildschirm));
        ereignisse();
        return bildschirm;
    }

    template <typename T = QWidget>
    T* element(const char* name) const {
        T* w = bildschirm->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return element<QLineEdit>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    bool gewaehlt(const char* name) const { return element<QAbstractButton>(name)->isChecked(); }
    QWidget* fokus() const { return QApplication::focusWidget(); }

    // Puts the focus into the box (which selects its text) and types, key by key.
    void tippen(const char* name, const QString& tasten) {
        QLineEdit* b = box(name);
        if (!b->hasFocus())
            b->setFocus();
        ereignisse();
        QTest::keyClicks(b, tasten);
    }
    // Types into the box and leaves it with Tab.
    void eingeben(const char* name, const QString& tasten) {
        tippen(name, tasten);
        verlassen(name);
    }
    void leeren(const char* name) {
        tippen(name, QString());
        QTest::keyClick(box(name), Qt::Key_Backspace);
    }
    void verlassen(const char* name) {
        QTest::keyClick(box(name), Qt::Key_Tab);
        ereignisse();
    }
    // Clicks near the left edge, where an option has its circle and caption.
    void klicken(const char* name) {
        QAbstractButton* knopf = element<QAbstractButton>(name);
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2));
        ereignisse();
    }
    static void ereignisse() { QCoreApplication::processEvents(); }

    QStringList& meldungen() { return u.meldungen.texte; }
    Optionen& o() { return u.zustand->optionen; }

    TestUmgebung u;
    QPointer<frmOptionen> bildschirm;
};
