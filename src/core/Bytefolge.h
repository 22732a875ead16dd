#pragma once

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <cstdint>

// The one place where the program's binary files are put together and taken apart: every
// number is little-endian, integers two's complement, floats IEEE 754.

class ByteSchreiber {
public:
    void int16(int16_t wert) { anhaengen(qToLittleEndian(wert)); }
    void int32(int32_t wert) { anhaengen(qToLittleEndian(wert)); }
    void float32(float wert) { anhaengen(qToLittleEndian(std::bit_cast<uint32_t>(wert))); }
    void float64(double wert) { anhaengen(qToLittleEndian(std::bit_cast<uint64_t>(wert))); }

    // Room for `groesse` bytes at once: a results file has about a million fields.
    void reservieren(qsizetype groesse) { bytes_.reserve(groesse); }

    const QByteArray& bytes() const { return bytes_; }

private:
    template <typename T>
    void anhaengen(T wert) {
        bytes_.append(reinterpret_cast<const char*>(&wert), static_cast<qsizetype>(sizeof wert));
    }
    QByteArray bytes_;
};

// Reads fields one after the other. The files carry no checks, so a field that lies (partly)
// beyond the end of the data reads as 0 instead of failing.
class ByteLeser {
public:
    explicit ByteLeser(const QByteArray& daten) : daten_(daten) {}

    int16_t int16() { return lesen<int16_t>(); }
    int32_t int32() { return lesen<int32_t>(); }
    float float32() { return std::bit_cast<float>(lesen<uint32_t>()); }
    double float64() { return std::bit_cast<double>(lesen<uint64_t>()); }
    void ueberspringen(qsizetype anzahl) { position_ += anzahl; }

    // True once the reading position has reached the end of the data.
    bool amEnde() const { return position_ >= daten_.size(); }

private:
    template <typename T>
    T lesen() {
        const qsizetype groesse = static_cast<qsizetype>(sizeof(T));
        T wert{};
        if (position_ >= 0 && position_ <= daten_.size() - groesse)
            wert = qFromLittleEndian<T>(daten_.constData() + position_);
        position_ += groesse;
        return wert;
    }
    const QByteArray& daten_;
    qsizetype position_ = 0;
};
