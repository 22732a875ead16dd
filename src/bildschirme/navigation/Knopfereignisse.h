#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;

// Lets a screen react to a button's mouse buttons (and, when given, keys) going down and up,
// in place of its click. Any mouse button counts; the release reaction runs wherever the
// pointer then is, because the button that got the press gets the release. The button's own
// mouse handling is bypassed, so a mouse click never emits clicked() as well: a keyboard click
// (space, mnemonic) still does.
class Knopfereignisse : public QObject {
public:
    struct Reaktionen {
        std::function<void()> mausRunter = {};
        std::function<void()> mausHoch = {};
        // Keys are left to the button when these are empty.
        std::function<void()> tasteRunter = {};
        std::function<void()> tasteHoch = {};
    };

    // Installs itself on the button and lives as long as it.
    Knopfereignisse(QAbstractButton* knopf, Reaktionen reaktionen);

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    bool maus(QEvent* ereignis);
    bool taste(QEvent* ereignis);

    QAbstractButton* knopf_;
    Reaktionen reaktionen_;
    int gedrueckteTaste_ = 0;  // the key that went down on the button, 0 for none
};
