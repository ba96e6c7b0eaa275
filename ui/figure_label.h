// SPDX-License-Identifier: GPL-3.0-or-later
// The labels that show the figures: selectable, copyable, elided when too wide.
#pragma once

#include <QLabel>

namespace morvanel {

// A label that shows one figure of the calculation on one line, at its designed
// size. A figure too wide for it is drawn elided, "…" standing where a clip
// would cut digits: at the left of a right-aligned label, at the right of the
// others. The label's text stays the whole figure: screen readers hear it, the
// tooltip of an elided figure shows it, and a copy gives it.
//
// The figure can be selected with the mouse and copied (Ctrl+C, context menu,
// the primary selection); a click gives the label the focus, Tab never does.
// The actions added to the label follow "Copier" in its context menu.
//
// Its caption, the text beside or above it that says what the figure is, is its
// accessible description. Screen readers hear a figure shown by its text and
// an empty one by its caption, rather than by the title of its frame as Qt
// names an empty label.
class FigureLabel : public QLabel {
    Q_OBJECT

public:
    FigureLabel(Qt::Alignment alignment, QWidget* parent);

    // What the label draws: its text, or the text elided to its width.
    QString ShownText() const;

    // The line that tells the figure to a screen reader: by default its
    // caption, " : " and the figure; else the pattern, "%1" standing for the
    // figure, for a figure whose captions stand around it.
    QString ToldText() const;
    void SetToldAs(const QString& pattern) { toldAs = pattern; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool Elided() const { return ShownText() != text(); }
    void SelectFigure();

    QString toldAs;
};

// The figures that the window shows, in the order of its layout, one line
// each: the caption, the separator and the figure. Empty when none shows.
QString FigureLines(const QWidget* window, const QString& separator);

// The same figures as a screen reader is told them, one ToldText a line.
QString ToldFigures(const QWidget* window);

} // namespace morvanel
