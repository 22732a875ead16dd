#pragma once

#include <QByteArray>

// The program places its windows and times its pictures through X. Under a Wayland session it
// asks for Qt's xcb platform (XWayland), unless the user chose a platform in QT_QPA_PLATFORM.

// Whether to ask for xcb, from the values of QT_QPA_PLATFORM, XDG_SESSION_TYPE and
// WAYLAND_DISPLAY (empty when unset).
bool xcbAnfordern(const QByteArray& qtPlattform, const QByteArray& sitzungsart,
                  const QByteArray& waylandAnzeige);

// Reads the environment and sets QT_QPA_PLATFORM=xcb when xcbAnfordern says so. Call before the
// QApplication exists.
void plattformFuerSitzungWaehlen();
