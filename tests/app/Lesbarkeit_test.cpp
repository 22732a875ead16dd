// Every text a user must read stays whole on the screens users have: 4:3, 16:10 and 16:9, at 96
// and at 192 DPI. tests/app/kiosk.sh runs this program on an X server of its own whose screen
// size and DPI its first argument names (GLITZER_KIOSK=1366x768, 3840x2160@192, ...). The person
// has the longest identifier (60 characters) and two runs of 1000 times whose comparison has
// rank sums of nine characters. With GLITZER_BILDSCHIRMFOTOS set, every screen is photographed
// into that folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>

#include "adapter/QtDienste.h"
#include "app/Anwendung.h"
#include "core/Datenablage.h"
#include "core/Optionen.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"
#include "werkzeug/Vollbildschirm.h"

namespace {

QString beschreibung(const QWidget* w) {
    const QRect r = w->geometry();
    return QStringLiteral("%1 (%2, %3 %4x%5)")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The room a button's caption has: its rectangle less the frame, or less the indicator of a
// check box or option.
QRect beschriftungsraum(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    return b->style()->subElementRect(element, &opt, b);
}

// What of the window's texts is cut off: a label smaller than its text, a caption larger than
// its button's room, a control reaching beyond the control that holds it or covered by a control
// drawn above it.
QStringList abgeschnitten(QWidget* fenster) {
    QStringList fehler;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenster) || w->isWindow())
            continue;
        // What of it holds its text: a push button or a frame whole, a label or a check box
        // as far as its text needs (it may be laid out larger than that).
        const QWidget* eltern = w->parentWidget();
        QRect belegt;
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w))
            belegt = w->geometry();
        else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
            belegt = QRect(w->pos(), w->sizeHint().boundedTo(w->size()));
        if (!belegt.isNull() && !eltern->rect().contains(belegt))
            fehler << beschreibung(w) + QStringLiteral(" reaches beyond ") + eltern->objectName();
        if (!belegt.isNull())
            for (QWidget* anderes : eltern->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (anderes != w && anderes->isVisibleTo(fenster) &&
                    eltern->children().indexOf(anderes) > eltern->children().indexOf(w) &&
                    anderes->geometry().intersects(belegt))
                    fehler << beschreibung(w) + QStringLiteral(" is covered by ") +
                                  beschreibung(anderes);
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            const bool zuKlein = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                               : l->sizeHint().width() > l->width() ||
                                                     l->sizeHint().height() > l->height();
            if (zuKlein)
                fehler << beschreibung(l) + QStringLiteral(" is smaller than its text „") +
                              l->text() + u'"';
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            const QSize noetig = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
            const QRect raum = beschriftungsraum(b);
            if (noetig.width() > raum.width() || noetig.height() > raum.height())
                fehler << beschreibung(b) + QStringLiteral(" has room %1x%2 for „%3\" of %4x%5")
                                                .arg(raum.width())
                                                .arg(raum.height())
                                                .arg(b->text())
                                                .arg(noetig.width())
                                                .arg(noetig.height());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            if (g->fontMetrics().horizontalAdvance(g->title()) > g->width())
                fehler << beschreibung(g) + QStringLiteral(" is narrower than its title");
        }
    }
    return fehler;
}

class LesbarkeitTest : public ::testing::Test {
protected:
    LesbarkeitTest() {
        u.dienste.bildschirm = &schirm;
        u.dienste.navigator = &folge;
        ProgrammZustand& z = *u.zustand;
        z.personen.Personenkennung = QString(60, u'W');
        OptionenZuruecksetzen(z.optionen, z.standard);
        // Every column of the run list and the means on the chart.
        for (int16_t Optionen::*schalter :
             {&Optionen::ZeigeDatumUhrzeit, &Optionen::ZeigeMittelwerte,
              &Optionen::ZeigeStandardabweichungen, &Optionen::ZeigeGueltigeReaktionen,
              &Optionen::ZeigeAuslassungen, &Optionen::ZeigeFehlerrueckmeldungen,
              &Optionen::ZeigeMittelwertSD})
            z.optionen.*schalter = 1;
        // Two runs of 1000 times with many equal times: rank sums with a half.
        laeufeEintragen(z.ergebnisse, 2, [](int k) {
            return Testlauf{
                .datum = 45274.0 + k,
                .uhrzeit = 0.5,
                .median = static_cast<int16_t>(400 + 10 * k),
                .mittelwert = 420.0 + 10 * k,
                .standardabweichung = 80,
                .zeiten = zeitenAus(1000, [k](int i) { return 300 + (i * (7 + k)) % 251; })};
        });
        EXPECT_TRUE(ErgebnisseSpeichern(z) && OptionenSpeichern(z));
    }
    ~LesbarkeitTest() override { alleSchliessen(); }

    static void alleSchliessen() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* b = dynamic_cast<Vollbildschirm*>(w))
                b->schliessen();
            w->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestUmgebung u;
    QtBildschirm schirm;
    Bildschirmfolge folge{u.dienste};
};

TEST_F(LesbarkeitTest, JederTextBleibtGanz) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("GLITZER_KIOSK")) << "run through tests/app/kiosk.sh";
    const QString art = qEnvironmentVariable("GLITZER_KIOSK");
    const QScreen* schirmQt = QGuiApplication::primaryScreen();
    const QSize physisch = schirmQt->geometry().size() * schirmQt->devicePixelRatio();
    // The X server has the size the kind names, at the DPI it names.
    EXPECT_TRUE(
        art.startsWith(QStringLiteral("%1x%2").arg(physisch.width()).arg(physisch.height())))
        << art.toStdString();
    EXPECT_EQ(schirmQt->devicePixelRatio(), art.endsWith(QStringLiteral("@192")) ? 2.0 : 1.0);

    const struct {
        Ziel ziel;
        const char* name;
    } faelle[] = {
        {Ziel::Instruktion, "frmBegrüßung"},
        {Ziel::Instruktion, "frmInstruktion"},
        {Ziel::Hauptmenue, "frmHauptmenü"},
        {Ziel::Optionen, "frmOptionen"},
        {Ziel::Uebung, "frmÜbung"},
        {Ziel::Speichern, "frmSpeichern"},
        {Ziel::Loeschen, "frmPatientenkennungLöschen"},
        {Ziel::Statistik, "frmStatistik"},
        {Ziel::Verlaufsuebersicht, "frmVerlaufsübersicht"},
        {Ziel::Abschied, "frmAbschied"},
    };
    const QString fotos = qEnvironmentVariable("GLITZER_BILDSCHIRMFOTOS");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The welcome window comes with the first instruction screen, before it is shown.
        u.zustand->BegruessungGezeigt = QByteArray(f.name) == "frmBegrüßung" ? 0 : 1;
        if (f.ziel == Ziel::Speichern) {
            Laufzustand& lauf = u.zustand->lauf;
            lauf.Seitenzaehler = 1;
            lauf.AnzahlGueltig = 4;
            lauf.AktuellerMedian = 302.5;
        }
        ASSERT_TRUE(folge.oeffnen(f.ziel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QWidget*> fenster;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty())
                fenster << w;
        ASSERT_TRUE(std::any_of(fenster.begin(), fenster.end(), [&](const QWidget* w) {
            return w->objectName() == QString::fromUtf8(f.name);
        }));
        for (QWidget* w : fenster) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            const QStringList fehler = abgeschnitten(w);
            EXPECT_TRUE(fehler.isEmpty()) << w->objectName().toStdString() << ":\n"
                                          << fehler.join(u'\n').toStdString();
            if (!fotos.isEmpty()) {
                QDir().mkpath(fotos);
                EXPECT_TRUE(w->grab().save(fotos + u'/' + art + u'-' + w->objectName() +
                                           QStringLiteral(".png")));
            }
        }
        alleSchliessen();
    }
}

}  // namespace
