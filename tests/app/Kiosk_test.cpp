// Every screen as a kiosk window, checked as the X server and the window manager see it: full
// screen on the primary monitor, undecorated, not movable, out of the task bar where the screen
// says so, and holding the keyboard where the screen puts it, also after a dialog closed.
// tests/app/kiosk.sh runs this program on an X server of its own, without a window manager
// (GLITZER_KIOSK=ohne), under openbox (openbox), on two monitors (zwei-monitore) or at 192 DPI
// (192dpi).
#include <gtest/gtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

#include "adapter/QtDienste.h"
#include "app/Anwendung.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"
#include "werkzeug/Vollbildschirm.h"

namespace {

// Reads what the X server and the window manager hold about a window.
class XSicht {
public:
    XSicht() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        verbindung_ = x11 ? x11->connection() : nullptr;
        if (verbindung_)
            wurzel_ = xcb_setup_roots_iterator(xcb_get_setup(verbindung_)).data->root;
    }
    bool bereit() const { return verbindung_ != nullptr; }

    xcb_atom_t atom(const char* name) const {
        auto* a = xcb_intern_atom_reply(
            verbindung_,
            xcb_intern_atom(verbindung_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t ergebnis = a ? a->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(a);
        return ergebnis;
    }

    // The 32-bit values of a property (atoms, cardinals, windows); empty when missing.
    std::vector<uint32_t> werte(xcb_window_t fenster, const char* name) const {
        std::vector<uint32_t> ergebnis;
        auto* a = xcb_get_property_reply(verbindung_,
                                         xcb_get_property(verbindung_, 0, fenster, atom(name),
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
        if (a && a->format == 32) {
            const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(a));
            ergebnis.assign(d, d + xcb_get_property_value_length(a) / 4);
        }
        std::free(a);
        return ergebnis;
    }
    bool enthaelt(xcb_window_t fenster, const char* eigenschaft, const char* atomName) const {
        const std::vector<uint32_t> w = werte(fenster, eigenschaft);
        return std::find(w.begin(), w.end(), atom(atomName)) != w.end();
    }
    QString text(xcb_window_t fenster, const char* name) const {
        auto* a = xcb_get_property_reply(verbindung_,
                                         xcb_get_property(verbindung_, 0, fenster, atom(name),
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
        QString ergebnis;
        if (a && a->format == 8)
            ergebnis = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(a)),
                                         xcb_get_property_value_length(a));
        std::free(a);
        return ergebnis;
    }

    // The window's rectangle on the root window, in device pixels.
    QRect rechteck(xcb_window_t fenster) const {
        auto* g =
            xcb_get_geometry_reply(verbindung_, xcb_get_geometry(verbindung_, fenster), nullptr);
        if (!g)
            return {};
        // The root of the window's own X screen (with two screens not always the first).
        auto* t = xcb_translate_coordinates_reply(
            verbindung_, xcb_translate_coordinates(verbindung_, fenster, g->root, 0, 0), nullptr);
        QRect r;
        if (t && t->same_screen)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }

    xcb_window_t eingabefokus() const {
        auto* f = xcb_get_input_focus_reply(verbindung_, xcb_get_input_focus(verbindung_), nullptr);
        const xcb_window_t ergebnis = f ? f->focus : XCB_NONE;
        std::free(f);
        return ergebnis;
    }

    bool fenstermanagerLaeuft() const {
        return !werte(wurzel_, "_NET_SUPPORTING_WM_CHECK").empty();
    }

private:
    xcb_connection_t* verbindung_ = nullptr;
    xcb_window_t wurzel_ = XCB_NONE;
};

QString art() {
    return qEnvironmentVariable("GLITZER_KIOSK");
}

xcb_window_t xId(const QWidget* w) {
    return static_cast<xcb_window_t>(w->winId());
}

class KioskTest : public ::testing::Test {
protected:
    KioskTest() {
        u.dienste.bildschirm = &schirm;
        u.dienste.navigator = &folge;
        u.zustand->BegruessungGezeigt = 1;
        u.zustand->personen.Personenkennung = QStringLiteral("Erika");
        // Two stored runs: the statistics and the chart open.
        laeufeEintragen(u.zustand->ergebnisse, 2, [](int k) {
            const auto zeit = static_cast<int16_t>(300 + k);
            return Testlauf{.datum = 45274.0 + k, .median = zeit, .zeiten = {zeit}};
        });
    }
    ~KioskTest() override { alleSchliessen(); }

    static void alleSchliessen() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* b = dynamic_cast<Vollbildschirm*>(w))
                b->schliessen();
            w->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
    }

    static QWidget* bildschirm(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // Waits until the window is the active one and holds the X input focus, as a user finds it:
    // nobody activates it from outside.
    bool hatDieTastatur(QWidget* w) {
        return QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == w && x.eingabefokus() == xId(w); }, 5000);
    }

    TestUmgebung u;
    QtBildschirm schirm;
    Bildschirmfolge folge{u.dienste};
    XSicht x;
};

TEST_F(KioskTest, DerFenstermanagerIstDerErwartete) {
    ASSERT_TRUE(x.bereit()) << "needs an X server (QT_QPA_PLATFORM=xcb)";
    ASSERT_FALSE(art().isEmpty()) << "run through tests/app/kiosk.sh";
    EXPECT_EQ(x.fenstermanagerLaeuft(), art() == QStringLiteral("openbox"));
    if (art() == QStringLiteral("zwei-monitore")) {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        // kiosk.sh made the smaller one primary.
        EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
    }
    if (art() == QStringLiteral("192dpi")) {
        EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    }
}

struct Kioskbildschirm {
    Ziel ziel;
    const char* name;
    const char* fokus;  // the widget the screen puts the keyboard focus on, if it names one
    bool ohneTaskleiste;
};

class JederBildschirmFuelltDenHauptmonitorUndHatDieTastatur
    : public KioskTest,
      public ::testing::WithParamInterface<Kioskbildschirm> {};

TEST_P(JederBildschirmFuelltDenHauptmonitorUndHatDieTastatur, Kiosk) {
    const Kioskbildschirm& f = GetParam();
    ASSERT_TRUE(x.bereit());

    const QScreen* primaer = QGuiApplication::primaryScreen();
    const QRect erwartet(primaer->geometry().topLeft() * primaer->devicePixelRatio(),
                         primaer->geometry().size() * primaer->devicePixelRatio());
    const bool openbox = art() == QStringLiteral("openbox");
    if (f.ziel == Ziel::Abschied)
        u.zustand->ergebnisse.AnzahlMessungen = 0;  // the farewell alone, without the chart
    ASSERT_TRUE(folge.oeffnen(f.ziel));
    QWidget* w = bildschirm(QString::fromUtf8(f.name));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    EXPECT_TRUE(hatDieTastatur(w))
        << "X input focus on 0x" << std::hex << x.eingabefokus() << ", the window is 0x" << xId(w);
    if (f.fokus) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        const bool richtig = fokus->objectName() == QString::fromUtf8(f.fokus) ||
                             (fokus->parentWidget() &&
                              fokus->parentWidget()->objectName() == QString::fromUtf8(f.fokus));
        EXPECT_TRUE(richtig) << fokus->objectName().toStdString();
    }

    // Full screen on the primary monitor, as the X server places it (the window manager's
    // placement included).
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.rechteck(xId(w)) == erwartet; }, 3000));
    const QRect r = x.rechteck(xId(w));
    EXPECT_EQ(r, erwartet) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_EQ(x.text(xId(w), "_NET_WM_NAME"), w->windowTitle());
    EXPECT_EQ(x.enthaelt(xId(w), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"), f.ohneTaskleiste);
    EXPECT_TRUE(x.enthaelt(xId(w), "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"));
    if (openbox) {
        // What the window manager made of it: full screen, no frame, no moving, no buttons.
        EXPECT_TRUE(x.enthaelt(xId(w), "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
        EXPECT_EQ(x.werte(xId(w), "_NET_FRAME_EXTENTS"), (std::vector<uint32_t>{0, 0, 0, 0}));
        const std::vector<uint32_t> erlaubt = x.werte(xId(w), "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_FALSE(erlaubt.empty());
        // (openbox keeps minimising a full-screen window possible through its own keys)
        for (const char* aktion :
             {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
            EXPECT_FALSE(x.enthaelt(xId(w), "_NET_WM_ALLOWED_ACTIONS", aktion)) << aktion;
    }
    alleSchliessen();
}

INSTANTIATE_TEST_SUITE_P(, JederBildschirmFuelltDenHauptmonitorUndHatDieTastatur,
                         ::testing::ValuesIn(std::vector<Kioskbildschirm>{
                             {Ziel::Instruktion, "frmInstruktion", "cmdVonInstruktionZuHauptmenü",
                              false},
                             {Ziel::Hauptmenue, "frmHauptmenü", "cmdVonHauptmenüZuTraining", false},
                             {Ziel::Optionen, "frmOptionen", "cmdVonOptionenZuTraining", true},
                             {Ziel::Uebung, "frmÜbung", "frmÜbung", false},
                             {Ziel::Speichern, "frmSpeichern", "cmdSpeichernJa", false},
                             {Ziel::Loeschen, "frmPatientenkennungLöschen", "cmdNein", false},
                             {Ziel::Statistik, "frmStatistik", nullptr, false},
                             {Ziel::Verlaufsuebersicht, "frmVerlaufsübersicht", nullptr, true},
                             {Ziel::Abschied, "frmAbschied", nullptr, true},
                         }),
                         NachName());

TEST_F(KioskTest, DasBegruessungsfensterStehtUnverziertInDerMitteDesHauptmonitors) {
    ASSERT_TRUE(x.bereit());
    u.zustand->BegruessungGezeigt = 0;
    ASSERT_TRUE(folge.oeffnen(Ziel::Instruktion));
    QWidget* w = bildschirm(QStringLiteral("frmBegrüßung"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QScreen* primaer = QGuiApplication::primaryScreen();
    const QPoint mitte = primaer->geometry().center() * primaer->devicePixelRatio();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (x.rechteck(xId(w)).center() - mitte).manhattanLength() <= 2; }, 3000));
    const QRect r = x.rechteck(xId(w));
    EXPECT_LE((r.center() - mitte).manhattanLength(), 2)
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_TRUE(x.enthaelt(xId(w), "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_SPLASH"));
    if (art() == QStringLiteral("openbox")) {
        EXPECT_EQ(x.werte(xId(w), "_NET_FRAME_EXTENTS"), (std::vector<uint32_t>{0, 0, 0, 0}));
    }
}

// A real key press from the X server, as the user's keyboard sends it: the settings screen's
// "&Zurück" (Alt+Z) leads back to the main menu.
TEST_F(KioskTest, DieKuerzelDerOptionenWirkenMitDerTastatur) {
    ASSERT_TRUE(x.bereit());
    ASSERT_TRUE(folge.oeffnen(Ziel::Optionen));
    QWidget* optionen = bildschirm(QStringLiteral("frmOptionen"));
    ASSERT_NE(optionen, nullptr);
    ASSERT_TRUE(hatDieTastatur(optionen));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "alt+z"}),
              0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bildschirm(QStringLiteral("frmHauptmenü")) != nullptr; }, 5000));
}

// Closes the next modal dialog once it holds the keyboard; tells whether it did.
void dialogSchliessenSobaldAktiv(const XSicht& x, bool& warAktiv) {
    QMetaObject::invokeMethod(
        qApp,
        [&x, &warAktiv] {
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
                return;
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            warAktiv = QTest::qWaitFor(
                [&] {
                    return QApplication::activeWindow() == dialog &&
                           x.eingabefokus() == xId(dialog);
                },
                5000);
            dialog->reject();
        },
        Qt::QueuedConnection);
}

TEST_F(KioskTest, NachEinerMeldungOderDateiauswahlHatDerBildschirmWiederDieTastatur) {
    ASSERT_TRUE(x.bereit());
    QtMeldungen meldungen;
    QtDateiauswahl dateiauswahl;
    u.dienste.meldungen = &meldungen;
    u.dienste.dateiauswahl = &dateiauswahl;

    ASSERT_TRUE(folge.oeffnen(Ziel::Hauptmenue));
    QWidget* menue = bildschirm(QStringLiteral("frmHauptmenü"));
    ASSERT_NE(menue, nullptr);
    ASSERT_TRUE(hatDieTastatur(menue));
    QWidget* weiter = menue->findChild<QWidget*>(QStringLiteral("cmdVonHauptmenüZuTraining"));
    ASSERT_NE(weiter, nullptr);

    bool meldungAktiv = false;
    dialogSchliessenSobaldAktiv(x, meldungAktiv);
    meldungen.zeigen(QStringLiteral("Eine Meldung"));
    EXPECT_TRUE(meldungAktiv);
    EXPECT_TRUE(hatDieTastatur(menue));
    EXPECT_EQ(QApplication::focusWidget(), weiter);

    bool dateiauswahlAktiv = false;
    dialogSchliessenSobaldAktiv(x, dateiauswahlAktiv);
    EXPECT_TRUE(
        dateiauswahl.DateiAuswaehlen(QStringLiteral("Bitmaps (*.bmp)"), u.ordner(), {}, menue)
            .isEmpty());
    EXPECT_TRUE(dateiauswahlAktiv);
    EXPECT_TRUE(hatDieTastatur(menue));
    EXPECT_EQ(QApplication::focusWidget(), weiter);
}

}  // namespace
