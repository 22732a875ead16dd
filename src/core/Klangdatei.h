#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The sounds of the Audio folder as the player sends them to the sound server: 16-bit signed
// samples, one channel, at the rate of the installed sounds. One format for all keeps one
// stream open for every sound; a file of another rate would play at the wrong pitch and speed,
// so it stays silent like a missing one.
namespace klangformat {
constexpr int Rate = 22050;
}

// Decodes a wave file (RIFF/WAVE, PCM with 8 or 16 bits, one or two channels, at
// klangformat::Rate) into the player's format; two channels are mixed into one. Empty when the
// file is missing, empty, no such wave file, or holds no samples. A data chunk that claims more
// than the file holds gives the samples that are there.
std::vector<int16_t> klangdateiLesen(const QString& pfad);
std::vector<int16_t> klangdatenLesen(const QByteArray& bytes);
