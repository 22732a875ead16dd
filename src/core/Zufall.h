#pragma once

#include <random>

// Uniform numbers in [0, 1) for the random pauses of a run.
class Zufall {
public:
    virtual ~Zufall() = default;
    virtual double naechsteZahl() = 0;
};

// A Mersenne twister from a seed: the program seeds it from the time of day, tests with a
// number of their own, so that a run's pauses can be repeated.
class SaatZufall : public Zufall {
public:
    explicit SaatZufall(unsigned keim) : generator_(keim) {}
    static unsigned keimAusTageszeit();
    double naechsteZahl() override;

private:
    std::mt19937 generator_;
};
