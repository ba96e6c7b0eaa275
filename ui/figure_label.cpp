// SPDX-License-Identifier: GPL-3.0-or-later
// The figure labels' drawing, selection and copying.
#include "ui/figure_label.h"

#include "ui/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <functional>

namespace morvanel {

namespace {

class FigureAccessible : public QAccessibleWidget {
public:
    explicit FigureAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QString text(QAccessible::Text kind) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        if (kind != QAccessible::Name || !label->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        return label->text().isEmpty() ? label->accessibleDescription() : label->text();
    }
};

QAccessibleInterface* FigureInterface(const QString&, QObject* object)
{
    auto* label = qobject_cast<FigureLabel*>(object);
    return label ? new FigureAccessible(label) : nullptr;
}

} // namespace

FigureLabel::FigureLabel(Qt::Alignment alignment, QWidget* parent) : QLabel(parent)
{
    InstallAccessibleFactory<&FigureInterface>();
    setTextFormat(Qt::PlainText);
    setAlignment(alignment);
    // Selectable text makes the label take the focus on a click only.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QString FigureLabel::ShownText() const
{
    // A clip cuts the side away from the one the figure is aligned on; centred
    // figures lose their last digits rather than their leading ones.
    const Qt::TextElideMode side = alignment() & Qt::AlignRight ? Qt::ElideLeft : Qt::ElideRight;
    return fontMetrics().elidedText(text(), side, contentsRect().width());
}

bool FigureLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    // A figure shown whole needs no tooltip.
    if (Elided())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

void FigureLabel::paintEvent(QPaintEvent* event)
{
    if (!Elided()) {
        QLabel::paintEvent(event);
        return;
    }
    // Drawn as the label draws a plain text, the selection being the whole figure.
    QPainter painter(this);
    const QString shown = ShownText();
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment());
    QPalette::ColorRole role = foregroundRole();
    if (hasSelectedText()) {
        painter.fillRect(style()->itemTextRect(fontMetrics(), contentsRect(), flags, isEnabled(), shown),
            palette().highlight());
        role = QPalette::HighlightedText;
    }
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shown, role);
}

void FigureLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    // An elided figure is not laid out as drawn: a part of it selected stands
    // for the whole, which the release then hands to the primary selection.
    if (hasSelectedText() && Elided())
        setSelection(0, static_cast<int>(text().size()));
}

void FigureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    // All of it, where the word under the pointer would be a part of ",50" or
    // of "Durée nulle !".
    if (event->button() == Qt::LeftButton)
        SelectFigure();
}

// Qt gives a label a context menu only on a link.
void FigureLabel::contextMenuEvent(QContextMenuEvent* event)
{
    if (text().isEmpty()) {
        event->ignore();
        return;
    }
    // Copies the figure without selecting it first.
    if (!hasSelectedText())
        SelectFigure();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString shortcut = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    menu->addAction(QStringLiteral("&Copier\t") + shortcut, this,
        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    menu->addActions(actions());
    menu->popup(event->globalPos());
}

void FigureLabel::SelectFigure()
{
    setSelection(0, static_cast<int>(text().size()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(text(), QClipboard::Selection);
}

QString FigureLabel::ToldText() const
{
    return toldAs.isEmpty() ? accessibleDescription() + QStringLiteral(" : ") + text() : toldAs.arg(text());
}

namespace {

// The figures shown, one line each, in the order of the layout.
QString ShownFigureLines(const QWidget* window, const std::function<QString(const FigureLabel&)>& line)
{
    QStringList lines;
    for (const FigureLabel* figure : window->findChildren<FigureLabel*>()) {
        if (!figure->text().isEmpty() && figure->isVisibleTo(window))
            lines << line(*figure);
    }
    return lines.join(u'\n');
}

} // namespace

QString FigureLines(const QWidget* window, const QString& separator)
{
    return ShownFigureLines(window, [&](const FigureLabel& figure) {
        return figure.accessibleDescription() + separator + figure.text();
    });
}

QString ToldFigures(const QWidget* window)
{
    return ShownFigureLines(window, &FigureLabel::ToldText);
}

} // namespace morvanel
