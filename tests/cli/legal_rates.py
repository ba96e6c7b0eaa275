#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Each legal rate that morvanel-calcul writes, read from its --json output,
against a reference worked out here in 60-digit decimal arithmetic, to the
last printed digit.

The period rate i of amounts received R against payments D_1 … D_n, one a
month, is the root of R = sum D_k (1 + i)^-k, found by bisection. For the
instalments alone (the capital C against them): taux_periode = 100 i, taux
nominal = 1200 i, taux actuariel = 100 ((1 + i)^12 - 1). For every flow (C
less the fees against the instalments plus a compulsory insurance): TEG =
1200 i and TAEG = 100 ((1 + i)^12 - 1), R314-2 and R314-3 of the Code de la
consommation; without the insurance, the TAEG hors assurance; the TAEA is the
TAEG with the insurance less the TAEG without it. An optional insurance
leaves the TEG and the TAEG without it. At a contract rate t, the instalments
are those of the bank's table: t / 1200 a month, the instalment of the
annuity rounded to the cent, each month's interest rounded to the cent half
away from zero, the last instalment what remains owed; an insurance of q % a
year costs C q / 1200 a month, rounded so.

A published figure too: 200 000 at 3,45 % over 20 years with 1 200 of fees
and an insurance of 0,30 % a year of the capital has a TAEG near 4,08 %.

Usage: legal_rates.py PROGRAM
"""

import json
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 60
failures = []
CENT = Decimal("0.01")


def worth(rate, payments):
    """The payments, one a month, discounted at the period rate."""
    factor = 1 / (1 + rate)
    value, discount = Decimal(0), Decimal(1)
    for payment in payments:
        discount *= factor
        value += payment * discount
    return value


def period_rate(received, payments):
    """The period rate at which the payments are worth what is received."""
    if sum(payments) == received:
        return Decimal(0)
    low, high = Decimal(0), Decimal(1)
    for _ in range(210):
        middle = (low + high) / 2
        if worth(middle, payments) > received:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def annual(rate):
    return 100 * ((1 + rate) ** 12 - 1)


def bank_table(capital, rate_percent, months):
    """The instalments of a bank's table, the last one taking what remains."""
    rate = Decimal(rate_percent) / 1200
    payment = (capital * rate / (1 - (1 + rate) ** -months)).quantize(CENT, ROUND_HALF_UP)
    owed, payments = capital, []
    for month in range(1, months + 1):
        interest = (owed * rate).quantize(CENT, ROUND_HALF_UP)
        paid = owed + interest if month == months else payment
        owed -= paid - interest
        payments.append(paid)
    return rate, payments


def printed(value, decimals):
    """The value as printed with its decimals, which must not be a near tie."""
    scaled = value * 10**decimals
    check(abs(scaled - scaled.to_integral_value(rounding="ROUND_FLOOR") - Decimal("0.5")) > Decimal("1e-9"),
          f"the reference {value} is too near a tie at {decimals} decimals")
    return value.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP)


def check(condition, message):
    if not condition:
        failures.append(message)


def reference(capital, payments, fees, insurance, optional, contract_monthly=None):
    """Every rate of the loan, as printed."""
    bare = period_rate(capital, payments)
    with_insurance = period_rate(capital - fees, [p + insurance for p in payments])
    fees_alone = period_rate(capital - fees, payments)
    nominal = contract_monthly if contract_monthly is not None else bare
    legal = fees_alone if optional else with_insurance
    # Without costs, the flows are the instalments alone: their nominal and
    # actuarial rates.
    legal_teg = 1200 * (nominal if fees == 0 and insurance == 0 else legal)
    legal_taeg = annual(bare if fees == 0 and insurance == 0 else legal)
    return {
        "taux_periode": printed(100 * nominal, 6),
        "taux_nominal": printed(1200 * nominal, 4),
        "taux_actuariel": printed(annual(bare), 4),
        "teg": printed(legal_teg, 4),
        "taeg": printed(legal_taeg, 4),
        "taeg_hors_assurance": printed(annual(fees_alone), 4),
        "taea": printed(annual(with_insurance) - annual(fees_alone), 4),
    }


def figures(arguments):
    done = subprocess.run([sys.argv[1]] + arguments + ["--json"], capture_output=True, env={"LANG": "C"})
    check(done.returncode == 0, f"{arguments}: status {done.returncode}, {done.stderr!r}")
    return json.loads(done.stdout, parse_float=Decimal) if done.returncode == 0 else {}


def compare(name, arguments, expected):
    found = figures(arguments)
    for key, value in expected.items():
        if key in found or key in ("taeg_hors_assurance", "taea"):
            check(found.get(key) == value, f"{name}: {key} {found.get(key)}, reference {value}")
    return found


def rate_loan(name, capital, payment, months, fees=0, insurance=0, optional=False):
    arguments = ["taux", "--capital", str(capital), "--mensualite", str(payment), "--duree", str(months)]
    if fees:
        arguments += ["--frais", str(fees)]
    if insurance:
        arguments += ["--assurance", str(insurance)]
    if optional:
        arguments += ["--assurance-facultative"]
    expected = reference(Decimal(capital), [Decimal(payment)] * months, Decimal(fees), Decimal(insurance),
                         optional)
    if not insurance:
        del expected["taeg_hors_assurance"], expected["taea"]
    return compare(name, arguments, expected)


def contract_loan(name, capital, rate_percent, months, fees=0, insurance_percent=None, optional=False):
    rate, payments = bank_table(Decimal(capital), rate_percent, months)
    insurance = Decimal(0)
    arguments = ["mensualite", "--capital", str(capital), "--taux", rate_percent, "--duree", str(months)]
    if fees:
        arguments += ["--frais", str(fees)]
    if insurance_percent is not None:
        insurance = (Decimal(capital) * Decimal(insurance_percent) / 1200).quantize(CENT, ROUND_HALF_UP)
        arguments += ["--assurance-taux", insurance_percent]
    if optional:
        arguments += ["--assurance-facultative"]
    expected = reference(Decimal(capital), payments, Decimal(fees), insurance, optional, rate)
    expected["mensualite"], expected["derniere_mensualite"] = payments[0], payments[-1]
    if insurance_percent is None:
        del expected["taeg_hors_assurance"], expected["taea"]
    return compare(name, arguments, expected)


def main():
    # Given instalments: without costs the legal rates are those of the
    # instalments; the README's offer; an optional insurance.
    bare = rate_loan("bare", 20000, 400, 60)
    check(bare.get("teg") == bare.get("taux_nominal") and bare.get("taeg") == bare.get("taux_actuariel"),
          f"bare: the legal rates are the instalments' {bare}")
    rate_loan("offer", 50000, 480, 120, fees=500, insurance=10)
    rate_loan("optional", 100000, 800, 240, fees=1500, insurance=25, optional=True)
    rate_loan("fees alone", 100000, 800, 240, fees=1500)

    # At a contract rate.
    contract_loan("contract bare", 10000, "5", 12)
    contract_loan("contract costs", 10000, "5", 12, fees=150, insurance_percent="0.6")
    published = contract_loan("published", 200000, "3.45", 240, fees=1200, insurance_percent="0.30")
    check(abs(published.get("taeg", 0) - Decimal("4.08")) < Decimal("0.005"),
          f"published: TAEG {published.get('taeg')}, the published example says about 4,08")
    optional = contract_loan("published optional", 200000, "3.45", 240, fees=1200, insurance_percent="0.30",
                             optional=True)
    check(optional.get("taeg") == optional.get("taeg_hors_assurance"), "published optional: TAEG without it")

    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
