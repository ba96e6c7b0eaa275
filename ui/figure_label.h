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

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool Elided() const { return ShownText() != text(); }
    void SelectFigure();
};

// The figures that the window shows, in the order of its layout, one line
// each: the caption, the separator and the figure. Empty when none shows.
QString FigureLines(const QWidget* window, const QString& separator);

} // namespace morvanel
