// SPDX-License-Identifier: GPL-3.0-or-later
// The entries' accessible interface: their text, its one run of attributes, its words and sentences.
#include "ui/entry_accessible.h"

#include "ui/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace morvanel {

namespace {

bool IsItemEdge(const QTextBoundaryFinder& finder)
{
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// The item (word or sentence) that holds the offset, from the edge of an item
// at or before it to the next edge after it. The finder gives -1 past the
// end, where it stops: the end of the text closes the last item.
QString ItemAt(const QString& text, QTextBoundaryFinder::BoundaryType type, int offset, int* start, int* end)
{
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(offset);
    while (!IsItemEdge(finder) && finder.position() > 0)
        finder.toPreviousBoundary(); // the start of the text is a boundary
    *start = static_cast<int>(finder.position());
    qsizetype next = finder.toNextBoundary();
    while (next != -1 && next < text.size() && !IsItemEdge(finder))
        next = finder.toNextBoundary();
    *end = next == -1 ? static_cast<int>(text.size()) : static_cast<int>(next);
    return text.mid(*start, *end - *start);
}

class EntryAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit EntryAccessible(QLineEdit* entry) : QAccessibleWidget(entry, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && !Entry()->text().isEmpty())
            return Entry()->text();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            Entry()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Entry()->isReadOnly();
        state.editable = !Entry()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The text interface.
    QString text(int startOffset, int endOffset) const override
    {
        return Entry()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Entry()->text().size()); }
    int cursorPosition() const override { return Entry()->cursorPosition(); }
    void setCursorPosition(int position) override { Entry()->setCursorPosition(position); }
    int selectionCount() const override { return Entry()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Entry()->hasSelectedText())
            return;
        *startOffset = Entry()->selectionStart();
        *endOffset = Entry()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Entry()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Entry()->setSelection(startOffset, endOffset - startOffset);
    }
    // One font and colour for the whole text: one run, with no attribute of
    // its own, from its start to its end.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override
    {
        const QString text = Entry()->text();
        offset = Offset(offset);
        if (boundaryType != QAccessible::WordBoundary && boundaryType != QAccessible::SentenceBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
        if (offset < 0 || offset > text.size() || text.isEmpty()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // At the end, after the last item, there is none.
        if (offset == text.size()) {
            *startOffset = *endOffset = offset;
            return {};
        }
        const auto type = boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                    : QTextBoundaryFinder::Sentence;
        return ItemAt(text, type, offset, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(
            Offset(offset), boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(
            Offset(offset), boundaryType, startOffset, endOffset);
    }
    // Where the character is drawn, from where the cursor is: the entry
    // scrolls a long text, and the cursor's place takes that into account.
    // The cursor's rectangle, as the input method is told it, is centred on
    // the cursor.
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QFontMetrics metrics = Entry()->fontMetrics();
        const QString text = Entry()->text();
        const QRect cursor = Entry()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.x() + cursor.width() / 2 + metrics.horizontalAdvance(text.left(offset))
            - metrics.horizontalAdvance(text.left(Entry()->cursorPosition()));
        const QRect drawn(x, cursor.y(), metrics.horizontalAdvance(character), cursor.height());
        return drawn.translated(Entry()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Entry()->cursorPositionAt(Entry()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Entry()->setCursorPosition(endIndex);
        Entry()->setCursorPosition(startIndex);
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Entry()->setSelection(startOffset, endOffset - startOffset);
        Entry()->insert(text);
    }

private:
    QLineEdit* Entry() const { return static_cast<QLineEdit*>(widget()); }

    // By convention, -2 is the cursor's offset and -1 the end of the text.
    int Offset(int offset) const
    {
        if (offset == -2)
            return cursorPosition();
        return offset == -1 ? characterCount() : offset;
    }
};

QAccessibleInterface* EntryInterface(const QString& className, QObject* object)
{
    auto* entry = qobject_cast<QLineEdit*>(object);
    return entry && className == QLatin1String("QLineEdit") ? new EntryAccessible(entry) : nullptr;
}

} // namespace

void UseEntryAccessible()
{
    InstallAccessibleFactory<&EntryInterface>();
}

} // namespace morvanel
