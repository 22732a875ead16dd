#pragma once

class QCoreApplication;

// German for everything the user sees, whatever language the desktop runs in (LANG=C,
// LANG=en_US.UTF-8): decimal comma, day.month.year, and Qt's own texts in its dialogs ("Öffnen",
// "Abbrechen").

// Qt reads the desktop's locale once, while the application object is made, and its file dialog
// shows sizes and dates in that locale: call this just before making the application object.
void deutschVorbereiten();

// Call right after making the application object: the environment and the C library's locale go
// back to what the desktop set (C libraries keep their decimal point); the default locale becomes
// German and Qt's German texts are loaded. Returns whether they were found (package
// qt6-translations-l10n); without them the dialogs stay English and the program still works.
bool deutschEinrichten(QCoreApplication& app);
