"""Synthesises the two music loops and the effects with numpy, writes WAV and encodes OGG Vorbis.

Music is rendered into a buffer of exactly the loop length; every note tail and echo that runs past the
end is wrapped around onto the start, so the last sample leads straight into the first.
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
MUSIC_PEAK = 0.89  # -1 dBFS
EFFECT_PEAK = 0.84  # -1.5 dBFS: a little under the music's peaks, with room for the encoder's overshoot
WINDOW = 0.4  # an effect's loudness is that of its loudest 400 ms, as the ear hears a short sound
QUALITY = "4"


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def env_adr(n, attack, decay_rate):
    t = np.arange(n) / SR
    a = np.minimum(1.0, t / max(attack, 1e-4))
    return a * np.exp(-t * decay_rate)


def pluck(freq, dur, bright=1.0):
    """A plucked string: harmonics that fade faster the higher they are."""
    n = int(dur * SR)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for k in range(1, 9):
        amp = (0.7 ** (k - 1)) * (bright if k > 1 else 1.0)
        out += amp * np.sin(2 * np.pi * freq * k * t + k * 0.3) * np.exp(-t * (3.0 + 2.2 * k))
    return out * np.minimum(1.0, t / 0.003)


def bass_note(freq, dur):
    n = int(dur * SR)
    t = np.arange(n) / SR
    x = np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(4 * np.pi * freq * t) + 0.12 * np.sin(6 * np.pi * freq * t)
    return x * env_adr(n, 0.006, 4.0) * np.minimum(1.0, (dur - t) / 0.02 + 0.0).clip(0, 1)


def kick(rng):
    n = int(0.3 * SR)
    t = np.arange(n) / SR
    f = 50 + 90 * np.exp(-t * 30)
    ph = 2 * np.pi * np.cumsum(f) / SR
    return np.sin(ph) * np.exp(-t * 12)


def snare(rng):
    n = int(0.2 * SR)
    t = np.arange(n) / SR
    noise = rng.standard_normal(n)
    noise = noise - np.concatenate(([0], noise[:-1])) * 0.6  # tilt towards the highs
    return (0.5 * noise * np.exp(-t * 22) + 0.4 * np.sin(2 * np.pi * 190 * t) * np.exp(-t * 30)) * 0.6


def hat(rng):
    n = int(0.05 * SR)
    t = np.arange(n) / SR
    noise = rng.standard_normal(n)
    noise = noise - np.concatenate(([0], noise[:-1]))
    return noise * np.exp(-t * 90) * 0.18


class Loop:
    """A stereo buffer of exact length; writes past the end wrap to the start."""

    def __init__(self, n):
        self.buf = np.zeros((2, n))
        self.n = n

    def add(self, start, x, pan=0.0, gain=1.0):
        start = int(start) % self.n
        idx = (start + np.arange(len(x))) % self.n
        l, r = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        np.add.at(self.buf[0], idx, x * gain * l)
        np.add.at(self.buf[1], idx, x * gain * r)

    def echo(self, delay_s, fb, taps=4):
        d = int(delay_s * SR)
        dry = self.buf.copy()
        for k in range(1, taps + 1):
            # ping-pong: odd taps on the other side
            shifted = np.roll(dry, k * d, axis=1)
            if k % 2:
                shifted = shifted[::-1]
            self.buf += shifted * (fb ** k)


# --- menu music: a shanty waltz in D minor, 3/4 at 100 bpm, 32 bars ---------------------------------

D4 = 62
MENU_CHORDS = ["Dm", "Dm", "C", "C", "Dm", "Dm", "A", "A", "F", "F", "C", "C", "Dm", "A", "Dm", "Dm"]
CHORD_NOTES = {"Dm": (38, [50, 53, 57]), "C": (36, [48, 52, 55]), "A": (33, [49, 52, 57]),
               "F": (41, [48, 53, 57]), "Bb": (34, [50, 53, 58])}
MENU_TUNE = [
    [(7, 1), (7, .5), (5, .5), (3, 1)], [(0, 1), (3, 1), (7, 1)], [(5, 1), (2, .5), (3, .5), (5, 1)],
    [(2, 2), (-2, 1)], [(7, 1), (7, .5), (8, .5), (7, 1)], [(3, 1), (0, 1), (3, 1)],
    [(2, 1), (-1, .5), (2, .5), (7, 1)], [(2, 2), (-5, 1)], [(10, 1), (7, .5), (10, .5), (12, 1)],
    [(7, 1), (3, 1), (7, 1)], [(5, 1), (2, .5), (5, .5), (10, 1)], [(5, 2), (2, 1)],
    [(12, 1), (7, .5), (3, .5), (7, 1)], [(5, 1), (2, .5), (-1, .5), (2, 1)], [(0, 1), (3, .5), (2, .5), (0, 1)],
    [(0, 2), (-5, 1)],
]


def menu_music():
    beat = 60.0 / 100
    bps = int(round(beat * SR))  # 26460 samples a beat: the loop is sample-exact
    bars = 32
    loop = Loop(bars * 3 * bps)
    for bar in range(bars):
        chord = MENU_CHORDS[bar % 16]
        root, triad = CHORD_NOTES[chord]
        b0 = bar * 3 * bps
        loop.add(b0, bass_note(midi_hz(root), beat * 0.95), 0.0, 0.55)
        for k in (1, 2):
            for i, m in enumerate(triad):
                loop.add(b0 + k * bps + i * 90, pluck(midi_hz(m), beat * 0.8, 0.5), 0.45, 0.16)
        pos = 0.0
        second = bar >= 16
        for (deg, dur) in MENU_TUNE[bar % 16]:
            m = D4 + deg + (12 if second and bar < 24 else 0)
            loop.add(b0 + int(pos * bps), pluck(midi_hz(m), dur * beat * 1.6 + 0.3, 1.0), -0.25, 0.42)
            if second:
                loop.add(b0 + int(pos * bps) + 60, pluck(midi_hz(m - (3 if bar < 24 else -12)), dur * beat * 1.4 + 0.3, 0.7), 0.3, 0.18)
            pos += dur
    loop.echo(beat * 0.75, 0.22, 3)
    return loop.buf


# --- run music: 4/4 at about 130 bpm, 32 bars, with a light drum line -----------------------------

RUN_CHORDS = ["Dm", "Bb", "C", "A"] * 2 + ["F", "C", "Dm", "A"] * 2
RUN_RIFF = [0, 2, 1, 2, 0, 2, 1, 3]  # which chord tone each eighth plays


def run_music():
    rng = np.random.default_rng(130)
    bps = 20354  # 44100 * 60 / 130, rounded so the loop is sample-exact
    beat = bps / SR
    e = bps // 2
    bars = 32
    loop = Loop(bars * 4 * bps)
    k, s, h = kick(rng), snare(rng), hat(rng)
    for bar in range(bars):
        chord = RUN_CHORDS[bar % 16]
        root, triad = CHORD_NOTES[chord]
        b0 = bar * 4 * bps
        for i in range(8):
            t0 = b0 + i * e
            if i % 4 == 0 or (i == 7 and bar % 2):
                loop.add(t0, k, 0.0, 0.7)
            if i % 4 == 2:
                loop.add(t0, s, 0.1, 0.55)
            loop.add(t0, h, -0.3 if i % 2 else 0.3, 0.8 if i % 2 else 0.5)
            loop.add(t0, bass_note(midi_hz(root + (12 if i % 2 else 0)), beat * 0.45), 0.0, 0.42)
        # lead: chord-tone riff; varies by section so the 32 bars tell a little story
        tones = triad + [triad[0] + 12]
        section = bar // 8
        for i in range(8):
            if section == 0 and i in (3, 7):
                continue
            if section == 2 and i % 2:
                continue
            m = tones[RUN_RIFF[(i + bar) % 8] % 4] + 12 + (12 if section == 3 and i % 4 == 0 else 0)
            loop.add(b0 + i * e, pluck(midi_hz(m), beat * 0.9, 0.9), -0.2, 0.3)
        if section >= 1:
            for i, m in enumerate(triad):
                loop.add(b0 + i * 40, pluck(midi_hz(m + 12), beat * 3.6, 0.3), 0.35, 0.09)
    loop.echo(beat * 0.5, 0.2, 3)
    return loop.buf


# --- effects -------------------------------------------------------------------------------------

def tone(freqs, dur, shape="sine"):
    n = int(dur * SR)
    f = np.interp(np.arange(n), np.linspace(0, n - 1, len(freqs)), freqs) if len(freqs) > 1 else np.full(n, freqs[0])
    ph = 2 * np.pi * np.cumsum(f) / SR
    if shape == "square":
        return np.tanh(3 * np.sin(ph)) * 0.7
    if shape == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    return np.sin(ph)


def fade(x, a=0.004, r=0.02):
    n = len(x)
    t = np.arange(n) / SR
    return x * np.minimum(1, t / a) * np.minimum(1, (n - 1 - np.arange(n)) / SR / r)


def lowpass(x, cutoff):
    """One-pole low pass with a cutoff per sample (array) or fixed."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / SR)
    y = np.zeros_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def snd_eat():
    a = fade(tone([660], 0.07, "square") * np.exp(-np.arange(int(0.07 * SR)) / SR * 20))
    b = fade(tone([990], 0.12, "square") * np.exp(-np.arange(int(0.12 * SR)) / SR * 16))
    return np.concatenate([a, np.zeros(int(0.01 * SR)), b])


def snd_coffee(rng):
    n = int(0.65 * SR)
    t = np.arange(n) / SR
    sip = rng.standard_normal(n) * np.exp(-((t - 0.08) / 0.05) ** 2)
    sip = lowpass(sip, 900 + 900 * np.sin(np.pi * t / 0.16).clip(0, 1))
    whoosh = rng.standard_normal(n) * np.sin(np.pi * np.clip((t - 0.12) / 0.5, 0, 1)) ** 2
    whoosh = lowpass(whoosh, 300 + 5000 * np.clip((t - 0.12) / 0.5, 0, 1) ** 2)
    rise = tone([300, 900], 0.65, "sine") * np.sin(np.pi * np.clip((t - 0.15) / 0.5, 0, 1)) * 0.25
    return fade(sip * 1.6 + whoosh * 1.4 + rise)


def snd_mushroom():
    n = int(0.55 * SR)
    t = np.arange(n) / SR
    f = 180 * (1 + 0.6 * t / 0.55) * (1 + 0.35 * np.exp(-t * 5) * np.sin(2 * np.pi * 14 * t))
    ph = 2 * np.pi * np.cumsum(f) / SR
    x = (np.sin(ph) + 0.3 * np.sin(2 * ph)) * np.exp(-t * 4)
    return fade(x)


def bell(freq, dur):
    n = int(dur * SR)
    t = np.arange(n) / SR
    return (np.sin(2 * np.pi * freq * t) + 0.4 * np.sin(2 * np.pi * freq * 2.76 * t) * np.exp(-t * 6)
            + 0.2 * np.sin(2 * np.pi * freq * 5.4 * t) * np.exp(-t * 10)) * np.exp(-t * 6)


def snd_diamond():
    n = int(0.75 * SR)
    out = np.zeros(n)
    for i, m in enumerate((88, 92, 95)):  # E6, G#6, B6
        st = int(i * 0.08 * SR)
        b = bell(midi_hz(m), (n - st) / SR)
        out[st:] += b[: n - st] * (0.8 + 0.1 * i)
    return fade(out, 0.002, 0.05)


def snd_hit(rng):
    n = int(0.35 * SR)
    t = np.arange(n) / SR
    f = 45 + 110 * np.exp(-t * 25)
    thud = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t * 14)
    burst = lowpass(rng.standard_normal(n), 2200) * np.exp(-t * 28)
    return fade(thud + burst * 1.2, 0.002, 0.03)


def snd_hurt():
    n = int(0.42 * SR)
    t = np.arange(n) / SR
    x = tone([620, 180], 0.42, "square") * (1 + 0.3 * np.sin(2 * np.pi * 9 * t)) * np.exp(-t * 3)
    return fade(lowpass(x, 3000))


def write_wav(path, x):
    x = np.atleast_2d(x)
    pcm = np.clip(np.round(x.T * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(x, out, serial):
    with tempfile.TemporaryDirectory(prefix="brackwell-snd-") as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial), "-o", out, wav], check=True)


def filtered(x, sections, pad=SR):
    """Runs x (channels x samples) through biquad sections (b, a) in the frequency domain, with a second of
    silence after it so every tail has died out before the transform wraps round."""
    n = x.shape[-1] + pad
    spectrum = np.fft.rfft(x, n, axis=-1)
    z = np.exp(-1j * np.pi * np.arange(spectrum.shape[-1]) / (n / 2))
    for b, a in sections:
        spectrum = spectrum * (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    return np.fft.irfft(spectrum, n, axis=-1)[..., : x.shape[-1]]


def k_weighted(x):
    """The broadcast loudness weighting: a +4 dB shelf above about 1.5 kHz, then a high pass at 38 Hz."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    # high shelf (RBJ), gain 4 dB, f0 1681.97 Hz, Q 0.7072
    A, w0, q = 10 ** (3.99984 / 40), 2 * np.pi * 1681.974 / SR, 0.7071752
    al, c = np.sin(w0) / (2 * q), np.cos(w0)
    b = [A * ((A + 1) + (A - 1) * c + 2 * np.sqrt(A) * al), -2 * A * ((A - 1) + (A + 1) * c),
         A * ((A + 1) + (A - 1) * c - 2 * np.sqrt(A) * al)]
    a = [(A + 1) - (A - 1) * c + 2 * np.sqrt(A) * al, 2 * ((A - 1) - (A + 1) * c),
         (A + 1) - (A - 1) * c - 2 * np.sqrt(A) * al]
    shelf = (b, a)
    # high pass (RBJ), f0 38.13 Hz, Q 0.5003
    w0, q = 2 * np.pi * 38.13547 / SR, 0.5003270
    al, c = np.sin(w0) / (2 * q), np.cos(w0)
    b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    a = [1 + al, -2 * c, 1 - al]
    return filtered(x, [shelf, (b, a)])


def loudness_db(x, window=None):
    """K-weighted mean power per channel in dB: over the whole signal, or over its loudest window (in s)."""
    p = np.mean(np.square(k_weighted(x)), axis=0)
    if window and len(p) > window * SR:
        n = int(window * SR)
        c = np.concatenate([[0.0], np.cumsum(p)])
        step = n // 4
        return float(10 * np.log10(max((c[i + n] - c[i]) / n for i in range(0, len(p) - n + 1, step))))
    return float(10 * np.log10(np.mean(p)))


def soft_limit(x, ceiling):
    """Leaves everything under 70 % of the ceiling alone and rounds the rest smoothly towards it."""
    knee = 0.7 * ceiling
    over = np.abs(x) > knee
    y = x.copy()
    y[over] = np.sign(x[over]) * (knee + (ceiling - knee) * np.tanh((np.abs(x[over]) - knee) / (ceiling - knee)))
    return y


def level_effect(x, target_db):
    """Brings an effect to the target loudness; peaks that would pass the ceiling are limited, not clipped."""
    for _ in range(8):
        x = x * 10 ** ((target_db - loudness_db(x, WINDOW)) / 20)
        if np.max(np.abs(x)) > EFFECT_PEAK:
            x = soft_limit(x, EFFECT_PEAK)
        if abs(loudness_db(x, WINDOW) - target_db) < 0.1:
            break
    return x


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    rng = np.random.default_rng(2014)
    music = {"sndBgMain": menu_music(), "sndBgGame": run_music()}
    for name in music:
        music[name] = music[name] * (MUSIC_PEAK / np.max(np.abs(music[name])))
    # Effects are heard over the run's music: one loudness for all, the run music's own.
    target = loudness_db(music["sndBgGame"])
    effects = {
        "sndEat": snd_eat(), "sndCoffee": snd_coffee(rng), "sndMushroom": snd_mushroom(),
        "sndDiamond": snd_diamond(), "sndHit": snd_hit(rng), "sndHurt": snd_hurt(),
    }
    for name, x in effects.items():
        effects[name] = level_effect(x, target)
    serial = 3100
    for name in sorted(music):
        serial += 1
        encode(music[name], os.path.join(out_dir, name + ".ogg"), serial)
    for name in sorted(effects):
        serial += 1
        encode(effects[name], os.path.join(out_dir, name + ".ogg"), serial)


if __name__ == "__main__":
    main(sys.argv[1])
