// Which windowing platform the program asks Qt for, from the desktop session's environment.
#include <gtest/gtest.h>

#include "app/Sitzungsplattform.h"
#include "tests/support/Fallname.h"

namespace {

// One desktop session's environment as the program would find it: the user's own QT_QPA_PLATFORM
// choice, XDG_SESSION_TYPE, WAYLAND_DISPLAY, and whether xcb should then be requested.
struct Sitzung {
    const char* name;
    const char* qtPlattform;
    const char* sitzungsart;
    const char* waylandAnzeige;
    bool xcb;
};

class XcbUnterWaylandAusserDerBenutzerHatGewaehlt : public ::testing::TestWithParam<Sitzung> {};

TEST_P(XcbUnterWaylandAusserDerBenutzerHatGewaehlt, Sitzungsplattform) {
    const Sitzung& f = GetParam();
    EXPECT_EQ(xcbAnfordern(f.qtPlattform, f.sitzungsart, f.waylandAnzeige), f.xcb) << f.name;
}

// The cases expect xcb whenever either the session type (in any case) or a Wayland display points
// to Wayland, unless the user chose a platform; a choice of only blanks counts as none.
INSTANTIATE_TEST_SUITE_P(
    , XcbUnterWaylandAusserDerBenutzerHatGewaehlt,
    ::testing::ValuesIn(std::vector<Sitzung>{
        {"Wayland session", "", "wayland", "wayland-0", true},
        {"session type only", "", "wayland", "", true},
        {"Wayland display only (session type unset)", "", "", "wayland-0", true},
        {"session type in capitals", "", "Wayland", "", true},
        {"the user chose Wayland", "wayland", "wayland", "wayland-0", false},
        {"the user chose offscreen", "offscreen", "wayland", "wayland-0", false},
        {"an empty choice is none", "  ", "wayland", "", true},
        {"X11 session", "", "x11", "", false},
        {"no session at all (console, tests)", "", "", "", false},
        {"tty session", "", "tty", "", false},
    }),
    NachName());

}  // namespace

// This test changes the process's real environment, so it saves the three variables first and puts
// them back at the end.
TEST(Sitzungsplattform, SetztQtQpaPlatformNurUnterWayland) {
    const QByteArray vorher[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                 qgetenv("WAYLAND_DISPLAY")};
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_SESSION_TYPE", "x11");
    qunsetenv("WAYLAND_DISPLAY");
    plattformFuerSitzungWaehlen();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));

    // A Wayland display alone is enough for xcb, even though the session type still says x11.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    plattformFuerSitzungWaehlen();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

    // A platform the user set is left as it is.
    qputenv("QT_QPA_PLATFORM", "wayland");
    plattformFuerSitzungWaehlen();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

    const char* namen[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY"};
    for (int i = 0; i < 3; ++i) {
        // A null saved value means the variable was unset, so it is unset again rather than set
        // empty.
        if (vorher[i].isNull())
            qunsetenv(namen[i]);
        else
            qputenv(namen[i], vorher[i]);
    }
}
