#pragma once

#include "dienste/Dienste.h"

// Builds and opens the program's screens: the one place that knows every screen class.
class Bildschirmfolge : public Navigator {
public:
    explicit Bildschirmfolge(Dienste& dienste) : dienste_(dienste) {}
    bool oeffnen(Ziel ziel) override;

private:
    Dienste& dienste_;
};

// The program: services, state and the first screen; returns the exit code.
int anwendungAusfuehren(int argc, char** argv);
