#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A peer of lot: the exact period rate of every loan of a file of
bench/make_loans, as a user with numba would compute it on every core: the
file read as bytes, then jitted functions that find the lines, read each
line's numbers, make Newton steps on the annuity equation from its lower
bound until a step is below 1e-14 of the rate, and write the rates with six
decimals, lines in parallel (numba's prange). Usage: numba_rate.py FILE."""

import math
import sys

import numba
import numpy as np

SLOT = 24  # bytes of one rate's text, far more than any rate needs


@numba.njit(cache=True)
def line_starts(data):
    """Where each line after the header begins."""
    ends = np.flatnonzero(data == 10)
    return ends[:-1] + 1


@numba.njit(cache=True)
def read_number(data, p):
    """A number of digits with one decimal comma or point, up to ';'."""
    digits = 0
    decimals = -1
    while data[p] != 59 and data[p] != 10:
        c = data[p]
        if c == 44 or c == 46:
            decimals = 0
        else:
            digits = 10 * digits + (c - 48)
            if decimals >= 0:
                decimals += 1
        p += 1
    return digits / 10.0 ** max(decimals, 0), p + 1


@numba.njit(cache=True)
def exact_rate(capital, payment, months):
    """Newton on a(r) - C / P from r_lo, which climbs to the root."""
    target = capital / payment
    rate = (months * payment - capital) / (months * capital)
    for _ in range(100):
        growth = math.log1p(rate)
        value = -math.expm1(-months * growth) / rate
        slope = (months * math.exp(-(months + 1) * growth) - value) / rate
        step = (value - target) / slope
        rate -= step
        if abs(step) <= 1e-14 * rate:
            break
    return rate


@numba.njit(cache=True)
def write_fixed(value, out, start):
    """value with six decimals and a decimal comma into out from start; its length."""
    units = np.int64(math.floor(value * 1e6 + 0.5))
    text = np.empty(SLOT, np.uint8)
    n = 0
    while n < 7 or units > 0:
        if n == 6:
            text[n] = 44
            n += 1
        text[n] = 48 + units % 10
        units //= 10
        n += 1
    for i in range(n):
        out[start + i] = text[n - 1 - i]
    out[start + n] = 10
    return n + 1


@numba.njit(parallel=True, cache=True)
def rates_text(data):
    starts = line_starts(data)
    count = starts.size
    slots = np.empty(count * SLOT, np.uint8)
    lengths = np.empty(count, np.int64)
    for i in numba.prange(count):
        p = starts[i]
        capital, p = read_number(data, p)
        payment, p = read_number(data, p)
        months, p = read_number(data, p)
        if data[p] == 97:  # "année", "an", "ans": years
            months *= 12
        rate = exact_rate(capital, payment, months)
        lengths[i] = write_fixed(100 * rate, slots, i * SLOT)
    ends = np.cumsum(lengths)
    out = np.empty(ends[-1] if count else 0, np.uint8)
    for i in numba.prange(count):
        begin = ends[i] - lengths[i]
        out[begin : ends[i]] = slots[i * SLOT : i * SLOT + lengths[i]]
    return out


def main():
    data = np.fromfile(sys.argv[1], dtype=np.uint8)
    sys.stdout.buffer.write(b"taux_periode\n")
    sys.stdout.buffer.write(rates_text(data).tobytes())


if __name__ == "__main__":
    main()
