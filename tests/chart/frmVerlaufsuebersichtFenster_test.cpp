#include <gtest/gtest.h>
#include <QScreen>
#include <QTest>

#include "tests/chart/Verlaufsfixture.h"

namespace {

using VerlaufFensterTest = VerlaufFixture;

// On a real X window the pointer's movements come back through the X server, and each read-out
// is painted over places the one before has just sent to the server. After each, what the
// server shows equals a painting of the whole window: no box or ring left behind, nothing
// between them spoilt, none painted over before the server had it.
TEST_F(VerlaufFensterTest, ReadOutsThroughTheXServerLeaveNothingBehind) {
    frmVerlaufsübersicht& f = oeffnen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const Verlaufsgrafik& g = f.grafik();
    const double mitteY = (g.Y1 + g.achseY) / 2;
    const Schritt schritte[] = {
        {g.laeufe[0].x + 15, mitteY, 1},       {g.laeufe[1].x + 15, mitteY + 300, 2},
        {g.laeufe[2].x + 15, mitteY - 300, 3}, {g.laeufe[3].x + 15, mitteY + 600, 4},
        {g.laeufe[1].x + 15, mitteY, 2},       {g.laeufe[3].x + 15, g.achseY + 300, 0},
    };
    QImage vorher = gezeigt(f);
    for (const Schritt& s : schritte) {
        QTest::mouseMove(&f, QPoint(qRound(s.x / 15), qRound(s.y / 15)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.ablesung() == s.lauf; }, 5000)) << s.lauf;
        const QImage bild = gezeigt(f);
        EXPECT_EQ(bild, f.grab().toImage().convertToFormat(QImage::Format_RGB32)) << s.lauf;
        EXPECT_NE(bild, vorher) << s.lauf;
        vorher = bild;
    }
}

}  // namespace
