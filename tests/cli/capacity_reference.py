#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of morvanel-calcul capacite, read from its --json output,
against a reference worked out here, for named households and for a seeded
sweep of others.

The rule: a household of monthly income R with other charges X may pay a new
loan's instalment and insurance of at most M = floor(35 R / 100) - X, in
cents. A capital C at the contract rate t over n months has the instalment of
the bank's table, P = C r / (1 - (1 + r)^-n) rounded to the cent half up (C / n
at 0 %), r = t / 1200, each month's interest rounded to the cent half up in
exact fractions, the last instalment L what remains owed; its insurance is a
fixed amount or C q / 1200 rounded so for q % a year. The capital found is
the largest C with max(P, L) + insurance <= M: every capital is tried, one
cent at a time, down from a bound that no capital that fits can pass,
(M - A + 1) / (1 / a + q / 1200), a the annuity factor, A a fixed insurance,
since P >= C / a - 1/2 and an insurance on the capital >= C q / 1200 - 1/2. The debt ratio is 100 (max(P, L) +
insurance + X) / R at two decimals, the duration within the rule up to 300
months. With fees F, the TAEG is 100 ((1 + i)^12 - 1) at four decimals, i the
period rate of C - F received against the instalments and the insurance, found
by bisection at 60 digits.

Usage: capacity_reference.py PROGRAM
"""

import json
import random
import subprocess
import sys
from decimal import ROUND_FLOOR, ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction

sys.dont_write_bytecode = True
from legal_rates import period_rate  # noqa: E402  (the bisection on the flows, beside this file)

getcontext().prec = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def half_up(value):
    """A non-negative Fraction or Decimal to the nearest whole number, halves up."""
    return int(Fraction(value) + Fraction(1, 2)) if value >= 0 else -half_up(-value)


def table(capital, rate, months):
    """The instalment and the last instalment, in cents, of the bank's table."""
    if rate == 0:
        payment = half_up(Fraction(capital, months))
    else:
        r = Decimal(rate.numerator) / Decimal(rate.denominator)
        payment = half_up(Decimal(capital) * r / (1 - (1 + r) ** -months))
    # Each month's interest, owed × rate to the nearest cent halves up, in integers.
    top, bottom = 2 * rate.numerator, 2 * rate.denominator
    owed = capital
    for _ in range(months - 1):
        owed -= payment - (owed * top + rate.denominator) // bottom
    return payment, owed + (owed * top + rate.denominator) // bottom


def printed(value, decimals):
    if isinstance(value, Fraction):
        value = Decimal(value.numerator) / Decimal(value.denominator)
    return value.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP)


def reference(income, charges, rate_percent, months, insurance=None, insurance_percent=None, fees=None):
    outgoing = 35 * income // 100 - charges
    if outgoing < 1:
        return None
    rate = Fraction(rate_percent) / 1200
    quota = Fraction(insurance_percent or 0) / 1200
    fixed = insurance or 0

    def insurance_of(capital):
        return half_up(capital * quota) if insurance_percent else fixed

    if rate == 0:
        annuity = Decimal(months)
    else:
        r = Decimal(rate.numerator) / Decimal(rate.denominator)
        annuity = (1 - (1 + r) ** -months) / r
    bound = ((outgoing - fixed + 1) / (1 / annuity + Decimal(quota.numerator) / Decimal(quota.denominator)))
    capital = int(bound.to_integral_value(rounding=ROUND_FLOOR))
    while capital > 0:
        payment, last = table(capital, rate, months)
        if max(payment, last) + insurance_of(capital) <= outgoing:
            break
        capital -= 1
    check(capital > 0, f"{income} {charges}: no capital in the reference")
    cover = insurance_of(capital)
    expected = {
        "mensualite_maximale": Decimal(outgoing) / 100,
        "capital": Decimal(capital) / 100,
        "mensualite": Decimal(payment) / 100,
        "derniere_mensualite": Decimal(last) / 100,
        "taux_endettement": printed(Fraction(100 * (max(payment, last) + cover + charges), income), 2),
        "duree_dans_la_regle": "oui" if months <= 300 else "non",
    }
    if insurance_percent or insurance:
        expected["assurance"] = Decimal(cover) / 100
    if fees:
        flows = [Decimal(payment + cover) / 100] * (months - 1) + [Decimal(last + cover) / 100]
        i = period_rate(Decimal(capital) / 100 - Decimal(fees), flows)
        expected["taeg"] = printed(100 * ((1 + i) ** 12 - 1), 4)
    return expected


def run(arguments):
    done = subprocess.run([sys.argv[1], "capacite"] + arguments + ["--json"], capture_output=True,
                          env={"LANG": "C"})
    return done.returncode, json.loads(done.stdout, parse_float=Decimal) if done.stdout else {}, done.stderr


def household(name, income, charges, rate_percent, months, insurance=None, insurance_percent=None,
              fees=None):
    """income, charges and insurance in cents; the rate and its insurance as texts."""
    arguments = ["--revenus", str(Decimal(income) / 100), "--charges", str(Decimal(charges) / 100),
                 "--taux", rate_percent, "--duree", str(months)]
    if insurance is not None:
        arguments += ["--assurance", str(Decimal(insurance) / 100)]
    if insurance_percent is not None:
        arguments += ["--assurance-taux", insurance_percent]
    if fees is not None:
        arguments += ["--frais", str(fees)]
    status, found, errors = run(arguments)
    expected = reference(income, charges, rate_percent, months, insurance, insurance_percent, fees)
    if expected is None:
        check(status == 1 and "erreur" in found, f"{name}: status {status}, {found}, no room expected")
        return
    check(status == (0 if months <= 300 else 1), f"{name}: status {status}, {errors!r}")
    for key, value in expected.items():
        check(found.get(key) == value, f"{name}: {key} {found.get(key)}, reference {value}")


# Within the rule: with insurance on the capital and fees, without insurance,
# with a fixed insurance, at 0 %, with room for a few euros only.
household("insurance and fees", 400000, 30000, "3.5", 300, insurance_percent="0.36", fees=1500)
household("bare", 400000, 0, "3.5", 300)
household("fixed insurance", 320000, 45000, "4.1", 240, insurance=3500, fees=800)
household("zero rate", 250000, 0, "0", 120)
household("a few euros", 280050, 97999, "3.5", 300)
# One cent more of capital takes a cent more of insurance: the largest capital
# is below the one that capital gives for the instalment left beside the
# insurance, and its last instalment is above the others.
household("insurance step", 348550, 49906, "5.56", 60, insurance_percent="0.37")
household("insurance step, 25 years", 540542, 112127, "6.09", 300, insurance_percent="0.45")
# Beyond the rule: 26 years, and charges that take all of the 35 %.
household("26 years", 500000, 20000, "3.9", 312, insurance_percent="0.30")
household("charges", 300000, 105000, "3.5", 240)

# A sweep of households, shorter loans to keep the reference quick.
draw = random.Random(26)
for case in range(40):
    income = draw.randrange(90000, 900000)
    charges = draw.randrange(0, 35 * income // 100)
    rate = str(Decimal(draw.randrange(0, 700)) / 100)
    months = draw.choice([12, 36, 60, 84, 120, 180])
    percent = str(Decimal(draw.randrange(0, 60)) / 100) if draw.random() < 0.6 else None
    household(f"sweep {case}", income, charges, rate, months, insurance_percent=percent)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
