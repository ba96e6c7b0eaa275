// SPDX-License-Identifier: GPL-3.0-or-later
// A peer of lot: the exact period rate of every loan of a file of
// bench/make_loans, as a user with DuckDB would compute it: one SQL query over
// the CSV on every core, eight Newton steps on the annuity equation from its
// lower bound, vectorised by DuckDB over all the loans, the rates written with
// six decimals in the file's order. Needs the npm package @duckdb/node-api
// (NODE_PATH naming the node_modules folder that holds it).
// Usage: node duckdb_rate.cjs FILE OUTPUT.
"use strict";
const os = require("os");
const { DuckDBInstance } = require("@duckdb/node-api");

// The SQL text of a quoted string.
const quoted = (text) => "'" + text.replaceAll("'", "''") + "'";

// One Newton step on f(r) = a(r) - C / P, a(r) = (1 - (1 + r)^-n) / r.
const step = (r) =>
    `(${r}) - ((1 - pow(1 + (${r}), -n)) / (${r}) - c / p)` +
    ` / ((n * pow(1 + (${r}), -n - 1) - (1 - pow(1 + (${r}), -n)) / (${r})) / (${r}))`;

async function main()
{
    const [file, output] = process.argv.slice(2);
    const instance = await DuckDBInstance.create(":memory:", { threads: String(os.cpus().length) });
    const connection = await instance.connect();
    // Each step a query of its own over the one before: a nested expression
    // would repeat the rate of the step before five times at every step.
    let steps = "";
    for (let i = 1; i <= 8; ++i)
        steps += `, r${i} AS (SELECT c, p, n, ${step("r")} AS r FROM r${i - 1})`;
    await connection.run(`
        COPY (
            WITH loans AS (
                SELECT replace(capital, ',', '.')::DOUBLE AS c, replace(mensualite, ',', '.')::DOUBLE AS p,
                    duree::DOUBLE * CASE WHEN unite LIKE 'a%' THEN 12 ELSE 1 END AS n
                FROM read_csv(${quoted(file)}, delim = ';', header = true, all_varchar = true)),
            r0 AS (SELECT c, p, n, (n * p - c) / (n * c) AS r FROM loans)${steps}
            SELECT replace(printf('%.6f', 100 * r), '.', ',') AS taux_periode FROM r8)
        TO ${quoted(output)} (HEADER true, QUOTE '')`);
}

main().catch((error) => {
    console.error(error.message);
    process.exit(1);
});
