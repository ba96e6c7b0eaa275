#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""morvanel-calcul's --json output read by Python's own json module, line by
line: one object for taux, mensualite, capital, duree and tableau, one object
a line for lot (JSON Lines), whose file's own columns come back as the very
strings of the file, however hostile: quotes, backslashes, separators,
control characters, NUL, line separators, emoji and Windows-1252; and the
figures of lot's JSON are those of its CSV.

Usage: json_output.py PROGRAM
"""

import csv
import io
import json
import subprocess
import sys
from decimal import Decimal

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(arguments, given=b""):
    """The program's exit status and the objects of its output, one a line."""
    done = subprocess.run([sys.argv[1]] + arguments, input=given, capture_output=True,
                          env={"LANG": "fr_FR.UTF-8"})
    objects = []
    for number, line in enumerate(done.stdout.decode("utf-8").split("\n")[:-1], 1):
        try:
            objects.append(json.loads(line, parse_float=Decimal))
        except json.JSONDecodeError as error:
            failures.append(f"{arguments[0]}, line {number}: {error}: {line!r}")
    check(done.stdout.endswith(b"\n"), f"{arguments}: the output ends with a line break")
    return done.returncode, objects


def one_object(arguments, keys):
    status, objects = run(arguments)
    check(status == 0 and len(objects) == 1, f"{arguments}: one object, status {status}")
    if objects:
        check(list(objects[0]) == keys, f"{arguments}: keys {list(objects[0])}")
        return objects[0]
    return {}


RATES = ["taux_periode", "taux_nominal", "taux_actuariel", "cout_interets", "interets_pourcent"]
COSTS = ["frais", "assurance", "cout_credit", "total_du"]
LEGAL = ["teg", "taeg"]
INSURANCE = ["taeg_hors_assurance", "taea"]
WINDOW = ["teg_fenetre", "iterations", "mensualite_verifiee", "total_frais", "frais_pourcent"]


def commands():
    rate = one_object(["taux", "--capital", "50 000", "--mensualite", "480", "--duree", "120",
                       "--frais", "500", "--assurance", "10", "--fenetre", "--json"],
                      ["capital", "mensualite", "mois"] + RATES + COSTS + LEGAL + INSURANCE + WINDOW)
    check(rate.get("taux_nominal") == Decimal("2.8783"), f"taux: {rate}")
    check(rate.get("iterations") == 92, f"taux: the window's passes {rate.get('iterations')}")
    payment = one_object(["mensualite", "--capital", "200000", "--taux", "3,5", "--duree", "20", "--unite",
                          "an", "--json"],
                         ["capital", "mensualite", "derniere_mensualite", "mois"] + RATES + LEGAL)
    check(payment.get("mensualite") == Decimal("1159.92"), f"mensualite: {payment}")
    check(payment.get("teg") == payment.get("taux_nominal"), "mensualite: teg without costs")
    check(payment.get("taeg") == payment.get("taux_actuariel"), "mensualite: taeg without costs")
    capital = one_object(["capital", "--mensualite", "1000", "--taux", "3,5", "--duree", "300", "--json"],
                         ["capital", "mensualite", "derniere_mensualite", "mois"] + RATES + LEGAL)
    check(capital.get("capital") == Decimal("199750.80"), f"capital: {capital}")
    duration = one_object(["duree", "--capital", "150000", "--mensualite", "900", "--taux", "3,2", "--json"],
                          ["capital", "mensualite", "derniere_mensualite", "mois"] + RATES + LEGAL)
    check(duration.get("mois") == 221, f"duree: {duration}")

    status, objects = run(["taux", "--capital", "50000", "--mensualite", "400", "--duree", "120", "--json"])
    check(status == 1 and len(objects) == 1 and list(objects[0]) == ["erreur"]
          and "416,67" in objects[0]["erreur"], f"taux without figures: {objects}")


def table():
    status, objects = run(["tableau", "--capital", "10000", "--taux", "5", "--duree", "12", "--frais", "150",
                           "--assurance", "5", "--json"])
    check(status == 0 and len(objects) == 1, f"tableau: status {status}, {len(objects)} objects")
    if not objects:
        return
    lines, total = objects[0]["lignes"], objects[0]["total"]
    check(lines[0] == {"mois": 0, "capital_restant": Decimal("10000.00"), "frais": Decimal("150.00")},
          f"tableau: the signature {lines[0]}")
    check([line["mois"] for line in lines] == list(range(13)), "tableau: months 0 to 12")
    check(lines[-1]["capital_restant"] == 0 and lines[-1]["mensualite"] == Decimal("856.12"),
          f"tableau: the last line {lines[-1]}")
    for key in ["mensualite", "interets", "capital_rembourse", "assurance"]:
        check(sum(line.get(key, 0) for line in lines) == total[key], f"tableau: the total of {key}")
    check(total["interets"] == Decimal("272.89") and total["frais"] == Decimal("150.00"), f"tableau: {total}")
    status, objects = run(["tableau", "--capital", "50000", "--mensualite", "480", "--duree", "120,5", "--json"])
    check(status == 1 and len(objects) == 1 and list(objects[0]) == ["erreur"]
          and "120,5 mois" in objects[0]["erreur"], f"tableau without figures: {objects}")


# The file's own columns, as they stand in the file, and the strings they are.
HOSTILE = [
    (b'Du"pont', 'Du"pont'),
    (b'"Dupont; ""Jean"""', 'Dupont; "Jean"'),
    (b"C:\\dossier\\", "C:\\dossier\\"),
    (b"\x01\x1b[31mrouge\x7f", "\x01\x1b[31mrouge\x7f"),
    (b"avant\tapr\xc3\xa8s", "avant\taprès"),
    (b"nul\x00octet", "nul\x00octet"),
    ("fin\u2028de\u2029ligne".encode(), "fin\u2028de\u2029ligne"),
    ("Émile — ✓ 😀 \u202eabc".encode(), "Émile — ✓ 😀 \u202eabc"),
    (b'\\u0022 \\" </script>', '\\u0022 \\" </script>'),
]


def batch():
    rows = [name + b";ref " + str(i).encode() + b";50000;480;120;500;10" for i, (name, _) in enumerate(HOSTILE)]
    rows += [
        b"\xab\xabAnn\xe9e\xbb\xbb;latin;50000;480;120;;",  # not UTF-8: this line and those after, Windows-1252
        b";;;;;;",
        b"mauvais;x;abc;480;120;;",
        b'"ouvert;x;50000;480;120;;',
        b"court;x;50000;400;120;;",
    ]
    given = b"nom;note;capital;mensualite;duree;frais;assurance\n" + b"\n".join(rows) + b"\n"
    for window in ([], ["--fenetre"]):
        status, objects = run(["lot", "--json"] + window, given)
        check(status == 1, f"lot: status {status}")
        check([o.get("ligne") for o in objects] == list(range(2, len(rows) + 2)), "lot: one object a line")
        if len(objects) != len(rows):
            continue
        for i, (_, name) in enumerate(HOSTILE):
            check(objects[i].get("colonnes") == {"nom": name, "note": f"ref {i}"},
                  f"lot: the columns of line {i + 2}: {objects[i].get('colonnes')!r}")
            keys = ["ligne", "colonnes", "capital", "mensualite", "mois"] + RATES + COSTS + LEGAL + INSURANCE
            check(list(objects[i]) == keys + (WINDOW if window else []), f"lot: keys of line {i + 2}")
            check(objects[i]["taeg"] == Decimal("3.5796"), f"lot: the TAEG of line {i + 2}")
        latin = objects[len(HOSTILE)]
        check(latin.get("colonnes") == {"nom": "««Année»»", "note": "latin"}, f"lot: Windows-1252 {latin!r}")
        blank, wrong, unclosed, short = objects[len(HOSTILE) + 1:]
        check(blank == {"ligne": len(HOSTILE) + 3}, f"lot: a line without a loan {blank}")
        for refused in (wrong, unclosed, short):
            check(list(refused) == ["ligne", "erreur"] and refused["erreur"], f"lot: a refused line {refused}")
        check("« abc »" in wrong["erreur"], f"lot: the reason quotes the value {wrong}")
        if not window:
            same_as_csv(given, objects)


def same_as_csv(given, objects):
    """The CSV of the same file has the same figures, with the decimal comma."""
    done = subprocess.run([sys.argv[1], "lot"], input=given, capture_output=True)
    rows = list(csv.DictReader(io.StringIO(done.stdout.decode("utf-8"), newline=""), delimiter=";"))
    check(len(rows) == len(objects), f"lot: {len(rows)} CSV rows for {len(objects)} objects")
    for row, line in zip(rows, objects):
        if "erreur" in line or len(line) == 1:
            continue
        check({key: row[key] for key in line["colonnes"]} == line["colonnes"], f"lot: the CSV's own {row}")
        for key, value in line.items():
            if key not in ("ligne", "colonnes"):
                written = row[key].replace(",", ".")
                check((Decimal(written) if written else None) == value, f"lot: {key} {row[key]} against {value}")


commands()
table()
batch()
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
