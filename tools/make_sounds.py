#!/usr/bin/env python3
"""Writes the sounds of the program folder into assets/Audio:
fanfare.wav, Treffer.wav, Spät.wav, Applaus.wav and Ciao.wav.

All are 16-bit PCM mono at 22050 Hz. The first four are synthesised here
(noise from a seeded generator, so every run gives the same bytes); "Ciao" is
spoken by espeak-ng and then trimmed, faded and levelled here.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AUDIO = os.path.join(ROOT, "assets", "Audio")

RATE = 22050
PEAK = 0.8  # of full scale: leaves headroom, no clipping


def write_wav(name, samples):
    """Levels samples (floats) to PEAK, fades both ends and writes a 16-bit mono file."""
    samples = fade(samples, 0.005, 0.015)
    top = max(abs(s) for s in samples)
    scale = PEAK * 32767 / top
    data = struct.pack("<%dh" % len(samples), *(int(round(s * scale)) for s in samples))
    with wave.open(os.path.join(AUDIO, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def fade(samples, fade_in, fade_out):
    """Short linear ramps at both ends so that the sound starts and stops without a click."""
    out = list(samples)
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(n_in, len(out))):
        out[i] *= i / n_in
    for i in range(min(n_out, len(out))):
        out[-1 - i] *= i / n_out
    return out


def envelope(t, attack, release, length):
    """1 after a linear attack, falling linearly to 0 over release before length."""
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


# --- Fanfare -----------------------------------------------------------------

def brass_note(freq, length, vibrato=False):
    """A brass-like tone: many harmonics whose upper ones grow with loudness,
    a small upward scoop at the start as when a player's lip settles."""
    n = int(length * RATE)
    out = [0.0] * n
    harmonics = [k for k in range(1, 16) if k * freq < 7000]
    phase = 0.0
    for i in range(n):
        t = i / RATE
        env = envelope(t, 0.035, 0.08, length)
        # A slow sag after the attack keeps long notes from sounding like an organ.
        env *= 1.0 - 0.25 * min(1.0, t / max(length, 0.2))
        f = freq * (1.0 - 0.03 * math.exp(-t / 0.02))
        if vibrato and t > 0.25:
            f *= 1.0 + 0.004 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, (t - 0.25) / 0.2)
        phase += 2 * math.pi * f / RATE
        value = 0.0
        for k in harmonics:
            # Brighter when louder: the weight of harmonic k falls off less at full level.
            value += (env ** (0.5 * (k - 1))) * math.sin(k * phase) / k
        out[i] = env * value
    return out


def mix_in(track, samples, start):
    first = int(start * RATE)
    end = first + len(samples)
    if end > len(track):
        track.extend([0.0] * (end - len(track)))
    for i, s in enumerate(samples):
        track[first + i] += s


def make_fanfare():
    # A rising C major triad in short calls, then the high C held over a full chord.
    g4, c5, e5, g5, c6 = 392.00, 523.25, 659.26, 783.99, 1046.50
    track = []
    calls = [(g4, 0.00), (c5, 0.17), (e5, 0.34), (g5, 0.51)]
    for freq, start in calls:
        mix_in(track, brass_note(freq, 0.15), start)
    for freq, gain in ((c6, 1.0), (g5, 0.6), (e5, 0.55), (c5, 0.6)):
        mix_in(track, [s * gain for s in brass_note(freq, 1.05, vibrato=True)], 0.70)
    write_wav("fanfare.wav", track)


# --- Hit and late tones --------------------------------------------------------

def make_hit():
    # A small bell: the high E with a few partials, each fading on its own.
    length = 0.2
    partials = [(1318.5, 1.0, 0.070), (2637.0, 0.35, 0.045), (3636.0, 0.15, 0.030),
                (3955.5, 0.10, 0.025)]
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        out.append(attack * sum(a * math.exp(-t / tau) * math.sin(2 * math.pi * f * t)
                                for f, a, tau in partials))
    write_wav("Treffer.wav", out)


def make_late():
    # A soft low tone sliding down: few harmonics, so it sounds dull, not bright.
    length = 0.3
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 130.0 + 50.0 * math.exp(-t / 0.12)
        phase += 2 * math.pi * f / RATE
        env = envelope(t, 0.012, 0.12, length) * math.exp(-t / 0.35)
        out.append(env * (math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase)))
    write_wav("Spät.wav", out)


# --- Applause --------------------------------------------------------------------

def bandpass(samples, centre, q):
    """Two-pole band-pass filter (constant peak gain)."""
    w0 = 2 * math.pi * centre / RATE
    alpha = math.sin(w0) / (2 * q)
    a0 = 1 + alpha
    b0, b2 = alpha / a0, -alpha / a0
    a1, a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def make_applause():
    rng = random.Random(4711)
    length = 2.6
    n = int(length * RATE)
    track = [0.0] * n

    def loudness(t):
        # Swells for half a second, holds, then dies away.
        if t < 0.5:
            return t / 0.5
        if t < 1.3:
            return 1.0
        return max(0.0, 1.0 - (t - 1.3) / (length - 1.3)) ** 1.5

    # Each clap is a burst of noise, a few milliseconds long, coloured by the
    # hollow of the clapping hands (a band-pass at a pitch of its own).
    step = 0.001
    t = 0.0
    while t < length - 0.05:
        level = loudness(t)
        if rng.random() < 110 * step * level:
            burst_len = int(rng.uniform(0.012, 0.035) * RATE)
            tau = rng.uniform(0.003, 0.008)
            noise = [rng.uniform(-1.0, 1.0) * math.exp(-(i / RATE) / tau) for i in range(burst_len)]
            clap = bandpass(noise, rng.uniform(700, 2600), rng.uniform(0.9, 2.0))
            gain = rng.uniform(0.4, 1.0) * (0.4 + 0.6 * level)
            first = int(t * RATE)
            for i, s in enumerate(clap):
                if first + i < n:
                    track[first + i] += gain * s
        t += step

    # A quiet bed of far-away claps fills the gaps.
    bed = bandpass([rng.uniform(-1.0, 1.0) for _ in range(n)], 1500, 0.7)
    for i in range(n):
        track[i] += 0.06 * loudness(i / RATE) * bed[i]
    # Soft saturation tames the few claps that coincide, so that the applause as a
    # whole can be as loud as the other sounds.
    top = max(abs(s) for s in track)
    track = [math.tanh(3.0 * s / top) for s in track]
    write_wav("Applaus.wav", track)


# --- Ciao ------------------------------------------------------------------------

def make_ciao():
    """A drawn-out, friendly "Ciao" from espeak-ng's Italian voice with a female variant."""
    if shutil.which("espeak-ng") is None:
        sys.exit("espeak-ng is missing: apt-get install espeak-ng")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "ciao.wav")
        # Phonemes instead of text, so that both vowels can be lengthened.
        subprocess.run(["espeak-ng", "-v", "it+f3", "-p", "70", "-s", "80", "-w", raw,
                        "[[tS'a:o:]]"], check=True)
        with wave.open(raw, "rb") as w:
            if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
                sys.exit("unexpected espeak-ng output format")
            n = w.getnframes()
            samples = [s / 32768.0 for s in struct.unpack("<%dh" % n, w.readframes(n))]
    # Cut the silence around the word, keeping a little air on both sides.
    loud = [i for i, s in enumerate(samples) if abs(s) > 0.01]
    first = max(0, loud[0] - int(0.03 * RATE))
    last = min(len(samples), loud[-1] + int(0.08 * RATE))
    word = fade(samples[first:last], 0.01, 0.06)
    write_wav("Ciao.wav", word)


def main():
    os.makedirs(AUDIO, exist_ok=True)
    make_fanfare()
    make_hit()
    make_late()
    make_applause()
    make_ciao()


if __name__ == "__main__":
    main()
