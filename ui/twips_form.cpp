// SPDX-License-Identifier: GPL-3.0-or-later
// Building the controls of a layout table, and converting twips and stored colours.
#include "ui/twips_form.h"

#include "ui/entry_accessible.h"
#include "ui/figure_label.h"
#include "ui/link_label.h"
#include "ui/normal_scheme.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <qdrawutil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace morvanel {

namespace {

// The palette's role for each scheme colour that the layouts store.
struct SchemeRole {
    std::uint32_t stored;
    QPalette::ColorRole role;
};
constexpr std::array<SchemeRole, 4> schemeRoles{{
    {stored::schemeWindow, QPalette::Base},
    {stored::schemeWindowText, QPalette::Text},
    {stored::schemeButtonFace, QPalette::Button},
    {stored::schemeButtonText, QPalette::ButtonText},
}};

QPalette::ColorRole RoleOf(std::uint32_t value)
{
    const auto scheme = std::ranges::find(schemeRoles, value, &SchemeRole::stored);
    return scheme == schemeRoles.end() ? QPalette::Window : scheme->role;
}

// A frame drawn flat in its own colour, with an etched border and its caption
// set into the top edge; the style's group box would tint the inside.
class Frame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect border = rect().adjusted(0, metrics.height() / 2, 0, 0);
        qDrawShadeRect(&painter, border, palette(), true);
        if (title().isEmpty())
            return;
        const QRect caption(
            metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, palette().window());
        painter.setPen(palette().windowText().color());
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
};

// A picture drawn at its own pixel size from the box's top-left corner. On a
// screen with several device pixels to a pixel it is enlarged: a photograph (a
// JPEG) smoothly, the small pictures, pixel art, with their pixels as they are.
class Picture : public QLabel {
public:
    Picture(const QString& resource, QWidget* parent)
        : QLabel(parent), photograph(QImageReader::imageFormat(resource) == "jpeg")
    {
        setPixmap(QPixmap(resource));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, photograph);
        painter.drawPixmap(0, 0, pixmap());
    }

private:
    bool photograph;
};

Qt::Alignment Alignment(Align align)
{
    switch (align) {
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A caption: plain text, wrapped at words inside its box.
QLabel* Caption(QLabel* label, Align align)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Alignment(align));
    return label;
}

QWidget* MakeControl(const Control& control, QWidget* parent)
{
    const QString caption = ToQString(control.caption);
    switch (control.kind) {
    case Kind::Frame: {
        auto* frame = new Frame(caption, parent);
        // Left unnamed, a frame inside a frame would take its container's caption.
        frame->setAccessibleName(caption);
        return frame;
    }
    case Kind::Figure:
        return new FigureLabel(Alignment(control.align), parent);
    case Kind::Label:
        return Caption(new QLabel(caption, parent), control.align);
    case Kind::Link:
        return Caption(new LinkLabel(caption, parent), control.align);
    case Kind::Entry: {
        UseEntryAccessible();
        auto* entry = new QLineEdit(caption, parent);
        entry->setMaxLength(std::numeric_limits<int>::max()); // Qt's default cuts a text at 32767 characters
        return entry;
    }
    case Kind::List: {
        UseEntryAccessible();
        auto* list = new QComboBox(parent);
        list->setEditable(true);
        // Typing into the field must neither add to the list nor pick an item.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        // The combo box would pick the item whose text was typed once the editing
        // ends; only a pick from the list counts.
        QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
        list->setEditText(caption);
        return list;
    }
    case Kind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(true); // Enter presses the button that has the focus, and only it
        return button;
    }
    case Kind::Picture:
        return new Picture(caption, parent);
    }
    return nullptr;
}

} // namespace

void BuildControls(QWidget* window, std::span<const Control> controls)
{
    window->setFont(SansSerif(windowFont));
    std::vector<std::pair<int, QWidget*>> focusable;
    for (const Control& control : controls) {
        QWidget* parent = control.parent ? window->findChild<QWidget*>(control.parent) : window;
        QWidget* widget = MakeControl(control, parent);
        widget->setObjectName(control.name);
        widget->setGeometry(PixelRect(control.left, control.top, control.width, control.height));
        SetBackground(widget, control.background);
        if (control.textColour != stored::none)
            SetTextColour(widget, control.textColour);
        if (control.font != windowFont)
            widget->setFont(SansSerif(control.font));
        if (widget->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(control.tab, widget);
    }
    std::ranges::sort(focusable, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
}

void SetAccessibleTexts(QWidget* window, std::span<const Accessible> texts)
{
    for (const Accessible& text : texts) {
        auto* control = window->findChild<QWidget*>(text.control);
        if (text.name)
            control->setAccessibleName(ToQString(text.name));
        if (text.description)
            control->setAccessibleDescription(ToQString(text.description));
        if (text.told)
            static_cast<FigureLabel*>(control)->SetToldAs(ToQString(text.told));
    }
}

int Pixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect PixelRect(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

QRect OnScreen(const QRect& designed, const QRect& screen)
{
    QRect placed = designed;
    placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - placed.height())));
    return placed;
}

QColor StoredColour(std::uint32_t value)
{
    if (value & 0x80000000u)
        return NormalPalette().color(RoleOf(value));
    return QColor(value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu);
}

QFont SansSerif(double points)
{
    // Liberation Sans writes a little wider than MS Sans Serif at the same size;
    // at 95 % of it, captions stay within the labels that were drawn for them.
    static const bool original = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"));
    QFont font(original ? QStringLiteral("MS Sans Serif") : QStringLiteral("Liberation Sans"));
    font.setPointSizeF(original ? points : points * 0.95);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void SetBackground(QWidget* widget, std::uint32_t value)
{
    const bool field = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget);
    const QPalette::ColorRole text = field ? QPalette::Text : QPalette::WindowText;
    // Each background comes with the text colour it was designed with, whatever
    // the desktop's scheme: the light fixed colours with the normal dark text.
    const QPalette normal = NormalPalette();
    QPalette palette = widget->palette();
    palette.setColor(field ? QPalette::Base : QPalette::Window, StoredColour(value));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, text, normal.color(group, text));
    widget->setPalette(palette);
    widget->setAutoFillBackground(!field);
}

void SetTextColour(QWidget* widget, std::uint32_t value)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, StoredColour(value));
    widget->setPalette(palette);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace morvanel
