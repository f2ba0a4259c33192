#!/usr/bin/env python3
"""Random two-phase and isothermal lines, computed by the program's batch
command and by a separate evaluation of the same formulas written here from
the method descriptions, must agree: same verdict (converged, choked), same
numbers to 1e-9 relative. The fixed-point loops here keep every earlier
value, so a cycle of any length ends the loop.

usage: loops_check.py HYDREL [LINES] [SEED]
"""
import json
import math
import random
import struct
import subprocess
import sys

ROUND_BOUND = 10000


def f32(x):
    """A single-precision constant widened to double."""
    return struct.unpack("f", struct.pack("f", x))[0]


ROUGHNESS = f32(0.00015)  # ft
PATM = f32(14.7)          # psi abs


def fanning(d, re):
    """Colebrook-White in its Fanning form, by iteration on 1/sqrt(f)."""
    if re < 3000:
        return 16 / re
    x, previous = 15.0, 0.0
    while abs(x - previous) > f32(1e-6):
        previous = x
        a = ROUGHNESS / (d * f32(3.7)) * 12 + (f32(1.255) / re) * previous
        x = -4 * math.log(a) / math.log(f32(10))
    return 1 / (x * x)


def until_return(start, step):
    """Iterates until a value comes back; returns (value, converged)."""
    seen = {start}
    value = start
    for _ in range(ROUND_BOUND):
        value = step(value)
        if not math.isfinite(value):
            return value, False
        if value in seen:
            return value, True
        seen.add(value)
    return value, False


def two_phase(wl, wg, rl, rg, ml, mg, d, sigma):
    lam = (rg * rl / 4.672500128448007) ** f32(0.5)
    area = d * d * f32(3.142) / 576
    qg = wg / (3600 * rg)
    ql = wl / (3600 * rl)
    lam_l = ql / (ql + qg)
    x = wg / (wl + wg)
    gm = (wl + wg) / area
    fr = ((qg + ql) / area) ** 2 / (f32(32.2) * d) * 12
    state = {}

    def step(h):
        re_h = d / (((1 - h) * mg + h * ml) * f32(29.04)) * gm
        z = re_h ** f32(0.16666667) * fr ** f32(0.125) / lam_l ** f32(0.25)
        if z < 10:
            k = f32(-0.16367) + f32(0.31037) * z - f32(0.03535) * z * z + f32(0.001366) * z ** 3
        else:
            k = f32(0.003585) * z - 1.436e-5 * z * z + f32(0.75545)
        if z > 120:
            k = 1.3468e-5 * z + f32(0.9784) if gm < 1800 else f32(6.8e-6) * z + f32(0.9792)
            if gm > 3700:
                k = 4.11e-7 * z + f32(0.97995)
        state["alpha"] = k / ((1 / x - 1) * rg / rl + 1)
        return 1 - state["alpha"]

    hold_up, converged = until_return(f32(0.174), step)
    alpha = state["alpha"]
    y = math.log(lam_l)
    dy = f32(1.281) + f32(0.4781) * y + f32(0.444) * y * y + f32(0.094) * y ** 3 + f32(0.00843) * y ** 4
    ratio = 1 - y / dy
    rho_h = rl * lam_l + (1 - lam_l) * rg
    mu_h = (ml * lam_l + (1 - lam_l) * mg) * f32(2.42)
    beta = lam_l ** 2 / (rho_h * hold_up) * rl + (1 - lam_l) ** 2 / (rho_h * alpha) * rg
    re_f = (wg + wl) / (mu_h * d * f32(3.142)) * 4 * beta * 12
    f = fanning(d, re_f)
    dp = (gm / 3600) ** 2 / (f32(32.2) * d * rho_h * 144) * 2 * f * 100 * beta * ratio * 12
    return {"ok": converged, "pressure-drop": dp, "in-place-density": rl * hold_up + rg * alpha,
            "average-density": (wl + wg) / (wl / rl + wg / rg), "g-w-parameters": fr,
            "baker-parameters": (wl / area) * ((f32(62.3) / rl) ** 2 * ml) ** f32(0.33333334) * 73 /
            sigma * lam / (wg / area)}


def isothermal_common(w, d, t, m, mu, z):
    re = (f32(6.3159) / (d * mu)) * w
    f = fanning(d, re)
    pc = ((t + 460) * z / m) ** f32(0.5) / (d * d * f32(408)) * w
    return f, pc


def state_at(w, d, t, m, z, k, p):
    a = ((460 + t) * k / m) ** f32(0.5) * f32(223)
    rho = m / ((460 + t) * f32(10.73) * z) * p
    return w / (d * d * f32(19.635) * rho) / a


def upstream(w, d, pg, t, m, mu, z, k, length):
    p1 = pg + PATM
    f, pc = isothermal_common(w, d, t, m, mu, z)
    kk = 1.2015764683264442e-5 * (t + 460) * (z / m) * (w / (d * d * p1)) ** 2
    c = 24 * f * length / d
    r = pc / p1
    lmax = ((1 - r * r) / kk + math.log(r)) / (24 * f) * d
    if pc > p1 or length >= lmax:
        return {"ok": True, "choked": True}
    x, previous = r, None
    while previous is None or not abs(x - previous) < f32(1e-4):
        previous = x
        x = ((math.log(previous) - c) * kk + 1) ** f32(0.5)
    p2 = p1 * x
    return {"ok": True, "choked": False, "downstream-pressure": p2 - PATM,
            "isothermal-critical-pressure": pc,
            "downstream-mach-number": state_at(w, d, t, m, z, k, p2)}


def downstream(w, d, pg, t, m, mu, z, k, length):
    p2 = pg + PATM
    f, pc = isothermal_common(w, d, t, m, mu, z)
    pe = pc if pc >= p2 else p2
    kk = 1.2015764683264442e-5 * (t + 460) * (z / m) * (w / (d * d * pe)) ** 2
    c = 24 * f * length / d
    s, converged = until_return(1.0, lambda prev: ((math.log(prev) + c) * kk + 1) ** f32(0.5))
    return {"ok": converged, "choked": False, "upstream-pressure": pe * s - PATM,
            "isothermal-critical-pressure": pc,
            "downstream-mach-number": state_at(w, d, t, m, z, k, p2)}


# The smallest values that no longer fit the result masks ("####.##",
# "###.##", "#####.#", "###.##", "#####.#", "#####.##", "##.##").
TOO_WIDE = {"pressure-drop": 9999.995, "g-w-parameters": 999.995, "baker-parameters": 99999.95,
            "in-place-density": 999.995, "average-density": 999.995,
            "upstream-pressure": 99999.995, "downstream-pressure": 99999.995,
            "isothermal-critical-pressure": 99999.95, "downstream-mach-number": 99.995}


def log_uniform(rng, low, high, places):
    return round(math.exp(rng.uniform(math.log(low), math.log(high))), places)


def two_phase_line(rng):
    return [log_uniform(rng, 1, 1e6, 1), log_uniform(rng, 1, 1e5, 1), round(rng.uniform(30, 70), 4),
            log_uniform(rng, 0.05, 5, 4), log_uniform(rng, 0.1, 50, 4),
            log_uniform(rng, 0.005, 0.03, 4), log_uniform(rng, 0.5, 24, 4),
            round(rng.uniform(1, 80), 1)]


def isothermal_line(rng):
    return [log_uniform(rng, 100, 1e5, 1), log_uniform(rng, 1, 24, 4), round(rng.uniform(0, 500), 2),
            rng.randint(-100, 800), round(rng.uniform(2, 120), 1), log_uniform(rng, 0.008, 0.03, 4),
            round(rng.uniform(0.6, 1.1), 3), round(rng.uniform(1.05, 1.67), 4),
            rng.randint(10, 5000)]


CASES = {
    "two-phase": (["liquid-mass-flow-rate", "vapour-mass-flow-rate", "liquid-density",
                   "vapour-density", "liquid-viscosity", "vapour-viscosity", "pipe-diameter",
                   "surface-tension"], two_phase_line, two_phase,
                  # The line whose hold-up goes round five values.
                  [[7.1, 12.7, 42, 0.56, 2.40, 0.0065, 0.824, 5]]),
    "upstream": (["mass-flow-rate", "pipe-diameter", "upstream-pressure", "temperature",
                  "molecular-weight", "vapour-viscosity", "compressibility", "specific-heat-ratio",
                  "equivalent-length"], isothermal_line, upstream, []),
    "downstream": (["mass-flow-rate", "pipe-diameter", "downstream-pressure", "temperature",
                    "molecular-weight", "vapour-viscosity", "compressibility",
                    "specific-heat-ratio", "equivalent-length"], isothermal_line, downstream, []),
}


def check(hydrel, case, lines, rng):
    names, make, evaluate, fixed = CASES[case]
    rows = fixed + [make(rng) for _ in range(lines)]
    csv = ",".join(names) + "\n" + "".join(",".join(str(v) for v in row) + "\n" for row in rows)
    out = subprocess.run([hydrel, "batch", case, "--format", "json"], input=csv, text=True,
                         capture_output=True, check=False).stdout
    faults = 0
    for row, got in zip(rows, json.loads(out)):
        line = got["line"]
        if line is None:
            continue  # refused as the sheet refuses it (a value outside its mask)
        inputs = [line["inputs"][n]["value"] for n in names]
        want = evaluate(*inputs)
        agree = want["ok"] == line["ok"] and want.get("choked", False) == line["choked"]
        if agree and want["ok"] and not want.get("choked", False):
            for name, value in want.items():
                if name in ("ok", "choked"):
                    continue
                have = line["results"][name]["value"]
                if have is None:
                    # Too wide for its mask: shown as "Outside Range".
                    agree = agree and value >= TOO_WIDE.get(name, math.inf)
                else:
                    agree = agree and math.isclose(have, value, rel_tol=1e-9, abs_tol=1e-12)
        if not agree:
            faults += 1
            if faults <= 5:
                print(f"{case} {row}: program {line['ok']} {line['results']}, formulas {want}")
    print(f"{case}: {len(rows)} lines, {faults} disagree")
    return faults


def main():
    hydrel = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    rng = random.Random(seed)
    faults = sum(check(hydrel, case, lines, rng) for case in CASES)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
