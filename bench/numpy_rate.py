#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peer of lot: the exact period rate of every loan of a file, as a user
with numpy would compute it: the file read into arrays, then the Newton
iteration of numpy-financial's rate() over all the loans at once, until
every step is below 1e-13 of the rate, and the rates written one a line as
lot writes taux_periode. Usage: numpy_rate.py FILE."""

import sys

import numpy as np


def read_loans(path):
    capitals, payments, months = [], [], []
    with open(path, encoding="utf-8") as file:
        next(file)
        for line in file:
            fields = line.rstrip("\n").split(";")
            capitals.append(float(fields[0].replace(",", ".")))
            payments.append(float(fields[1].replace(",", ".")))
            duration = float(fields[2].replace(",", "."))
            months.append(duration * 12 if fields[3].startswith("ann") else duration)
    return np.array(capitals), np.array(payments), np.array(months)


def rate(nper, pmt, pv, guess=0.1, tol=1e-13, maxiter=100):
    """numpy-financial's rate() at the end of each period, fv = 0: Newton on
    g(r) = pv (1 + r)^n + pmt ((1 + r)^n - 1) / r, over every loan at once,
    stopping on a step relative to the rate: an absolute one of 1e-12 leaves
    the small rates' last printed digits wrong."""
    rn = np.full_like(pv, guess)
    for _ in range(maxiter):
        # (1 + r)^n and (1 + r)^n - 1 through log1p and expm1, as a careful
        # user writes them: the plain power loses the last digits of small
        # rates: one of ten million loans then comes out a unit off in the
        # sixth decimal of its percentage.
        growth = nper * np.log1p(rn)
        t1 = np.exp(growth)
        t2 = t1 / (rn + 1)
        g = t1 * pv + pmt * np.expm1(growth) / rn
        gp = nper * t2 * pv - pmt * np.expm1(growth) / rn**2 + nper * pmt * t2 / rn
        rnp1 = rn - g / gp
        close = np.abs(rnp1 - rn) < tol * np.abs(rnp1)
        rn = rnp1
        if close.all():
            break
    return rn


def main():
    capitals, payments, months = read_loans(sys.argv[1])
    rates = rate(months, -payments, capitals)
    sys.stdout.write("taux_periode\n")
    sys.stdout.write("\n".join(f"{100 * r:.6f}".replace(".", ",") for r in rates))
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
