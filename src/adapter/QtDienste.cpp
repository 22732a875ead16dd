/*
 * Shows message boxes, measures the primary screen in twips and opens file dialogs, all through Qt
 * widgets. Both message kinds go through one helper that shows a modal plain-text box over the
 * active window. The screen sizes multiply pixel counts by twips per pixel, taken from the logical
 * DPI. Choosing a file uses Qt's own dialog with a side bar of the given folders, the home folder
 * and the root.
 */
#include "adapter/QtDienste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "werkzeug/Bildschirmwerkzeug.h"

namespace {
// The given folders (each once), then the home folder and the whole computer.
QList<QUrl> seitenleisteMitHeimordner(const QStringList& ordner) {
    QList<QUrl> orte;
    for (const QString& o : ordner)
        if (!orte.contains(QUrl::fromLocalFile(o)))
            orte << QUrl::fromLocalFile(o);
    orte << QUrl::fromLocalFile(QDir::homePath()) << QUrl(QStringLiteral("file:"));
    return orte;
}

void meldungZeigen(QMessageBox::Icon symbol, const QString& titel, const QString& text) {
    // The box is modal and parented to the window that has focus, or to none when no window is
    // active.
    QMessageBox box(symbol, titel, zeilenumbrueche(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Plain text, so any markup in the message is shown as written rather than rendered.
    box.setTextFormat(Qt::PlainText);
    // The Ok button is shown without the icon a style may give it.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    box.exec();
}
}  // namespace

void QtMeldungen::zeigen(const QString& text) {
    meldungZeigen(QMessageBox::NoIcon, QStringLiteral("Glitzertupfjagen"), text);
}

void QtMeldungen::hinweisZeigen(const QString& text, const QString& titel) {
    meldungZeigen(QMessageBox::Information, titel, text);
}

namespace {
double twipsProPixel(bool horizontal) {
    const QScreen* s = QGuiApplication::primaryScreen();
    // 15 is 1440 twips per inch over a 96 DPI screen, the value used when no screen is known.
    if (!s)
        return 15.0;
    const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    // Example: 96 DPI gives 1440 / 96 = 15 twips per pixel, and 120 DPI gives 12.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
}  // namespace

double QtBildschirm::twipsProPixelX() const {
    return twipsProPixel(true);
}

double QtBildschirm::twipsProPixelY() const {
    return twipsProPixel(false);
}

double QtBildschirm::breiteTwips() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Example: a 1920-pixel-wide screen at 96 DPI is 1920 × 15 = 28800 twips; 0 without a screen.
    return s ? s->geometry().width() * twipsProPixelX() : 0.0;
}

double QtBildschirm::hoeheTwips() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * twipsProPixelY() : 0.0;
}

QString QtDateiauswahl::DateiAuswaehlen(const QString& filter, const QString& startordner,
                                        const QStringList& seitenleiste, QObject* besitzer) {
    // An owner that is not a widget becomes a null parent, so the dialog stands alone.
    QFileDialog dialog(qobject_cast<QWidget*>(besitzer), QString(), startordner, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog: a desktop's native one would ignore the folders of the side bar.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The picture filter's name lists its patterns ("Bitmaps (*.bmp, *.gif, *.jpg, *.wmf)"): the
    // dialog shows the name alone, not the patterns a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSidebarUrls(seitenleisteMitHeimordner(seitenleiste));
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString pfad = dialog.selectedFiles().constFirst();
    // The path must still name an existing regular file; otherwise the result is empty.
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return {};
    return pfad;
}

QString QtDateiauswahl::SpeicherortAuswaehlen(const QString& titel, const QString& filter,
                                              const QString& vorschlag, QObject* besitzer) {
    // Qt returns an empty string when the dialog is cancelled.
    return QFileDialog::getSaveFileName(qobject_cast<QWidget*>(besitzer), titel, vorschlag, filter);
}

QString QtDateiauswahl::OrdnerAuswaehlen(const QString& titel, const QString& startordner,
                                         QObject* besitzer) {
    return QFileDialog::getExistingDirectory(qobject_cast<QWidget*>(besitzer), titel, startordner);
}
