"""The two power-up trails as .pex particle emitter descriptions.

The hero holds its place on screen while the world scrolls, so the trails get their own leftward speed:
at 650 to 1400 px/s of flight a particle that lives about 0.4 s draws a streak of 150 to 250 px.
"""

import os
import sys

COMMON = {
    "duration": -1,
    "emitterType": 0,
    "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
    "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
    "rotationStart": 0, "rotationStartVariance": 0, "rotationEnd": 0, "rotationEndVariance": 0,
}

COFFEE = dict(COMMON, **{
    "sourcePositionVariance": (6, 16),
    "speed": 520, "speedVariance": 120,
    "particleLifeSpan": 0.42, "particleLifespanVariance": 0.12,
    "angle": 180, "angleVariance": 8,
    "gravity": (0, -60),
    "radialAcceleration": -80, "radialAccelVariance": 40,
    "tangentialAcceleration": 0, "tangentialAccelVariance": 30,
    "startColor": (1.0, 0.8, 0.2, 0.95), "startColorVariance": (0.0, 0.08, 0.1, 0.05),
    "finishColor": (0.545, 0.353, 0.169, 0.0), "finishColorVariance": (0.05, 0.05, 0.03, 0.0),
    "maxParticles": 140,
    "startParticleSize": 30, "startParticleSizeVariance": 8,
    "finishParticleSize": 10, "FinishParticleSizeVariance": 4,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "rotationEnd": 90, "rotationEndVariance": 45,
})

MUSHROOM = dict(COMMON, **{
    "sourcePositionVariance": (10, 22),
    "speed": 380, "speedVariance": 90,
    "particleLifeSpan": 0.6, "particleLifespanVariance": 0.2,
    "angle": 180, "angleVariance": 35,
    "gravity": (0, 0),
    "radialAcceleration": 0, "radialAccelVariance": 60,
    "tangentialAcceleration": 520, "tangentialAccelVariance": 260,
    "startColor": (1.0, 1.0, 1.0, 1.0), "startColorVariance": (0.0, 0.1, 0.1, 0.0),
    "finishColor": (0.902, 0.224, 0.275, 0.0), "finishColorVariance": (0.05, 0.05, 0.05, 0.0),
    "maxParticles": 160,
    "startParticleSize": 22, "startParticleSizeVariance": 10,
    "finishParticleSize": 6, "FinishParticleSizeVariance": 3,
    "blendFuncSource": 770, "blendFuncDestination": 1,
    "rotatePerSecond": 0,
    "rotationEnd": 360, "rotationEndVariance": 180,
})

ORDER = [
    "sourcePositionVariance", "speed", "speedVariance", "particleLifeSpan", "particleLifespanVariance", "angle",
    "angleVariance", "gravity", "radialAcceleration", "tangentialAcceleration", "radialAccelVariance",
    "tangentialAccelVariance", "startColor", "startColorVariance", "finishColor", "finishColorVariance",
    "maxParticles", "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
    "FinishParticleSizeVariance", "duration", "emitterType", "maxRadius", "maxRadiusVariance", "minRadius",
    "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance", "blendFuncSource", "blendFuncDestination",
    "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
]


def num(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def element(key, v):
    if isinstance(v, tuple) and len(v) == 2:
        return '  <%s x="%s" y="%s"/>' % (key, num(v[0]), num(v[1]))
    if isinstance(v, tuple):
        return '  <%s red="%s" green="%s" blue="%s" alpha="%s"/>' % ((key,) + tuple(num(c) for c in v))
    return '  <%s value="%s"/>' % (key, num(v))


def pex(cfg):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<particleEmitterConfig>",
             '  <texture name="ParticleTexture.png"/>', '  <sourcePosition x="0" y="0"/>']
    lines += [element(k, cfg[k]) for k in ORDER]
    lines.append("</particleEmitterConfig>")
    return "\n".join(lines) + "\n"


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, cfg in (("ParticleCoffee", COFFEE), ("ParticleMushroom", MUSHROOM)):
        with open(os.path.join(out_dir, name + ".pex"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(pex(cfg))


if __name__ == "__main__":
    main(sys.argv[1])
