// SPDX-License-Identifier: GPL-3.0-or-later
// The figures an offer states, checked one by one against those recomputed
// from its terms (calc/offer_figures), as calc/stated_figure judges them.
//
// The rules that name what an offer must state (Code de la consommation):
// the TAEG (R314-3), or for a business loan the TEG, which comes with its
// period rate and its period (R314-2); the TAEA when an insurance is
// proposed, compulsory or not (R314-11, R314-12).
#include "cli/stated_figures.h"

#include "calc/number_writing.h"
#include "cli/loan_report.h"
#include "cli/offer_figure_table.h"
#include "cli/offer_words.h"
#include "cli/offer_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvanel {

namespace {

// A stated figure and the offer's figure it is checked against, by its key
// in the offer's table of figures (cli/offer_figure_table).
struct StatedRow {
    std::optional<StatedFigure> OfferAnnouncement::*stated;
    std::string_view key;
};
constexpr std::array<StatedRow, 6> statedRows{{
    {&OfferAnnouncement::taegPercent, "taeg"},
    {&OfferAnnouncement::tegPercent, "teg"},
    {&OfferAnnouncement::periodRatePercent, "taux_periode"},
    {&OfferAnnouncement::taeaPoints, "taea"},
    {&OfferAnnouncement::costOfCreditEuros, "cout_credit"},
    {&OfferAnnouncement::owedEuros, "montant_total_du"},
}};

const OfferFigure& FigureOf(std::span<const OfferFigure> table, std::string_view key)
{
    return *std::ranges::find(table, key, &OfferFigure::key);
}

std::string_view PeriodName(Periodicity period)
{
    return WordOf(period, periodWords);
}

// The unit written after a number, « % par mois » or « points ».
std::string UnitText(OfferUnit unit, Periodicity period, double number)
{
    switch (unit) {
    case OfferUnit::YearPercent:
        return " %";
    case OfferUnit::PeriodPercent:
        return " % par " + std::string(PeriodName(period));
    case OfferUnit::Points:
        return std::abs(number) < 2 ? " point" : " points";
    default:
        return {};
    }
}

// A difference, with its sign: « +0,1217 point ».
std::string Difference(std::string number)
{
    return number.starts_with('-') || number.find_first_not_of("0,.") == std::string::npos ? number
                                                                                           : "+" + number;
}

// « annoncé 3,4 %, recalculé 3,2783 %, soit 3,3 % : écart de +0,1217 point »,
// without « soit » when the recomputed figure is written at the stated decimals.
std::string Judgement(FigureVerdict verdict, const std::string& stated, const std::string& recomputed,
    const std::string& rounded, const std::string& difference)
{
    std::string text = "annoncé " + stated + ", recalculé " + recomputed;
    if (verdict == FigureVerdict::Conforming)
        return text + " : conforme";
    if (rounded != recomputed)
        text += ", soit " + rounded;
    if (verdict == FigureVerdict::BelowLastDecimal)
        return text + " : écart inférieur à la décimale (" + difference + ")";
    return text + " : écart de " + difference;
}

// « 1 chiffre », « 2 chiffres »: French plurals from 2.
std::string Count(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count < 2 ? one : many);
}

// A rate stated against the one recomputed, shown with a decimal more than
// the stated one at least.
FigureVerdict JudgeRate(const OfferFigure& figure, StatedFigure stated, double recomputed, Periodicity period,
    std::string_view separator, std::string& line)
{
    const int decimals = std::max(figure.decimals, stated.decimals + 1);
    const StatedFigure rounded = RoundedHalfUp(recomputed, stated.decimals);
    const double difference = StatedValue(stated) - recomputed;
    std::string recomputedText;
    AppendFixed(recomputedText, recomputed, decimals, separator);
    std::string differenceText;
    AppendFixed(differenceText, difference, decimals, separator);
    const FigureVerdict verdict = CompareStated(stated, recomputed);
    line = Judgement(verdict,
        StatedText(stated, separator) + UnitText(figure.unit, period, StatedValue(stated)),
        recomputedText + UnitText(figure.unit, period, recomputed),
        StatedText(rounded, separator) + UnitText(figure.unit, period, StatedValue(rounded)),
        Difference(differenceText) + UnitText(OfferUnit::Points, period, difference));
    return verdict;
}

// An amount stated against the one recomputed, in cents.
FigureVerdict JudgeAmount(
    StatedFigure stated, std::int64_t recomputedCents, std::string_view separator, std::string& line)
{
    const StatedFigure rounded = RoundedCentsHalfUp(recomputedCents, stated.decimals);
    const FigureVerdict verdict = CompareStatedCents(stated, recomputedCents);
    line = Judgement(verdict, StatedText(stated, separator, true), MessageCents(recomputedCents, separator),
        StatedText(rounded, separator, true),
        Difference(MessageCents(stated.units * CentsPerUnit(stated.decimals) - recomputedCents, separator)));
    return verdict;
}

// A TAEG that is not the one by the dates may be the one in equal months,
// which the annex allows too (a year of 12 equal months): said after it.
std::string EqualMonthsNote(StatedFigure stated, const OfferFigures& figures, std::string_view separator)
{
    if (!figures.taegEqualMonthsPercent
        || CompareStated(stated, *figures.taegEqualMonthsPercent) != FigureVerdict::Conforming)
        return {};
    std::string text = " ; conforme au TAEG en mois normalisés, ";
    AppendFixed(text, *figures.taegEqualMonthsPercent, std::max(4, stated.decimals + 1), separator);
    return text + " %";
}

// What the rules require the offer to state that it does not.
std::vector<std::string> Missing(const LoanOffer& offer, const OfferAnnouncement& stated)
{
    std::vector<std::string> missing;
    if (!stated.taegPercent && !stated.tegPercent)
        missing.push_back("le TAEG (ou le TEG d'un crédit professionnel)");
    if (stated.tegPercent && !stated.periodRatePercent)
        missing.push_back("le taux de période du TEG (R314-2)");
    if (stated.tegPercent && !stated.period)
        missing.push_back("la période du TEG (R314-2)");
    if (!offer.insurances.empty() && !stated.taeaPoints && stated.borrowerTaeaPoints.empty())
        missing.push_back("le TAEA, l'offre proposant une assurance (R314-11)");
    return missing;
}

// The lines of the figures judged, and how many had each verdict.
struct Judged {
    LabelledLines lines;
    std::size_t count = 0;
    std::size_t below = 0;
    std::size_t differing = 0;

    void Add(std::string label, FigureVerdict verdict, std::string line)
    {
        ++count;
        below += verdict == FigureVerdict::BelowLastDecimal ? 1 : 0;
        differing += verdict == FigureVerdict::Differs ? 1 : 0;
        lines.push_back({std::move(label), std::move(line)});
    }
};

// Each borrower's TAEA stated, against theirs (cli/offer_figure_table).
void JudgeBorrowersTaea(const CheckInput& input, Judged& judged)
{
    const std::vector<StatedFigure>& stated = input.offer.announcement->borrowerTaeaPoints;
    const OfferFigure& figure = FigureOf(BorrowerFigureTable(), "taea");
    const Periodicity period = input.offer.loans.front().periodicity;
    for (std::size_t index = 0; index < stated.size(); ++index) {
        std::string line;
        const double recomputed = figure.read({input.offer, input.figures, index}).number;
        const FigureVerdict verdict
            = JudgeRate(figure, stated[index], recomputed, period, input.options.decimalSeparator, line);
        judged.Add(std::string(figure.label) + " (" + input.figures.borrowers[index].borrower + ")", verdict,
            std::move(line));
    }
}

// Each figure stated, in the order of statedRows, the period after its rate,
// then each loan's instalment.
void JudgeFigures(const CheckInput& input, Judged& judged)
{
    const OfferAnnouncement& stated = *input.offer.announcement;
    const std::string_view separator = input.options.decimalSeparator;
    const Periodicity period = input.offer.loans.front().periodicity;
    const OfferSource source{input.offer, input.figures, 0};
    for (const StatedRow& row : statedRows) {
        const OfferFigure& figure = FigureOf(OfferFigureTable(), row.key);
        if (stated.*row.stated) {
            const OfferValue value = figure.read(source);
            std::string line;
            const FigureVerdict verdict = value.form == OfferValue::Form::Cents
                ? JudgeAmount(*(stated.*row.stated), value.cents, separator, line)
                : JudgeRate(figure, *(stated.*row.stated), value.number, period, separator, line);
            if (row.stated == &OfferAnnouncement::taegPercent && verdict != FigureVerdict::Conforming)
                line += EqualMonthsNote(*stated.taegPercent, input.figures, separator);
            judged.Add(std::string(figure.label), verdict, std::move(line));
        }
        if (row.stated == &OfferAnnouncement::taeaPoints)
            JudgeBorrowersTaea(input, judged);
        if (row.stated == &OfferAnnouncement::periodRatePercent && stated.period) {
            const bool same = *stated.period == period;
            judged.Add("Période", same ? FigureVerdict::Conforming : FigureVerdict::Differs,
                "annoncée « " + std::string(PeriodName(*stated.period)) + " », l'offre compte par "
                    + std::string(PeriodName(period)) + (same ? " : conforme" : " : écart"));
        }
    }
    for (std::size_t index = 0; index < stated.paymentEuros.size(); ++index) {
        std::string line;
        const FigureVerdict verdict = JudgeAmount(
            stated.paymentEuros[index], input.figures.schedule.loans[index].payment, separator, line);
        std::string title = LoanTitle(input.offer, index);
        title[0] = 'p'; // « Prêt 2 » within the label
        judged.Add(
            input.offer.loans.size() == 1 ? "Échéance" : "Échéance du " + title, verdict, std::move(line));
    }
}

} // namespace

std::string StatedFiguresText(const CheckInput& input, CheckVerdict& verdict)
{
    const std::string title = "Chiffres annoncés\n";
    if (!input.offer.announcement) {
        verdict = CheckVerdict::NotJudged;
        return title + "L'offre n'a pas de table [annonce] : aucun chiffre annoncé à vérifier.\n";
    }
    Judged judged;
    JudgeFigures(input, judged);
    const std::vector<std::string> missing = Missing(input.offer, *input.offer.announcement);
    for (const std::string& figure : missing)
        judged.lines.push_back({"Manque", figure});
    const std::size_t notConforming = judged.below + judged.differing;
    verdict = notConforming == 0 && missing.empty() ? CheckVerdict::Passes : CheckVerdict::Fails;
    std::string summary;
    if (verdict == CheckVerdict::Passes)
        summary
            = "conforme : " + Count(judged.count, "chiffre annoncé", "chiffres annoncés") + ", sans écart";
    else {
        std::vector<std::string> faults;
        if (judged.differing > 0)
            faults.push_back(Count(judged.differing, "écart", "écarts"));
        if (judged.below > 0)
            faults.push_back(
                Count(judged.below, "écart inférieur à la décimale", "écarts inférieurs à la décimale"));
        if (!missing.empty())
            faults.push_back(Count(missing.size(), "mention manquante", "mentions manquantes"));
        summary = "non conforme : " + faults.front();
        for (std::size_t index = 1; index < faults.size(); ++index)
            summary += (index + 1 == faults.size() ? " et " : ", ") + faults[index];
        summary += " (" + Count(judged.count, "chiffre annoncé", "chiffres annoncés") + ")";
    }
    judged.lines.push_back({"Bilan", std::move(summary)});
    return title + AlignedLines(judged.lines);
}

CheckVerdict CheckStatedFigures(const CheckInput& input, std::ostream& out, std::ostream&)
{
    CheckVerdict verdict = CheckVerdict::NotJudged;
    out << StatedFiguresText(input, verdict);
    return verdict;
}

} // namespace morvanel
