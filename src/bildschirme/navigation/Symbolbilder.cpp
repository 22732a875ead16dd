/*
 * Paints three menu icons into square, transparent pixmaps with QPainter. Each public function
 * makes an empty pixmap, scales the painter so that the 100 x 100 grid fills the requested size,
 * and then draws. The chart and statistics icons share a white plot area from 12 to 94 across and
 * 8 to 88 down, outlined by achsen; the order of drawing decides which shapes lie on top.
 */
#include "bildschirme/navigation/Symbolbilder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Every picture is drawn on a 100 x 100 grid and scaled to the requested size.
QPixmap leeresBild(int groesse) {
    QPixmap bild(groesse, groesse);
    // Filling makes everything outside the drawn shapes see-through; a new QPixmap's content is
    // otherwise undefined.
    bild.fill(Qt::transparent);
    return bild;
}

void vorbereiten(QPainter& p, int groesse) {
    p.setRenderHint(QPainter::Antialiasing);
    // For groesse 64 the factor is 0.64, so the grid point (50, 50) lands on pixel (32, 32).
    p.scale(groesse / 100.0, groesse / 100.0);
}

void achsen(QPainter& p) {
    // The square cap extends each end by half the 4 unit width, so the two axes meet in a full
    // corner at (12, 88).
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(12, 8), QPointF(12, 88));
    p.drawLine(QPointF(12, 88), QPointF(94, 88));
}

}  // namespace

QPixmap verlaufsgrafikSymbol(int groesse) {
    QPixmap bild = leeresBild(groesse);
    QPainter p(&bild);
    vorbereiten(p, groesse);
    p.fillRect(QRectF(12, 8, 82, 80), Qt::white);
    achsen(p);
    const QPolygonF verlauf{{20, 70}, {38, 52}, {54, 60}, {70, 34}, {88, 20}};
    p.setPen(QPen(QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(verlauf);
    p.setBrush(QColor(200, 0, 0));
    // Without a pen the dots have no outline, only the red fill.
    p.setPen(Qt::NoPen);
    for (const QPointF& punkt : verlauf)
        p.drawEllipse(punkt, 5, 5);
    return bild;
}

QPixmap statistikSymbol(int groesse) {
    QPixmap bild = leeresBild(groesse);
    QPainter p(&bild);
    vorbereiten(p, groesse);
    p.fillRect(QRectF(12, 8, 82, 80), Qt::white);
    const double hoehen[] = {30, 55, 42, 68};
    const QColor farben[] = {QColor(40, 90, 200), QColor(70, 130, 230), QColor(40, 90, 200),
                             QColor(70, 130, 230)};
    p.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i < 4; ++i) {
        // Bars 13 wide at steps of 18 start at 20, 38, 56 and 74; the last ends at 87, inside the
        // axis at 94. Each stands on y 88, so height 68 reaches up to 20.
        const double links = 20 + i * 18;
        p.setBrush(farben[i]);
        p.drawRect(QRectF(links, 88 - hoehen[i], 13, hoehen[i]));
    }
    // Drawn after the bars, so the axis lies over their bottom edges.
    achsen(p);
    return bild;
}

QPixmap papierkorbSymbol(int groesse) {
    QPixmap bild = leeresBild(groesse);
    QPainter p(&bild);
    vorbereiten(p, groesse);
    const QColor blech(150, 155, 160);
    const QPen kante(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Lid with handle.
    p.setPen(kante);
    p.setBrush(blech);
    // The handle, from 8 to 17, is drawn before the lid, from 15 to 25, so the lid covers its
    // lower part.
    p.drawRoundedRect(QRectF(38, 8, 24, 9), 3, 3);
    p.drawRoundedRect(QRectF(16, 15, 68, 10), 3, 3);
    // Tapered body with ribs.
    QPainterPath koerper;
    koerper.moveTo(22, 27);
    koerper.lineTo(78, 27);
    // The body narrows from 56 wide at the top to 44 at the bottom.
    koerper.lineTo(72, 94);
    koerper.lineTo(28, 94);
    koerper.closeSubpath();
    p.drawPath(koerper);
    // The outer ribs lean inward to follow the taper.
    p.drawLine(QPointF(38, 36), QPointF(40, 86));
    p.drawLine(QPointF(50, 36), QPointF(50, 86));
    p.drawLine(QPointF(62, 36), QPointF(60, 86));
    return bild;
}
