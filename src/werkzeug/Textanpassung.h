#pragma once

#include <QString>

class QFont;
class QLabel;

// Keeping a long person identifier readable: an identifier has no blanks to break at and at
// 60 characters can be wider than the screen.

// `text` with every line broken so that none is wider than `breitePx` in `schrift`: at the last
// blank that fits, or between two characters where a word alone is too wide. Existing line breaks
// stay, empty lines too; new ones are CR LF where the text has CR LF, else LF.
QString zeilenEinpassen(const QString& text, const QFont& schrift, int breitePx);

// Gives the label `text` broken to at most `breitePx`; where the broken text is still taller
// than `hoehePx`, the label's font shrinks (down to 6 points) until it fits. The label is then
// sized to its text; its position is the caller's.
void beschriftungEinpassen(QLabel* l, const QString& text, int breitePx, int hoehePx);

// For a word-wrapping label of fixed size: its font shrinks in steps of a quarter point, as
// little as needed for the whole text to fit the label's height (down to 6 points). A text that
// fits keeps its font.
void schriftEinpassen(QLabel* l);
