#pragma once

#include <QLineEdit>
#include <functional>

// A text box for whole numbers as the settings screen needs it: only digits and backspace can be
// typed (every other character is dropped), pasted or dropped text that is not all digits is not
// taken, and getting the focus selects the whole text, so that typing replaces it. Texts the
// program sets are shown as they are.
class Zahlenfeld : public QLineEdit {
public:
    explicit Zahlenfeld(QWidget* eltern = nullptr);

    // The focus went to another control of the window; not called when only the window lost
    // the focus (to a message box, another program).
    std::function<void()> beimVerlassen;
    std::function<void()> beimTasteLoslassen;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

private:
    // A click that gives the focus places the cursor after focusInEvent; the selection is made
    // again when the button is released, unless the user dragged a selection of their own.
    bool markierenNachKlick_ = false;
};
