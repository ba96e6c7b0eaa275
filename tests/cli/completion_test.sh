#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of morvanel-calcul (COMPLETION) run on command lines of
# the built program (PROGRAM) as bash runs it on a Tab: what it offers.
set -u
completion=$1 program=$2
source "$completion" || exit 1
folder=$(mktemp -d) && cd "$folder" || exit 1
trap 'rm -rf "$folder"' EXIT
touch offres.csv offres-2026.csv autre.txt banque.toml
failures=0

# expect "WORDS..." "OFFERS": completes the last word of WORDS, which may be
# empty, and fails unless the offers, sorted, are OFFERS.
expect()
{
    local line=$1 wanted=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS=("$program" "${COMP_WORDS[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _morvanel_calcul
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    if [[ "${offered% }" != "$wanted" ]]; then
        echo "morvanel-calcul $line<Tab>: offered « ${offered% } », not « $wanted »"
        failures=$((failures + 1))
    fi
}

expect " " "capacite capital duree lot mensualite offre tableau taux verifier"
expect "ta" "tableau taux"
expect "taux --m" "--mensualite"
expect "taux --f" "--fenetre --frais"
expect "mensualite --f" "--frais"
expect "lot --f" "--fenetre --fils"
expect "capacite --r" "--revenus"
expect "capacite --a" "--assurance --assurance-taux"
expect "--capital 1 taux --cs" "--csv"
expect "taux --unite a" "an année années ans"
expect "lot --encodage w" "windows-1252"
expect "lot offres" "offres-2026.csv offres.csv"
expect "verifier b" "banque.toml"
expect "verifier banque.toml --tab" "--tableau-banque"
expect "verifier banque.toml --tableau-banque o" "offres-2026.csv offres.csv"
expect "offre b" "banque.toml"
expect "taux -o au" "autre.txt"
expect "offre --seuils au" "autre.txt"
expect "taux --capital " ""
expect "--" "--assurance --assurance-base --assurance-facultative --assurance-taux --bom --capital --champs --charges --colonnes --csv --deblocage --differe --differe-type --duree --encodage --fenetre --fils --frais --help --json --mensualite --periodicite --premiere-echeance --quotite --revenus --seuils --silencieux --sortie --tableau --tableau-banque --taux --unite --version"
exit $((failures > 0))
