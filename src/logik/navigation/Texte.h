#pragma once

#include <QString>

#include "core/Datenablage.h"

struct ProgrammZustand;

// Texts the navigation screens share.

// The maker's contact address in three lines, on the welcome screen and in the Info message.
QString herstelleradresse();

// Told while init.dat or list.dat exists but cannot be read: which file and why; no person is
// shown, none can be created or deleted, and neither file is written.
QString personenlisteUnlesbarText(const ProgrammZustand& z);

// Told at an action when the person list, unreadable when the main menu was built, can be read
// again: the persons are shown now, and the user chooses again.
QString personenlisteWiederLesbarText();

// Told when the person chosen (not typed) is no longer in the person list as it is stored now:
// another training computer deleted it meanwhile. Nothing is done for it; the user chooses again.
QString nichtMehrGelistetText(const QString& kennung);

// Told when the current person's settings or results file `fehler.datei` exists but cannot be
// read: that file is never written over.
QString personendatenUnlesbarText(const ProgrammZustand& z, const Dateiergebnis& fehler);

// Told for an identifier from list.dat that cannot be part of a file name (written there by hand
// or by another program): no file is read or written for it, and it can be removed from the list.
QString ungueltigerListeneintragText(const QString& kennung);
