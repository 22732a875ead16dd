#pragma once

#include <QString>

struct ProgrammZustand;

// Texts the navigation screens share.

// The maker's contact address in three lines, on the welcome screen and in the Info message.
QString herstelleradresse();

// Told when a person file or the person list could not be written, naming the data folder so
// the therapist knows where to look.
QString speicherfehlerText(const ProgrammZustand& z);
