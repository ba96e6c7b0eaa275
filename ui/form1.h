// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, Form1.
#pragma once

#include "calc/loan_figures.h"
#include "ui/about.h"

#include <QWidget>

#include <array>
#include <string>
#include <string_view>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvanel {

class Announcer;

// The main window: the loan's entries, "Calculer", the results and the warning
// panel. It fetches texts, hands them to the loan calculation and shows what
// comes back; it does no arithmetic of its own.
class Form1 : public QWidget {
public:
    Form1();

private:
    void Load();
    void Command1Click();
    void MultiClick();
    void TakeTypedUnit();

    void ShowResults(const std::array<std::string, 5>& texts);
    void Tell(std::string_view prompt);
    void CopyFigures();

    LoanFigures figures;
    About about;

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command1;
    QComboBox* Multi;
    QGroupBox* Frame4;
    QLabel* Label2;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    std::array<QLabel*, 5> resultLabels; // Label5, Label7, Label9, Label14, Label16
    Announcer* announcer;
};

} // namespace morvanel
