#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The example offers against an independent reference: each offer file read
with Python's tomllib, each loan's bank table drawn in decimal arithmetic
(interest rounded half up to the cent, the first period counted in real days
over 365, the deferral, the insurance of each borrower), the times of the
annex counted with datetime (whole months counted back from each date, then
days over the 365 or 366 of the year ending on the day they end), and every
rate found by bisection at 60 digits. morvanel-calcul offre --json must give
the same table to the cent and the same figures to their last decimal.

verifier must judge the figures an offer states as the reference does: the
file's own [annonce], and each figure stated around the reference's at 0 to
3 decimals, each borrower's TAEA too, « conforme » when the reference rounded half up at the stated
decimals is the stated figure, « écart inférieur à la décimale » when they
are less than one unit of the last decimal apart, « écart » otherwise.

verifier's debt-ratio rule must find the month that asks the most as the
reference's tables do, and judge a household whose 35 % less its charges is
that month exactly within the rule, a cent less beyond it.

Usage: offer_reference.py PROGRAM OFFER...
"""

import calendar
import datetime
import json
import re
import subprocess
import sys
import tomllib
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def number(value):
    """A TOML number, or a text the French way: « 180 000 € », « 3,45 % »."""
    if isinstance(value, (int, float)):
        return Decimal(str(value))
    text = re.sub(r"[\s\u00a0\u202f€%]|EUR|points?", "", value).replace(",", ".")
    return Decimal(text)


def months_of(value):
    if isinstance(value, int):
        return value
    amount, unit = value.split()
    return int(amount) * (12 if unit.startswith("an") else 1)


def cents(amount):
    return int(Decimal(amount).quantize(Decimal(1), rounding=ROUND_HALF_UP))


def add_months(date, months):
    index = date.year * 12 + date.month - 1 + months
    year, month = divmod(index, 12)
    return datetime.date(year, month + 1, min(date.day, calendar.monthrange(year, month + 1)[1]))


def annex_years(start, date):
    months = (date.year - start.year) * 12 + date.month - start.month
    while months > 0 and add_months(date, -months) < start:
        months -= 1
    end = add_months(date, -months)
    return Decimal(months) / 12 + Decimal((end - start).days) / (end - add_months(end, -12)).days


def rate_of(flows):
    """The X of Σ a (1 + X)^−t = 0, from 0 to 100 %, by bisection to 10^-20."""
    low, high = Decimal(0), Decimal(1)
    for _ in range(67):
        middle = (low + high) / 2
        log = (1 + middle).ln()
        if sum(a * (-t * log).exp() for t, a in flows) < 0:
            low = middle
        else:
            high = middle
    return low


PERIODS = {"mensuelle": 12, "trimestrielle": 4, "semestrielle": 2, "annuelle": 1}


def draw(loan, insurances, index, disbursement, first_date):
    """A loan's rows: (period, date, payment, interest, repaid, owed, [insurance each])."""
    q = PERIODS[loan.get("periodicite", "mensuelle")]
    step = 12 // q
    capital = cents(number(loan["capital"]) * 100)
    rate = number(loan["taux"]) / 100
    r = rate / q
    n = months_of(loan["duree"]) // step
    deferral = loan.get("differe", {})
    d = deferral.get("mois", 0) // step
    total = deferral.get("type", "partiel") == "total"
    first = first_date or (add_months(disbursement, step) if disbursement else None)
    broken = disbursement is not None and first != add_months(disbursement, step)
    days = (first - disbursement).days if broken else None

    def interest(k, owed):
        if k == 1 and broken:
            return cents(owed * rate * days / 365)
        return cents(owed * r)

    def insurance(before):
        out = []
        for insured in insurances:
            if "pret" in insured and insured["pret"] != index + 1:
                out.append(0)
            elif "montant" in insured:
                out.append(cents(number(insured["montant"]) * 100) * step)
            else:
                yearly = number(insured["taux"]) / 100 * number(insured.get("quotite", 100)) / 100
                base = capital if insured.get("base", "capital initial") == "capital initial" else before
                out.append(cents(base * yearly / q))
        return out

    rows, owed = [], capital
    for k in range(1, d + 1):
        paid_interest, before = interest(k, owed), owed
        if total:
            owed += paid_interest
        rows.append([k, 0 if total else paid_interest, paid_interest, 0, owed, insurance(before)])
    m = n - d
    payment = cents(owed / m) if r == 0 else cents(owed * r / (1 - (1 + r) ** -m))
    extra = interest(1, owed) - cents(owed * r) if broken and d == 0 else 0
    for j in range(1, m + 1):
        paid_interest, before = cents(owed * r), owed
        paid = payment if j < m else owed + paid_interest
        owed -= paid - paid_interest
        added = extra if j == 1 else 0
        rows.append([d + j, paid + added, paid_interest + added, paid - paid_interest, owed, insurance(before)])
    for row in rows:
        row.insert(1, add_months(first, (row[0] - 1) * step) if first else None)
    return rows, step, days


def reference(offer):
    dates = offer.get("dates", {})
    disbursement = dates.get("deblocage")
    first = dates.get("premiere_echeance")
    insurances = offer.get("assure", [])
    loans = [draw(loan, insurances, i, disbursement, first) for i, loan in enumerate(offer["pret"])]
    fees = [(cents(number(f["montant"]) * 100), f.get("date")) for f in offer.get("frais", [])]

    def flows(carried, equal_months=False, unit_months=12):
        out = [(Decimal(0), Decimal(cents(number(loan["capital"]) * 100))) for loan in offer["pret"]]
        for amount, date in fees:
            t = Decimal(0)
            if date:
                t = Decimal((date - disbursement).days) / 365 if equal_months else annex_years(disbursement, date)
            out.append((t * 12 / unit_months, -Decimal(amount)))
        for rows, step, days in loans:
            for period, date, payment, *_, insured in rows:
                paid = payment + sum(a for a, i in zip(insured, insurances) if carried(i))
                if date and not equal_months:
                    t = annex_years(disbursement, date)
                else:
                    t = ((period - 1) * step + (Decimal(days) * 12 / 365 if days else step)) / Decimal(12)
                out.append((t * 12 / unit_months, -Decimal(paid)))
        return out

    compulsory = lambda i: i.get("obligatoire", True)
    figures = {
        "taeg": rate_of(flows(compulsory)) * 100,
        "taeg_hors_assurance": rate_of(flows(lambda i: False)) * 100,
    }
    if disbursement:
        figures["taeg_mois_normalises"] = rate_of(flows(compulsory, equal_months=True)) * 100
    step = loans[0][1]
    period = rate_of(flows(compulsory, equal_months=True, unit_months=step))
    figures["taux_periode"] = period * 100
    figures["teg"] = period * 100 * 12 / step
    interest = sum(sum(row[2] for row in rows) - cents(number(loan["capital"]) * 100)
                   for (rows, _, _), loan in zip(loans, offer["pret"]))
    insured = sum(sum(a for a, i in zip(row[-1], insurances) if compulsory(i)) for rows, _, _ in loans for row in rows)
    figures["cout_credit"] = Decimal(interest + sum(a for a, _ in fees) + insured) / 100
    borrowers = {}
    for i in insurances:
        borrowers.setdefault(i.get("nom"), []).append(id(i))
    figures["taea"] = rate_of(flows(lambda i: True)) * 100 - figures["taeg_hors_assurance"]
    capital = sum(cents(number(loan["capital"]) * 100) for loan in offer["pret"])
    figures["montant_total_du"] = figures["cout_credit"] + Decimal(capital) / 100
    # Each loan's instalment: the one before its last.
    figures["echeances"] = [Decimal(rows[-2][2]) / 100 for rows, _, _ in loans]
    figures["assures"] = [rate_of(flows(lambda i, ids=ids: id(i) in ids)) * 100 - figures["taeg_hors_assurance"]
                          for ids in borrowers.values()]
    return loans, figures


def compare(path):
    """offre --json against the reference; gives the offer and the reference's figures."""
    with open(path, "rb") as file:
        offer = tomllib.load(file)
    done = subprocess.run([sys.argv[1], "offre", path, "--json"], capture_output=True)
    check(done.returncode == 0, f"{path}: exit status {done.returncode}: {done.stderr!r}")
    got = json.loads(done.stdout, parse_float=Decimal)
    loans, figures = reference(offer)
    for key in ("taeg", "taeg_mois_normalises", "taeg_hors_assurance", "teg"):
        if key in figures:
            want = figures[key].quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)
            check(got[key] == want, f"{path}: {key} {got[key]}, the reference {figures[key]}")
            legal = figures[key].quantize(Decimal("0.1"), rounding=ROUND_HALF_UP)
            check(got[key + "_affiche"] == legal, f"{path}: {key}_affiche {got[key + '_affiche']}, {legal}")
    want = figures["taux_periode"].quantize(Decimal("0.000001"), rounding=ROUND_HALF_UP)
    check(got["taux_periode"] == want, f"{path}: taux_periode {got['taux_periode']}, {figures['taux_periode']}")
    check(got["cout_credit"] == figures["cout_credit"], f"{path}: cout_credit {got['cout_credit']}")
    for borrower, taea in zip(got["assures"], figures["assures"]):
        want = taea.quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)
        check(borrower["taea"] == want, f"{path}: taea of {borrower['nom']} {borrower['taea']}, {taea}")
    lines = [line for line in got["tableau"] if line["pret"] is not None]
    expected = sorted(((row[1], index + 1, row) for index, (rows, _, _) in enumerate(loans) for row in rows),
                      key=lambda e: (e[0] or datetime.date.min, e[2][0], e[1]))
    check(len(lines) == len(expected), f"{path}: {len(lines)} lines, the reference {len(expected)}")
    for line, (date, loan, row) in zip(lines, expected):
        want = {"date": date.isoformat() if date else None, "pret": loan,
                "echeance": Decimal(row[2]) / 100, "interets": Decimal(row[3]) / 100,
                "capital_rembourse": Decimal(row[4]) / 100, "capital_restant": Decimal(row[5]) / 100,
                "assurance": Decimal(sum(row[6])) / 100}
        for key, value in want.items():
            if line[key] != value:
                failures.append(f"{path}: line {line}: {key} should be {value}")
                return offer, figures
    return offer, figures


# The stated figures of [annonce], their labels in verifier's lines and their
# keys in the reference.
STATED = {"taeg": ("TAEG", "taeg"), "teg": ("TEG", "teg"), "taux_periode": ("Taux de période", "taux_periode"),
          "taea": ("TAEA", "taea"), "cout_total": ("Coût du crédit", "cout_credit"),
          "montant_total_du": ("Montant total dû", "montant_total_du")}
VERDICTS = (" : conforme", " : écart inférieur à la décimale", " : écart de ")


def verdict(stated, recomputed):
    """The index in VERDICTS of the stated figure's verdict."""
    unit = Decimal(1).scaleb(stated.as_tuple().exponent)
    if recomputed.quantize(unit, rounding=ROUND_HALF_UP) == stated:
        return 0
    return 1 if abs(stated - recomputed) < unit else 2


def stated_value(value):
    """A stated figure with the decimals it is written with."""
    return number(value) if isinstance(value, str) else Decimal(str(value))


def verifier_lines(text):
    done = subprocess.run([sys.argv[1], "verifier", "-"], input=text.encode(), capture_output=True,
                          env={"LANG": "C.UTF-8"})
    lines = {}
    for line in done.stdout.decode().splitlines():
        label, _, rest = line.partition(" : ")
        lines[label.strip()] = rest
    return done.returncode, lines


def judged(lines, label):
    rest = lines.get(label, "")
    return next((index for index, word in enumerate(VERDICTS) if word in rest), None)


def stated_references(offer, figures):
    """(label, reference) of each figure [annonce] may state, the instalments last."""
    references = [(key, label, figures[reference]) for key, (label, reference) in STATED.items()]
    loans = offer["pret"]
    for index, payment in enumerate(figures["echeances"]):
        name = loans[index].get("nom")
        label = "Échéance" if len(loans) == 1 else f"Échéance du prêt {index + 1}" + (f" ({name})" if name else "")
        references.append(("mensualite", label, payment))
    return references


def stated_pairs(offer, figures):
    """(label, stated value, reference) of each figure of the file's [annonce]."""
    stated = offer["annonce"]
    pairs = []
    for key, label, reference in stated_references(offer, figures):
        value = stated.get(key)
        if isinstance(value, list) and key == "mensualite":
            value = value[len([p for p in pairs if p[0].startswith("Échéance")])]
        if value is not None and not isinstance(value, list):
            pairs.append((label, value, reference))
    if isinstance(stated.get("taea"), list):
        names = list(dict.fromkeys(i.get("nom", f"emprunteur {n}") for n, i in enumerate(offer["assure"], 1)))
        pairs += [(f"TAEA ({name})", value, reference)
                  for name, value, reference in zip(names, stated["taea"], figures["assures"])]
    return pairs


def check_announcement(path, text, offer, figures):
    """The file's own [annonce], judged figure by figure, and the exit status."""
    stated = offer.get("annonce")
    if stated is None:
        return
    status, lines = verifier_lines(text)
    all_conforming = True
    for label, value, reference in stated_pairs(offer, figures):
        want = verdict(stated_value(value), reference)
        all_conforming = all_conforming and want == 0
        check(judged(lines, label) == want, f"{path}: {label}: {lines.get(label)}, the reference {reference}")
    missing = (("taeg" not in stated and "teg" not in stated)
               or ("teg" in stated and ("taux_periode" not in stated or "periode" not in stated))
               or (offer.get("assure") and "taea" not in stated))
    check(status == (0 if all_conforming and not missing else 1), f"{path}: verifier's exit status {status}")


def check_stated_around(path, text, offer, figures):
    """Each figure stated alone, around the reference, at 0 to 3 decimals."""
    base = text.split("\n[annonce]")[0] + "\n[annonce]\n"
    for key, label, reference in stated_references(offer, figures):
        if key == "mensualite" and len(offer["pret"]) > 1:
            continue
        for decimals in (0, 1, 2, 3) if key in ("taeg", "teg", "taux_periode", "taea") else (0, 1, 2):
            unit = Decimal(1).scaleb(-decimals)
            middle = reference.quantize(unit, rounding=ROUND_HALF_UP)
            for steps in (-2, -1, 0, 1, 2):
                stated = middle + steps * unit
                if stated < 0:
                    continue
                written = f"{stated:f}".replace(".", ",")
                _, lines = verifier_lines(base + f'{key} = "{written}"\n')
                want = verdict(stated, reference)
                check(judged(lines, label) == want,
                      f"{path}: {key} = {written}: {lines.get(label)}, the reference {reference}")
    # Each borrower's TAEA, all stated in one array, the same steps away.
    names = list(dict.fromkeys(i.get("nom", f"emprunteur {n}") for n, i in enumerate(offer.get("assure", []), 1)))
    for decimals in (1, 2, 3):
        unit = Decimal(1).scaleb(-decimals)
        for steps in (-2, -1, 0, 1, 2):
            stated = [max(r.quantize(unit, rounding=ROUND_HALF_UP) + steps * unit, Decimal(0) * unit)
                      for r in figures["assures"]]
            written = ", ".join('"' + f"{value:f}".replace(".", ",") + ' %"' for value in stated)
            _, lines = verifier_lines(base + f"taea = [{written}]\n")
            for name, value, reference in zip(names, stated, figures["assures"]):
                check(judged(lines, f"TAEA ({name})") == verdict(value, reference),
                      f"{path}: taea of {name} = {value}: {lines.get(f'TAEA ({name})')}, the reference {reference}")


def largest_month(offer, loans):
    """The month that asks the most, in cents rounded up: each instalment and its
    compulsory insurance spread over the months of its period, counted in
    twelfths of a cent, by the months of the dates (or from the disbursement);
    a broken first period's first instalment counted as the loan's standard one."""
    insurances = offer.get("assure", [])
    months = {}
    for (rows, step, days), loan in zip(loans, offer["pret"]):
        deferral = loan.get("differe", {})
        for period, date, payment, *_, insured in rows:
            if period == 1 and days is not None:
                if deferral.get("mois", 0) == 0:
                    payment = rows[1][2]
                elif deferral.get("type", "partiel") == "total":
                    payment = 0
                else:
                    q = PERIODS[loan.get("periodicite", "mensuelle")]
                    payment = cents(cents(number(loan["capital"]) * 100) * number(loan["taux"]) / 100 / q)
            paid = payment + sum(a for a, i in zip(insured, insurances) if i.get("obligatoire", True))
            end = date.year * 12 + date.month - 1 if date else period * step
            for month in range(end - step + 1, end + 1):
                months[month] = months.get(month, 0) + paid * (12 // step)
    return -(-max(months.values()) // 12)


def check_debt_ratio(path, text, offer, loans):
    """verifier's debt-ratio rule on the offer for a household whose 35 % less its
    charges is exactly the reference's largest month, then a cent less."""
    most = largest_month(offer, loans)
    income = 10 * most
    allowed = 35 * income // 100
    for extra, judgement in ((0, "dans la règle, 0.00 sous le maximum"), (1, "au-delà de 35 %, de 0.01 par mois")):
        household = f"revenus = {Decimal(income) / 100}\ncharges = {Decimal(allowed - most + extra) / 100}\n"
        status, lines = verifier_lines(household + text)
        found = lines.get("Mois le plus chargé", "").replace("\u202f", "")
        check(found.startswith(f"{Decimal(most).scaleb(-2)} "), f"{path}: largest month {found}, the reference {most}")
        ratio = lines.get("Taux d'endettement", "").replace("\u202f", "")
        check(ratio.endswith(judgement), f"{path}: {ratio}, the reference {judgement}")
        check(extra == 0 or status == 1, f"{path}: beyond the rule, the exit status {status}")


for offer_path in sys.argv[2:]:
    offer_data, reference_figures = compare(offer_path)
    with open(offer_path, encoding="utf-8") as offer_file:
        offer_text = offer_file.read()
    check_announcement(offer_path, offer_text, offer_data, reference_figures)
    check_stated_around(offer_path, offer_text, offer_data, reference_figures)
    check_debt_ratio(offer_path, offer_text, offer_data, reference(offer_data)[0])
for failure in failures[:20]:
    print(failure)
sys.exit(1 if failures else 0)
