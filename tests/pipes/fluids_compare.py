#!/usr/bin/env python3
"""Holds the program's standard-pipe table (hydrel pipes, inches) against the
independent tables of the fluids package (fluids.piping, millimetres).

Every size both define must agree within 0.02 in (OD, wall and ID), and both
must define the same sizes for each schedule. Exit 77 (skipped) when the
package is not installed."""
import subprocess
import sys

try:
    import fluids.piping as piping
except ImportError:
    print("fluids is not installed (python3-fluids); skipped")
    sys.exit(77)

TOLERANCE_IN = 0.02
# Schedule as the program names it -> the fluids table's prefix.
TABLES = {"5": "S5", "10": "S10", "20": "S20", "30": "S30", "40": "S40", "60": "S60",
          "80": "S80", "100": "S100", "120": "S120", "140": "S140", "160": "S160",
          "STD": "STD", "XS": "XS", "XXS": "XXS", "5S": "SS5", "10S": "SS10",
          "40S": "SS40", "80S": "SS80"}
NPS_LISTS = {"STD": "NPSSTD", "XS": "NPSXS", "XXS": "NPSXXS", "5S": "NPSS5", "10S": "NPSS10",
             "40S": "NPSS40", "80S": "NPSS80"}


def nps_value(text):
    whole, _, fraction = text.partition(" ")
    if "/" in whole:
        whole, fraction = "0", whole
    value = float(whole)
    if fraction:
        a, b = fraction.split("/")
        value += float(a) / float(b)
    return value


def program_table(hydrel):
    out = subprocess.run([hydrel, "pipes"], check=True, capture_output=True, text=True).stdout
    table = {}
    for row in out.splitlines()[1:]:
        # NPS (may hold a blank), DN, schedule, OD, wall, ID: the last five are single words.
        words = row.split()
        nps = " ".join(words[:-5])
        dn, schedule, od, wall, inside = words[-5:]
        table[(schedule, nps_value(nps))] = (float(od), float(wall), float(inside), nps)
    return table


def main():
    table = program_table(sys.argv[1])
    problems = []
    compared = 0
    for schedule, prefix in TABLES.items():
        sizes = getattr(piping, NPS_LISTS.get(schedule, "NPS" + schedule))
        theirs = {}
        for nps, do, di, t in zip(sizes, getattr(piping, prefix + "o"),
                                  getattr(piping, prefix + "i"), getattr(piping, prefix + "t")):
            theirs[float(nps)] = (do / 25.4, t / 25.4, di / 25.4)
        ours = {nps: v for (s, nps), v in table.items() if s == schedule}
        for nps in sorted(set(ours) ^ set(theirs)):
            where = "the program" if nps in ours else "fluids"
            problems.append(f"Sch {schedule} NPS {nps}: only {where} defines it")
        for nps in sorted(set(ours) & set(theirs)):
            compared += 1
            for name, mine, other in zip(("OD", "wall", "ID"), ours[nps][:3], theirs[nps]):
                if abs(mine - other) > TOLERANCE_IN:
                    problems.append(f"NPS {ours[nps][3]} Sch {schedule} {name}: "
                                    f"{mine:.3f} in, fluids {other:.4f} in")
    for p in problems:
        print(p)
    print(f"{compared} pipes compared, {len(problems)} differences")
    return 1 if problems or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
