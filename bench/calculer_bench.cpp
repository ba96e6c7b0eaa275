// SPDX-License-Identifier: GPL-3.0-or-later
// A click of "Calculer" with a capital of many digits: from the mouse press to
// the handler's return and the repaint that follows, beside its parts: the
// handler alone, the entry's repaint, the text's conversion to UTF-8 and its
// reading as a number. The window runs offscreen unless told otherwise.
#include "calc/number_reading.h"
#include "tests/ui/message_catcher.h"
#include "ui/form1.h"
#include "ui/twips_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace morvanel {
namespace {

// So many digits that read as 50000: zeros, then the figure.
QString ZerosThen50000(std::int64_t digits)
{
    return QString(static_cast<qsizetype>(digits - 5), QLatin1Char('0')) + QStringLiteral("50000");
}

// So many nines, far beyond a double: the window says the capital is too large.
QString Nines(std::int64_t digits)
{
    return QString(static_cast<qsizetype>(digits), QLatin1Char('9'));
}

// The main window with the capital typed in, the focus still in its entry.
struct Window {
    explicit Window(const QString& capital)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window does not show");
        entry->setText(capital);
        entry->setFocus();
        QApplication::processEvents();
    }
    Form1 form;
    QLineEdit* entry = form.findChild<QLineEdit*>("Text1");
    QWidget* calculer = form.findChild<QWidget*>("Command1");
};

template <QString (*capital)(std::int64_t)> void Calculer(benchmark::State& state)
{
    Window window(capital(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.entry->setFocus(); // the click takes the focus from the entry each time
        QApplication::processEvents();
        state.ResumeTiming();
        test::CatchMessage([&] { QTest::mouseClick(window.calculer, Qt::LeftButton); });
        QApplication::processEvents(); // the repaint
    }
}

// The handler called straight, without the mouse, the focus change and the repaint.
void CalculerHandler(benchmark::State& state)
{
    Window window(ZerosThen50000(state.range(0)));
    auto* calculer = qobject_cast<QPushButton*>(window.calculer);
    for (auto _ : state)
        calculer->click();
}

void EntryRepaint(benchmark::State& state)
{
    Window window(ZerosThen50000(state.range(0)));
    for (auto _ : state)
        window.entry->repaint();
}

void EntryToUtf8(benchmark::State& state)
{
    const QString text = ZerosThen50000(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ToUtf8(text));
}

void ReadCapital(benchmark::State& state)
{
    const std::string text = ToUtf8(ZerosThen50000(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNumber(text));
}

void Digits(benchmark::internal::Benchmark* bench)
{
    for (const std::int64_t digits : {5, 100'000, 1'000'000, 10'000'000})
        bench->Arg(digits);
    bench->ArgName("digits")->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(Calculer<ZerosThen50000>)->Name("Calculer/capital 0...050000")->Apply(Digits);
BENCHMARK(Calculer<Nines>)->Name("Calculer/capital 9...9, message box")->Apply(Digits);
BENCHMARK(CalculerHandler)->Apply(Digits);
BENCHMARK(EntryRepaint)->Apply(Digits);
BENCHMARK(EntryToUtf8)->Apply(Digits);
BENCHMARK(ReadCapital)->Apply(Digits);

} // namespace
} // namespace morvanel

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
