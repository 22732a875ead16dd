#include "app/Sitzungsplattform.h"

#include <QtGlobal>

bool xcbAnfordern(const QByteArray& qtPlattform, const QByteArray& sitzungsart,
                  const QByteArray& waylandAnzeige) {
    // An empty QT_QPA_PLATFORM is no choice: Qt then takes its default, Wayland under Wayland.
    if (!qtPlattform.trimmed().isEmpty())
        return false;
    return sitzungsart.trimmed().toLower() == "wayland" || !waylandAnzeige.isEmpty();
}

void plattformFuerSitzungWaehlen() {
    if (xcbAnfordern(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                     qgetenv("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
