/*
 * Builds a borderless splash window: a frame in the light 3D colour holding product labels and a
 * heart picture, all placed in twips through the Bildschirmmass helpers. The constructor creates
 * the widgets and sets their positions. oeffnen sets the window's size and place, fits the frame
 * to it, fills in the version, product name and address, sizes each label to its text, then shows
 * and paints the window. The texts must be set before adjustSize so that the labels fit their
 * final wording.
 */
#include "bildschirme/navigation/frmBegruessung.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "core/Dateinamen.h"
#include "core/ProgrammZustand.h"
#include "logik/navigation/Texte.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

// Window size in twips; oeffnen centres this box on the screen.
constexpr double fensterBreite = 8940;
constexpr double fensterHoehe = 4560;

// Creates the label through neueBeschriftung and gives it the font; texts are set later.
QLabel* beschriftung(QWidget* eltern, const char* name, const QFont& font) {
    auto* l = neueBeschriftung(eltern, name);
    l->setFont(font);
    return l;
}

}  // namespace

frmBegrüßung::frmBegrüßung(Dienste& d) : d_(d) {
    setObjectName(QStringLiteral("frmBegrüßung"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A splash window: no title bar, no border buttons, not in the task bar.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Glitzertupfjagen"));

    const Bildschirmmass& m = *d_.bildschirm;
    const QColor hell = farbe3DHell();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    hintergrundSetzen(Frame1, hell);

    lblCompanyProduct =
        beschriftung(Frame1, "lblCompanyProduct", schrift(QStringLiteral("Arial"), 18, true));
    lblCompanyProduct->setText(QStringLiteral("Torvink Therapieprogramme"));
    lblProductName =
        beschriftung(Frame1, "lblProductName", schrift(QStringLiteral("Arial"), 32.25, true));
    Label1 = beschriftung(Frame1, "Label1", schrift(QStringLiteral("MS Sans Serif"), 9.75));
    Label1->setText(QStringLiteral("- Adaptives Alertnesstraining -"));
    lblVersion = beschriftung(Frame1, "lblVersion", schrift(QStringLiteral("Arial"), 12, true));
    lblAdresse = beschriftung(Frame1, "lblAdresse", font());

    imgHeart = new QLabel(Frame1);
    imgHeart->setObjectName(QStringLiteral("imgHeart"));
    // Scaling stretches the image to the label's 1920 x 2115 twip box, whatever the file's pixel
    // size.
    imgHeart->setScaledContents(true);
    // A missing or unreadable file gives a null image, and the label then shows no picture.
    imgHeart->setPixmap(QPixmap::fromImage(QImage(d_.zustand->bilddatei(Dateinamen::Herzchen))));
    setzeTwips(imgHeart, m, 240, 840, 1920, 2115);

    verschiebeTwips(lblCompanyProduct, m, 2400, 720);
    verschiebeTwips(lblProductName, m, 2520, 1140);
    verschiebeTwips(Label1, m, 2760, 2040);
    verschiebeTwips(lblVersion, m, 4800, 2700);
    verschiebeTwips(lblAdresse, m, 5400, 3420);
    // Every label gets the frame's light colour so that it blends into the frame behind it.
    for (QLabel* l : {lblCompanyProduct, lblProductName, Label1, lblVersion, lblAdresse})
        hintergrundSetzen(l, hell);
}

void frmBegrüßung::oeffnen() {
    const Bildschirmmass& m = *d_.bildschirm;
    // On a screen 15360 x 11520 twips the window's corner lands at (3210, 3480).
    setzeTwips(this, m, (m.breiteTwips() - fensterBreite) / 2, (m.hoeheTwips() - fensterHoehe) / 2,
               fensterBreite, fensterHoehe);
    // Centred on the primary monitor, wherever it lies on the desktop.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(pos() + s->geometry().topLeft());
    // Must follow the window's sizing, since the frame takes the whole client rectangle.
    Frame1->setGeometry(rect());
    lblVersion->setText(QStringLiteral("Version 2.0"));
    lblProductName->setText(QStringLiteral("Glitzertupfjagen"));
    lblAdresse->setText(herstelleradresse());
    // Each label grows or shrinks to the text just set; the positions from the constructor stay.
    for (QLabel* l : {lblCompanyProduct, lblProductName, Label1, lblVersion, lblAdresse})
        l->adjustSize();
    show();
    // Paints at once instead of queuing an update.
    repaint();
}
