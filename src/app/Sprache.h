#pragma once

class QCoreApplication;

// German for everything the user sees, whatever language the desktop runs in: the default
// locale (decimal comma, day.month.year) and Qt's own texts in its dialogs ("Öffnen",
// "Abbrechen"). Returns whether Qt's German translation was found; without it the dialogs stay
// English and the program still works.
bool deutschEinrichten(QCoreApplication& app);
