// The X server's time on the program's clock, in a real X window: a drawing's moment comes back
// between the readings around it (also when nothing else is sent with the request), only the
// drawing of the widget asked about counts, however late it is read, and a key sent
// through the X server carries a stamp that maps to the moment it was sent, not to when the program
// handled it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <optional>

#include "adapter/QtServerzeit.h"
#include "core/Uhr.h"

namespace {

class Tastenfenster : public QWidget {
public:
    std::optional<unsigned long> stempel;
    double behandelt = 0;
    const Uhr* uhr = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!stempel) {
            behandelt = uhr->Millisekunden();
            stempel = e->timestamp();
        }
    }
};

class QtServerzeitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform (scripts/test.sh runs this under Xvfb)";
        fenster.uhr = &uhr;
        fenster.setGeometry(0, 0, 200, 200);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    }
    SteadyUhr uhr;
    Tastenfenster fenster;
};

TEST_F(QtServerzeitTest, ZeichnungUmWirdBeantwortet) {
    QtServerzeit serverzeit(uhr);
    std::optional<double> antwort;
    const double vorher = uhr.Millisekunden();
    serverzeit.gezeichnetUm(&fenster, &fenster, [&](double t) { antwort = t; });
    fenster.repaint();
    QDeadlineTimer frist(5000);
    while (!antwort && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double nachher = uhr.Millisekunden();
    ASSERT_TRUE(antwort.has_value()) << "the server did not report the drawing";
    // The server's stamp is a whole millisecond: half a millisecond either way.
    EXPECT_GE(*antwort, vorher - 1);
    EXPECT_LE(*antwort, nachher);

    // A window that is gone gets no answer, and the next request is still answered.
    bool alteAntwort = false;
    {
        QObject kurzlebig;
        serverzeit.gezeichnetUm(&fenster, &kurzlebig, [&](double) { alteAntwort = true; });
    }
    antwort.reset();
    serverzeit.gezeichnetUm(&fenster, &fenster, [&](double t) { antwort = t; });
    fenster.repaint();
    frist = QDeadlineTimer(5000);
    while (!antwort && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(antwort.has_value());
    EXPECT_FALSE(alteAntwort);
}

TEST_F(QtServerzeitTest, DieZeichnungDesWidgetsZaehltNichtEineAndere) {
    QWidget bild(&fenster);
    bild.setGeometry(100, 100, 50, 50);
    bild.setAutoFillBackground(true);
    bild.show();
    QTest::qWait(50);
    QtServerzeit serverzeit(uhr);
    std::optional<double> antwort;
    serverzeit.gezeichnetUm(&bild, &fenster, [&](double t) { antwort = t; });
    // Another part of the window is drawn first: that is not the picture's moment.
    fenster.repaint(0, 0, 20, 20);
    QTest::qWait(100);
    EXPECT_FALSE(antwort.has_value());

    const double vorher = uhr.Millisekunden();
    bild.repaint();
    const double nachher = uhr.Millisekunden();
    // The program is held up before it reads the report: the moment stays the drawing's.
    QThread::msleep(200);
    const double gelesen = uhr.Millisekunden();
    QDeadlineTimer frist(5000);
    while (!antwort && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(antwort.has_value()) << "the server did not report the drawing";
    // The server draws once the request reached it, a moment after it left (longer on a busy
    // computer), and long before the program got round to reading the report.
    EXPECT_GE(*antwort, vorher - 1);
    EXPECT_LT(*antwort, gelesen - 100) << "drawn " << *antwort - nachher << " ms after sending";
}

TEST_F(QtServerzeitTest, TastendruckTraegtDenZeitpunktDesServers) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is missing (scripts/setup.sh installs it)";
    QtServerzeit serverzeit(uhr);
    fenster.activateWindow();
    fenster.setFocus();
    const double vorher = uhr.Millisekunden();
    // Sent through the X server while this program is busy elsewhere (blocked in waitForFinished).
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--window"),
                       QString::number(fenster.winId()), QStringLiteral("space")});
    const double gesendet = uhr.Millisekunden();
    QThread::msleep(300);  // busy: handled only after this
    QDeadlineTimer frist(5000);
    while (!fenster.stempel && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(fenster.stempel.has_value()) << "no key arrived";
    const double zeit = serverzeit.eingabezeit(*fenster.stempel, fenster.behandelt);
    EXPECT_GE(zeit, vorher - 1);
    EXPECT_LE(zeit, gesendet);
    EXPECT_GE(fenster.behandelt - zeit, 250);  // the handling came much later
    // A stamp the server did not give (a synthetic event) leaves the handling's reading.
    EXPECT_EQ(serverzeit.eingabezeit(500, fenster.behandelt), fenster.behandelt);
}

}  // namespace
