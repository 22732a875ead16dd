#pragma once

#include <QString>

#include "core/Datenablage.h"

struct ProgrammZustand;

// Texts the navigation screens share.

// The maker's contact address in three lines, on the welcome screen and in the Info message.
QString herstelleradresse();

// Told while init.dat or list.dat exists but cannot be read: no person is shown, none can be
// created or deleted, and neither file is written.
QString personenlisteUnlesbarText(const ProgrammZustand& z);

// Told when the current person's settings or results file exists but cannot be read.
QString personendatenUnlesbarText(const ProgrammZustand& z);
