#pragma once

class QWidget;

// The keyboard focus and the task bar for the program's own windows, with a window manager and
// without one. Without a window manager X gives the keyboard to no window by itself: a screen
// that is shown, and the screen under a dialog that closes, must take it themselves.

// Makes the window the active one (the X input focus) as soon as it is mapped.
void fensterAktivieren(QWidget* fenster);

// Once per program: modal dialogs (message boxes, file dialogs) take the keyboard when shown and
// hand it back to the window below them when they close.
void dialogfokusEinrichten();

// Keeps a top-level window out of the task bar (_NET_WM_STATE_SKIP_TASKBAR). Works only before
// the window is shown; on a platform without X it does nothing.
void ausDerTaskleiste(QWidget* fenster);
