// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the table of usury thresholds, line by line, each field checked.
#include "cli/usury_table.h"

#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/quoted_text.h"

#include <filesystem>
#include <istream>
#include <system_error>

namespace morvanel {

namespace {

// The largest table read: far beyond a century of quarters.
constexpr std::size_t largestTableBytes = 1 << 20;
constexpr std::int32_t mostHundredths = 10'000;
constexpr std::size_t firstThresholdColumn = 2;
constexpr std::size_t sourceColumn = usuryColumns.size() - 1;

// Where a field is read, to name it in a message.
struct Place {
    std::string_view fileName;
    std::size_t line;
    std::string& error;
};

std::nullopt_t Fail(const Place& place, std::string_view column, std::string_view message)
{
    place.error = Quoted(place.fileName) + ", ligne " + std::to_string(place.line);
    if (!column.empty())
        place.error += ", colonne " + std::string(column);
    place.error += " : " + std::string(message);
    return std::nullopt;
}

// Digits and nothing else, as a number: nothing when empty or too long.
std::optional<int> Digits(std::string_view text)
{
    if (text.empty() || text.size() > 4)
        return {};
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return {};
        value = value * 10 + (c - '0');
    }
    return value;
}

// A day written 2026-01-01.
std::optional<CalendarDate> ReadDay(const Place& place, std::string_view column, std::string_view text)
{
    const auto year
        = text.size() == 10 && text[4] == '-' && text[7] == '-' ? Digits(text.substr(0, 4)) : std::nullopt;
    const auto month = year ? Digits(text.substr(5, 2)) : std::nullopt;
    const auto day = month ? Digits(text.substr(8, 2)) : std::nullopt;
    if (day) {
        const CalendarDate date{*year, *month, *day};
        if (IsValidDate(date))
            return date;
    }
    return Fail(place, column, Quoted(text) + " n'est pas une date comme 2026-01-01");
}

// A threshold in % as « 5,13 » or « 5.13 », in hundredths; nothing read for
// an empty field.
bool ReadThreshold(const Place& place, std::string_view column, std::string_view text,
    std::optional<std::int32_t>& hundredths)
{
    if (text.empty())
        return true;
    const std::size_t point = text.find_first_of(",.");
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto units = whole.size() <= 2 ? Digits(whole) : std::nullopt;
    const auto cents = decimals.empty() ? std::optional<int>(0)
        : decimals.size() <= 2          ? Digits(decimals)
                                        : std::nullopt;
    if (!units || !cents || (point != std::string_view::npos && decimals.empty())) {
        Fail(place, column, Quoted(text) + " n'est pas un seuil en %, comme 5,13, à deux décimales au plus");
        return false;
    }
    const std::int32_t value = *units * 100 + *cents * (decimals.size() == 1 ? 10 : 1);
    if (value <= 0 || value >= mostHundredths) {
        Fail(place, column, "un seuil est au-dessus de 0 % et au-dessous de 100 %");
        return false;
    }
    hundredths = value;
    return true;
}

std::optional<UsuryPeriod> ReadPeriod(const Place& place, const LineFields& fields)
{
    if (fields.size() != usuryColumns.size())
        return Fail(place, "",
            std::to_string(fields.size()) + " champs au lieu de " + std::to_string(usuryColumns.size())
                + ", séparés par « ; »");
    UsuryPeriod period;
    const auto first = ReadDay(place, usuryColumns[0], fields[0]);
    const auto last = first ? ReadDay(place, usuryColumns[1], fields[1]) : std::nullopt;
    if (!last)
        return {};
    if (*last < *first)
        return Fail(place, usuryColumns[1], "la fin de la période vient avant son début");
    period.first = *first;
    period.last = *last;
    for (std::size_t category = 0; category < usuryCategoryCount; ++category) {
        const std::size_t column = firstThresholdColumn + category;
        if (!ReadThreshold(place, usuryColumns[column], fields[column], period.thresholdHundredths[category]))
            return {};
    }
    period.source = std::string(fields[sourceColumn]);
    if (period.source.empty())
        return Fail(place, usuryColumns[sourceColumn], "la source des seuils de la période manque");
    return period;
}

bool IsHeader(const LineFields& fields)
{
    return std::ranges::equal(fields, usuryColumns);
}

std::string HeaderText()
{
    std::string header;
    for (const std::string_view column : usuryColumns)
        header += (header.empty() ? "" : ";") + std::string(column);
    return header;
}

} // namespace

UsuryTableReading ReadUsuryTable(std::string_view text, std::string_view fileName)
{
    UsuryTableReading reading;
    UsuryTable table;
    Place place{fileName, 0, reading.error};
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    bool header = false;
    LineFields fields;
    std::string unquoted;
    while (!text.empty()) {
        ++place.line;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (!SplitCsvLine(line, fields, unquoted, ';')) {
            Fail(place, "", "un guillemet n'est pas fermé");
            return reading;
        }
        if (!header) {
            if (!IsHeader(fields)) {
                Fail(place, "", "l'en-tête doit être " + HeaderText());
                return reading;
            }
            header = true;
            continue;
        }
        auto period = ReadPeriod(place, fields);
        if (!period)
            return reading;
        if (!table.empty() && period->first <= table.back().last) {
            Fail(place, usuryColumns[0], "les périodes doivent se suivre sans se chevaucher");
            return reading;
        }
        table.push_back(std::move(*period));
    }
    if (table.empty()) {
        place.line = std::max<std::size_t>(place.line, 1);
        Fail(place, "", header ? "la table n'a aucune période" : "la table n'a pas d'en-tête");
        return reading;
    }
    reading.table = std::move(table);
    return reading;
}

std::string DefaultUsuryTablePath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path prefix
        = error ? std::filesystem::path("..") : program.parent_path().parent_path();
    return (prefix / "share" / "morvanel" / "seuils_usure.csv").string();
}

UsuryTableReading LoadUsuryTable(const std::optional<std::string_view>& path)
{
    const std::string name = path ? std::string(*path) : DefaultUsuryTablePath();
    UsuryTableReading reading;
    InputFile file = OpenInputFile(name);
    if (!file.buffer) {
        reading.error = "la table des seuils de l'usure " + Quoted(name)
            + " ne peut pas être lue : " + FailureReason(file.error);
        return reading;
    }
    std::istream in(file.buffer.get());
    std::string text;
    char buffer[4096];
    while ((in.read(buffer, sizeof buffer) || in.gcount() > 0) && text.size() <= largestTableBytes)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (ReadFailed(in)) {
        reading.error = "la table des seuils de l'usure " + Quoted(name)
            + " ne peut pas être lue : " + FailureReason(StreamError(in));
        return reading;
    }
    if (text.size() > largestTableBytes) {
        reading.error = Quoted(name) + " : le fichier dépasse 1 Mo, ce n'est pas une table des seuils";
        return reading;
    }
    return ReadUsuryTable(text, name);
}

} // namespace morvanel
