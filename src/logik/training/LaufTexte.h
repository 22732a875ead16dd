#pragma once

#include <QString>

// Texts that a run shows on the training screen.

// A number as the status line shows it: whole numbers without decimals, otherwise with the
// value's decimals (up to 15 significant digits) and a decimal comma; no thousands separator.
QString zahlAlsText(double wert);

// The label beside a finished row: the share of hits in the row, rounded down, and "%".
QString zeilenProzentText(int treffer, int anzahlX);

// The caption of the full-screen warning for a repeated press. The leading line breaks move the
// centred text down the screen.
QString tastenkontrollText();
