#pragma once

#include <QDateTime>

// The program's clock. Millisekunden counts from an arbitrary origin with sub-millisecond
// resolution; only differences mean anything. jetzt() is the local wall-clock time used to
// date a stored run.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual double Millisekunden() const = 0;
    virtual QDateTime jetzt() const = 0;
};

// std::chrono::steady_clock behind the interface.
class SteadyUhr : public Uhr {
public:
    double Millisekunden() const override;
    QDateTime jetzt() const override;
};
