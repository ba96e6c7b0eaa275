// SPDX-License-Identifier: GPL-3.0-or-later
// The message box's fitting to the screen and its drawing of a long prompt.
#include "ui/prompt_box.h"

#include "ui/normal_scheme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace morvanel {

PromptBox::PromptBox(const QString& title, const QString& prompt, QWidget* parent)
    : QMessageBox(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent)
{
    UseNormalScheme(this);
    setTextFormat(Qt::PlainText);
    promptLabel = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    promptLabel->installEventFilter(this);

    // Breaks between words where it can, inside a word where it must.
    QTextOption wrapping(promptLabel->alignment() & Qt::AlignHorizontal_Mask);
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.setDefaultTextOption(wrapping);
    lines.setDocumentMargin(0);
    lines.setUndoRedoEnabled(false);
    lines.setPlainText(prompt);
}

bool PromptBox::event(QEvent* event)
{
    // Qt sizes the box when it shows and when its layout changes: right for
    // words that fit, too low for a longer one and as wide as the whole screen.
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        FitScreen();
    return handled;
}

bool PromptBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != promptLabel || event->type() != QEvent::Paint)
        return QMessageBox::eventFilter(watched, event);
    DrawPrompt();
    return true;
}

void PromptBox::FitScreen()
{
    if (!isVisible())
        return;
    const QRect screen = this->screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const int width = std::min(this->width(), screen.width() - frame.width());
    setFixedSize(width, height()); // lays the label out at that width
    lines.setDefaultFont(promptLabel->font());
    lines.setTextWidth(promptLabel->contentsRect().width());
    const int margins = promptLabel->height() - promptLabel->contentsRect().height();
    promptLabel->setMinimumHeight(static_cast<int>(std::ceil(lines.size().height())) + margins);
    const QLayout* grid = layout();
    setFixedSize(width,
        grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height());

    QRect placed = frameGeometry();
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(
        placed.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - placed.height())));
    move(placed.topLeft());
}

// Drawn where and as the label would draw its text.
void PromptBox::DrawPrompt()
{
    QPainter painter(promptLabel);
    const QRect area = QStyle::alignedRect(promptLabel->layoutDirection(), promptLabel->alignment(),
        lines.size().toSize(), promptLabel->contentsRect());
    painter.translate(area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = promptLabel->palette();
    context.palette.setColor(QPalette::Text, promptLabel->palette().color(promptLabel->foregroundRole()));
    if (promptLabel->hasSelectedText()) {
        // The label holds the prompt's text: its selection is the same range of the document.
        QTextCursor selected(&lines);
        selected.setPosition(promptLabel->selectionStart());
        selected.setPosition(
            promptLabel->selectionStart() + promptLabel->selectedText().size(), QTextCursor::KeepAnchor);
        QTextCharFormat highlight;
        highlight.setBackground(context.palette.highlight());
        highlight.setForeground(context.palette.highlightedText());
        context.selections.append({selected, highlight});
    }
    lines.documentLayout()->draw(&painter, context);
}

} // namespace morvanel
