#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Banks' tables against their offers: each table drawn in decimal arithmetic
by one rule of interest (the offer's: the capital owed × the rate / 12,
rounded half up to the cent, a first period of D days × D / 365; a year of
360 days, as each month's interest × 365/360 or as each period's real days
over 360; the cents truncated; a first period counted as a whole month),
written as banks' sites and spreadsheets export them (« N° », « Capital
amorti », « CRD », decimal commas or points, « ; », « , » or tabs, a line
« sep= », a byte order mark, Windows-1252, CR LF, a line for the funds'
release and a line of totals), then morvanel-calcul verifier OFFER
--tableau-banque TABLE run on each: the lines that differ, the first of them
and its amounts, the interest of either table and their difference, the
diagnosis and the exit status must be the reference's.

The README's example of the section, a table on a year of 360 days, must be
what the program writes for it.

Usage: bank_tables.py PROGRAM WORKDIR README
"""

import calendar
import datetime
import os
import re
import subprocess
import sys
from decimal import ROUND_FLOOR, ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def cents(amount, rounding=ROUND_HALF_UP):
    return int(Decimal(amount).quantize(Decimal(1), rounding=rounding))


def add_months(date, months):
    index = date.year * 12 + date.month - 1 + months
    year, month = divmod(index, 12)
    return datetime.date(year, month + 1, min(date.day, calendar.monthrange(year, month + 1)[1]))


class Loan:
    def __init__(self, capital, rate, months, disbursement, first, insurance_rate=None, dated_offer=True):
        self.dated_offer = dated_offer
        self.capital = capital * 100  # cents
        self.rate = Decimal(rate) / 100
        self.months = months
        self.disbursement = disbursement
        self.first = first
        self.insurance_rate = insurance_rate
        self.days = (first - disbursement).days
        self.broken = first != add_months(disbursement, 1)
        r = self.rate / 12
        self.payment = cents(self.capital * r / (1 - (1 + r) ** -months))
        self.insurance = cents(self.capital * Decimal(insurance_rate) / 100 / 12) if insurance_rate else 0

    def toml(self):
        text = (f'[[pret]]\ncapital = {self.capital // 100}\ntaux = "{str(self.rate * 100).replace(".", ",")} %"\n'
                f"duree = {self.months}\n\n")
        if self.insurance_rate:
            text += (f'[[assure]]\nnom = "Camille"\ntaux = "{self.insurance_rate.replace(".", ",")} %"\n'
                     f'base = "capital initial"\n\n')
        if not self.dated_offer:
            return text
        return text + f"[dates]\ndeblocage = {self.disbursement}\npremiere_echeance = {self.first}\n"


def interest(loan, rule, k, owed, days):
    """The interest of instalment k on what is owed before it, by the rule."""
    t, r = loan.rate, loan.rate / 12
    rounding = ROUND_FLOOR if rule == "tronque" else ROUND_HALF_UP
    first = k == 1 and loan.broken and rule != "mois_entier"
    if rule == "jours360":
        return cents(owed * t * days / 360)
    if rule == "ratio":
        return cents(owed * t * days / 360 if first else owed * r * 365 / 360)
    return cents(owed * t * days / 365 if first else owed * r, rounding)


def standard(loan, rule, owed):
    """The interest of a whole period, which the first instalment's capital repaid is counted from."""
    return cents(owed * loan.rate / 12 * (Decimal(365) / 360 if rule == "ratio" else 1),
                 ROUND_FLOOR if rule == "tronque" else ROUND_HALF_UP)


def draw(loan, rule):
    """Rows (k, date, payment, interest, repaid, owed, insurance) by the rule."""
    rows, owed, before = [], loan.capital, loan.disbursement
    for k in range(1, loan.months + 1):
        date = add_months(loan.first, k - 1)
        paid_interest = interest(loan, rule, k, owed, (date - before).days)
        if k == loan.months:
            repaid = owed
        elif k == 1 and rule != "jours360":
            repaid = loan.payment - standard(loan, rule, owed)
        else:
            repaid = loan.payment - paid_interest
        owed -= repaid
        rows.append((k, date, repaid + paid_interest, paid_interest, repaid, owed, loan.insurance))
        before = date
    return rows


def euros(amount, comma=True, grouped=False):
    text = f"{Decimal(amount) / 100:.2f}"
    if grouped:
        whole, decimals = text.split(".")
        text = f"{int(whole):,}".replace(",", " ") + "." + decimals
    return text.replace(".", ",") if comma else text


# Each export: its header, how a row is written, its separator, the bytes.
def export_bom(loan, rows):
    lines = ["N°;Date d'échéance;Échéance;Intérêts;Capital amorti;Capital restant dû;Assurance",
             f"0;{loan.disbursement:%d/%m/%Y};;;;{euros(loan.capital, grouped=True)};"]
    for k, date, paid, i, a, owed, ins in rows:
        lines.append(f"{k};{date:%d/%m/%Y};{euros(paid + ins, grouped=True)};{euros(i)};{euros(a)};"
                     f"{euros(owed, grouped=True)};{euros(ins)}")
    lines.append("Total;;;" + euros(sum(r[3] for r in rows)) + ";;;")
    return ("\ufeff" + "\n".join(lines) + "\n").encode("utf-8")


def export_windows(loan, rows):
    lines = ["Date;Mensualité;Intérêts;Capital remboursé;CRD"]
    for k, date, paid, i, a, owed, ins in rows:
        lines.append(f"{date:%d/%m/%Y};{euros(paid)};{euros(i)};{euros(a)};{euros(owed)}")
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def export_comma(loan, rows):
    lines = ["sep=,", "No,Date,Montant,Interets,Capital,Solde"]
    for k, date, paid, i, a, owed, ins in rows:
        lines.append(f"{k},{date.isoformat()},{euros(paid, False)},{euros(i, False)},{euros(a, False)},"
                     f'"{euros(owed, False)} €"')
    return ("\n".join(lines) + "\n").encode("utf-8")


def export_tabs(loan, rows):
    """The instalment with its insurance, which has no column of its own."""
    lines = ["Numéro\tDate\tÉchéance (€)\tIntérêts (€)\tAmortissement\tCapital restant dû (€)"]
    for k, date, paid, i, a, owed, ins in rows:
        lines.append(f"{k}\t{date.isoformat()}\t{euros(paid + ins)}\t{euros(i)}\t{euros(a)}\t{euros(owed)}")
    return ("\n".join(lines) + "\n").encode("utf-8")


def read_output(text):
    """The section's "label : value" lines, by label; the first line's amounts under their label too."""
    section = text[text.find("Tableau de la banque"):]
    values = {}
    for line in section.splitlines()[1:]:
        if " : " in line:
            label, value = line.split(" : ", 1)
            values.setdefault(label.strip(), value)
    return section, values


def amount(text):
    return cents(Decimal(text.replace("\u202f", "").replace(",", ".").replace("+", "")) * 100)


def amounts(text):
    """« banque 1 159,92, offre 1 160,00, écart -0,08 » in cents."""
    found = re.findall(r"-?[\d\u202f]+,\d\d", text)
    return [amount(a) for a in found]


def at_rate(loan, rate):
    """The same loan at another contract rate: the bank's own instalment and interest."""
    return Loan(loan.capital // 100, rate, loan.months, loan.disbursement, loan.first, loan.insurance_rate)


def without_locale():
    return {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}


def check_readme(program, workdir, readme, loan):
    """The README's example: banque.csv, the table of a year of 360 days, against offre.toml."""
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    start = text.find("```text\nTableau de la banque (« banque.csv »)\n")
    check(start >= 0, "README: no example of the bank's table")
    example = text[start + len("```text\n"):text.find("```\n", start + 1)]
    with open(os.path.join(workdir, "offre.toml"), "w", encoding="utf-8") as file:
        file.write(loan.toml())
    with open(os.path.join(workdir, "banque.csv"), "wb") as file:
        file.write(export_windows(loan, draw(loan, "ratio")))
    done = subprocess.run([program, "verifier", "offre.toml", "--tableau-banque", "banque.csv"],
                          capture_output=True, text=True, env=without_locale(), cwd=workdir)
    section = done.stdout[done.stdout.find("Tableau de la banque"):]
    check(section == example, f"README: the example is not what the program writes:\n{section}")


def run(program, workdir, name, loan, rule, export, diagnosis, bank_loan=None):
    offer_path = os.path.join(workdir, name + ".toml")
    table_path = os.path.join(workdir, name + ".csv")
    with open(offer_path, "w", encoding="utf-8") as file:
        file.write(loan.toml())
    bank = draw(bank_loan or loan, rule)
    with open(table_path, "wb") as file:
        file.write(export(loan, bank))
    offer = draw(loan, "offre")
    done = subprocess.run([program, "verifier", offer_path, "--tableau-banque", table_path],
                          capture_output=True, text=True, env=without_locale())
    section, got = read_output(done.stdout)
    differing = [(b, o) for b, o in zip(bank, offer) if b[2:] != o[2:]]
    check(got.get("Lignes de la banque") == str(len(bank)), f"{name}: {section}")
    check(got.get("Lignes qui diffèrent") == str(len(differing)),
          f"{name}: {got.get('Lignes qui diffèrent')} lines differ, the reference {len(differing)}")
    bank_interest, offer_interest = sum(r[3] for r in bank), sum(r[3] for r in offer)
    check(amount(got.get("Intérêts de la banque", "0,00")) == bank_interest, f"{name}: bank interest {section}")
    check(amount(got.get("Intérêts de l'offre", "0,00")) == offer_interest, f"{name}: offer interest {section}")
    check(amount(got.get("Écart des intérêts", "0,00")) == bank_interest - offer_interest,
          f"{name}: difference {got.get('Écart des intérêts')}, the reference {bank_interest - offer_interest}")
    if differing:
        b, o = differing[0]
        first = got.get("Première ligne qui diffère", "")
        check(first.startswith(f"échéance {b[0]} du {b[1]:%d/%m/%Y}"), f"{name}: first line {first!r}, {b[0]}")
        if b[3] != o[3]:
            check(amounts(got.get("Intérêts", "")) == [b[3], o[3], b[3] - o[3]],
                  f"{name}: first interest {got.get('Intérêts')!r}, the reference {b[3]} {o[3]}")
        check(done.returncode == 1, f"{name}: exit status {done.returncode}, {done.stderr!r}")
    check(diagnosis in section, f"{name}: {diagnosis!r} not in {section}")


def main():
    program, workdir, readme = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(workdir, exist_ok=True)
    home = Loan(200000, "3.5", 240, datetime.date(2025, 1, 15), datetime.date(2025, 2, 15), "0.36")
    consumer = Loan(10000, "6.9", 48, datetime.date(2025, 1, 15), datetime.date(2025, 3, 1))
    # The offer without dates: the bank's give every period's days but the first's.
    undated = Loan(150000, "4.1", 300, datetime.date(2025, 1, 15), datetime.date(2025, 2, 15), dated_offer=False)
    cases = [
        ("identique", home, "offre", export_bom, "conforme : le tableau de la banque est celui de l'offre"),
        ("identique_assurance_comprise", home, "offre", export_tabs, "conforme : le tableau de la banque est celui"),
        ("annee_360", home, "ratio", export_windows, "une année de 360 jours (les intérêts de chaque période × 365/360)"),
        ("jours_360", home, "jours360", export_tabs, "une année de 360 jours (les jours de chaque période sur 360)"),
        ("tronque", home, "tronque", export_comma, "intérêts tronqués au centime au lieu d'être arrondis"),
        ("jours_360_offre_sans_dates", undated, "jours360", export_tabs,
         "(les jours de chaque période sur 360) : cette règle donne au centime les intérêts de 299 lignes sur 300"),
        ("premiere_periode", consumer, "mois_entier", export_bom,
         "première période, de 45 jours, comptée comme une période entière"),
        ("premiere_periode_identique", consumer, "offre", export_windows, "conforme"),
        ("premiere_periode_360", consumer, "ratio", export_tabs, "× 365/360"),
        ("autre_taux", home, "offre", export_bom,
         "intérêts comptés au taux de 3,60 % l'an, et non à celui de l'offre, 3,50 % : ce taux donne au centime "
         "les intérêts de 240 lignes sur 240, celui de l'offre de 0", at_rate(home, "3.6")),
        ("autre_taux_trois_decimales", consumer, "offre", export_windows,
         "intérêts comptés au taux de 6,925 % l'an, et non à celui de l'offre, 6,900 %", at_rate(consumer, "6.925")),
    ]
    for case in cases:
        run(program, workdir, *case)
    check_readme(program, workdir, readme, home)
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
