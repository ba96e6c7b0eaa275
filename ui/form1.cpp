// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's construction and its handlers: Load, Calculer, the unit list.
#include "ui/form1.h"

#include "calc/rate_outcome.h"
#include "calc/window_texts.h"
#include "ui/announcement.h"
#include "ui/figure_label.h"
#include "ui/form1_layout.h"
#include "ui/normal_scheme.h"
#include "ui/program_icon.h"
#include "ui/prompt_box.h"
#include "ui/quit_shortcut.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

namespace morvanel {

namespace {

template <typename T> T* Find(const QWidget* window, const char* name)
{
    return window->findChild<T*>(name);
}

} // namespace

Form1::Form1()
{
    setWindowTitle(form1::caption);
    setWindowIcon(ProgramIcon());
    const QRect client = form1::clientTwips;
    setGeometry(OnScreen(PixelRect(client.left(), client.top(), client.width(), client.height()),
        screen()->availableGeometry()));
    UseNormalScheme(this);
    SetBackground(this, form1::lightGreen);
    BuildControls(this, form1::controls);

    Text1 = Find<QLineEdit>(this, "Text1");
    Text2 = Find<QLineEdit>(this, "Text2");
    Text3 = Find<QLineEdit>(this, "Text3");
    Command1 = Find<QPushButton>(this, "Command1");
    Multi = Find<QComboBox>(this, "Multi");
    Frame4 = Find<QGroupBox>(this, "Frame4");
    Label2 = Find<QLabel>(this, "Label2");
    Label10 = Find<QLabel>(this, "Label10");
    Label11 = Find<QLabel>(this, "Label11");
    Label12 = Find<QLabel>(this, "Label12");
    Label13 = Find<QLabel>(this, "Label13");
    resultLabels = {Find<QLabel>(this, "Label5"), Find<QLabel>(this, "Label7"), Find<QLabel>(this, "Label9"),
        Find<QLabel>(this, "Label14"), Find<QLabel>(this, "Label16")};

    SetAccessibleTexts(this, form1::accessible);
    // Screen readers on Linux name a combo box by the label whose buddy it is,
    // never by its accessible name: the duration's caption names its unit too.
    Find<QLabel>(this, "Label3")->setBuddy(Multi);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);
    connect(Multi, &QComboBox::activated, this, &Form1::MultiClick);
    connect(Find<QPushButton>(this, "CommandAbout"), &QPushButton::clicked, this, [this] { about.Show(); });

    // The figures from the keyboard too, where a figure takes the focus on a
    // click only, and from each figure's menu.
    auto* copyFigures = new QAction(QStringLiteral("Copier &tous les chiffres"), this);
    copyFigures->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Beside the entry in the menu, as "Copier" has its own, whatever the desktop's habit.
    copyFigures->setShortcutVisibleInContextMenu(true);
    connect(copyFigures, &QAction::triggered, this, &Form1::CopyFigures);
    addAction(copyFigures);
    for (FigureLabel* figure : findChildren<FigureLabel*>())
        figure->addAction(copyFigures);
    AddQuitShortcut(this);
    // The figures change away from the focus, which stays on "Calculer": they
    // are told to screen readers, the warning being heard in its message box.
    announcer = new Announcer(this);

    Load();
}

void Form1::Load()
{
    const QString unitText = Multi->currentText();
    for (const Unit& unit : unitTable)
        Multi->addItem(ToQString(unit.text));
    Multi->setCurrentIndex(Multi->findText(unitText)); // adding the first item showed it

    figures.unitFactor = 1;
    Frame4->hide();
    Label2->setText(ToQString("Montant de la\r\nMensualité"));
    Label10->setText(ToQString("La mensualité doit être supérieure à :"));
    Label12->setText(ToQString("ou le nombre de mensualités\r\n doit être supérieur à : "));
}

void Form1::Command1Click()
{
    TakeTypedUnit();
    ReadEntries(figures, ToUtf8(Text1->text()), ToUtf8(Text2->text()), ToUtf8(Text3->text()));
    Frame4->hide();
    Label11->clear();
    Label13->clear();

    const RateOutcome outcome = CalculateRate(figures);
    if (outcome.bounds) {
        Frame4->show();
        ShowResults({});
        const auto labels = BoundLabels(*outcome.bounds);
        Label11->setText(ToQString(labels[0]));
        Label13->setText(ToQString(labels[1]));
        Tell(WarningMessage(outcome.bounds->minPayment, outcome.bounds->minCount));
    } else if (outcome.Found()) {
        ShowResults(ResultTexts(figures, ToUtf8(QLocale().decimalPoint())));
        announcer->Tell(ToldFigures(this), Command1);
    } else {
        ShowResults({});
        Tell(outcome.failure);
    }
}

void Form1::MultiClick()
{
    SelectUnit(figures, ToUtf8(Multi->currentText()));
}

// The unit that the list's field shows is the one computed with: a unit typed
// there is taken, and any other text gives way to the unit in force.
void Form1::TakeTypedUnit()
{
    if (const std::optional<Unit> typed = TypedUnit(ToUtf8(Multi->currentText())))
        figures.unitFactor = typed->factor;
    // Each left as it is when it shows the unit already: a screen reader
    // would hear the text replaced.
    const QString unit = ToQString(UnitText(figures.unitFactor));
    const int item = Multi->findText(unit);
    if (Multi->currentIndex() != item)
        Multi->setCurrentIndex(item);
    if (Multi->currentText() != unit)
        Multi->setEditText(unit);
}

void Form1::ShowResults(const std::array<std::string, 5>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        resultLabels[i]->setText(ToQString(texts[i]));
}

// Caption and figure apart, so that a paste into a spreadsheet gives two
// columns; the clipboard keeps what it had when no figure shows.
void Form1::CopyFigures()
{
    const QString lines = FigureLines(this, QStringLiteral("\t"));
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines);
}

// The warning box, application-modal: it blocks both windows until it is closed.
void Form1::Tell(std::string_view prompt)
{
    PromptBox box(ToQString(warningTitle), ToQString(prompt), this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace morvanel
