#!/usr/bin/env python3
"""Synthesise the game's five sound cues as 16-bit mono PCM WAV files.

Everything is made from sine tones and envelopes here; no recorded samples.
The output is deterministic, so re-running the script gives identical files.

Usage: tools/make-sounds.py [output-dir]   (default: data/sounds next to this script)
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
PEAK = 0.55  # of full scale: audible but well clear of clipping
FADE_IN = 0.004  # seconds; short ramps keep the edges free of clicks
FADE_OUT = 0.015


def note(freq, seconds, partials=((1.0, 1.0),), attack=0.005, decay=None, glide=0.0, vibrato=0.0):
    """One tone: a sum of partials (ratio, amplitude) under an attack/decay envelope.

    decay is the exponential time constant in seconds (None: a flat sustain that
    only fades at the end); glide bends the pitch by that many semitones over the
    note; vibrato is its depth in semitones at 5.5 Hz.
    """
    count = int(round(seconds * RATE))
    out = []
    phase = [0.0] * len(partials)
    for i in range(count):
        t = i / RATE
        semis = glide * (t / seconds) + vibrato * math.sin(2 * math.pi * 5.5 * t)
        f = freq * (2.0 ** (semis / 12.0))
        value = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * ratio / RATE
            value += amp * math.sin(phase[k])
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        out.append(value * env)
    return fade(out, FADE_IN, 0.01)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def fade(samples, fade_in, fade_out):
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    n = len(samples)
    result = list(samples)
    for i in range(min(n_in, n)):
        result[i] *= i / n_in
    for i in range(min(n_out, n)):
        result[n - 1 - i] *= i / n_out
    return result


def mix(*tracks):
    """Overlay (offset_seconds, samples) pairs."""
    length = max(int(round(off * RATE)) + len(s) for off, s in tracks)
    out = [0.0] * length
    for off, s in tracks:
        start = int(round(off * RATE))
        for i, v in enumerate(s):
            out[start + i] += v
    return out


def normalise(samples):
    top = max(abs(v) for v in samples) or 1.0
    return [v * PEAK / top for v in samples]


def hz(name):
    """Equal-tempered frequency of a note name such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    shift = 0
    if rest.startswith("#"):
        shift, rest = 1, rest[1:]
    elif rest.startswith("b"):
        shift, rest = -1, rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((steps[letter] + shift + 12 * (octave - 4)) / 12.0)


# A soft, slightly reedy timbre for the phrases and a plain one for the blip.
BRASSY = ((1.0, 1.0), (2.0, 0.35), (3.0, 0.18), (4.0, 0.08))
MELLOW = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.06))
BELL = ((1.0, 1.0), (2.0, 0.4), (2.76, 0.25), (5.4, 0.08))


def cue_hit():
    # A light, short, slightly upward blip.
    return note(1320.0, 0.11, ((1.0, 1.0), (2.0, 0.15)), attack=0.003, decay=0.04, glide=2.0)


def cue_miss():
    # A low, dull note that sags a little.
    return note(130.0, 0.32, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.1)), attack=0.01, decay=0.12, glide=-1.5)


def cue_win():
    # A short rising fanfare, C–E–G and a held high C.
    step = 0.09
    parts = [(i * step, note(hz(n), 0.12, BRASSY, decay=0.2)) for i, n in enumerate(["C5", "E5", "G5"])]
    parts.append((3 * step, note(hz("C6"), 0.34, BRASSY, decay=0.25, vibrato=0.08)))
    return mix(*parts)


def cue_loss():
    # A falling phrase, G–E–C sliding down at the end.
    parts = [
        (0.0, note(hz("G4"), 0.2, MELLOW, decay=0.35)),
        (0.19, note(hz("E4"), 0.2, MELLOW, decay=0.35)),
        (0.38, note(hz("C4"), 0.36, MELLOW, decay=0.3, glide=-2.0, vibrato=0.12)),
    ]
    return mix(*parts)


def cue_new_word():
    # A neutral two-tone chime, like a soft doorbell.
    return mix(
        (0.0, note(hz("A5"), 0.45, BELL, attack=0.002, decay=0.15)),
        (0.09, note(hz("E5"), 0.4, BELL, attack=0.002, decay=0.15)),
    )


CUES = [
    ("jrvasnd1.wav", cue_hit),
    ("jrvasnd2.wav", cue_miss),
    ("jrvasnd3.wav", cue_win),
    ("jrvasnd4.wav", cue_loss),
    ("jrvasnd5.wav", cue_new_word),
]


def write_wav(path, samples):
    samples = fade(normalise(samples), FADE_IN, FADE_OUT)
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return len(samples) / RATE


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CUES:
        seconds = write_wav(os.path.join(out_dir, name), make())
        print(f"{name}: {seconds:.3f} s")


if __name__ == "__main__":
    main()
