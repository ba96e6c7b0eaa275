// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast of a text's colours, as WCAG measures it.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace morvanel::test {

// Relative luminance of an sRGB colour, as WCAG 2 defines it.
inline double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

// WCAG 2 contrast ratio, from 1 to 21.
inline double Contrast(const QColor& one, const QColor& other)
{
    const double first = Luminance(one);
    const double second = Luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A text as it came out on the pixels: its background is the most frequent
// colour of its area, its colour the pixel farthest from that in luminance.
// The area is in the image's own pixels, before its device pixel ratio.
struct MeasuredText {
    QColor background;
    QColor text;
    double contrast;
};

inline MeasuredText MeasureText(const QImage& image, const QRect& area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
        QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    const QRect inside = scaled.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb background = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            most = count.value();
            background = count.key();
        }
    }
    MeasuredText measured{QColor(background), QColor(background), 1};
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        const double contrast = Contrast(QColor(background), QColor(count.key()));
        if (contrast > measured.contrast)
            measured = {QColor(background), QColor(count.key()), contrast};
    }
    return measured;
}

// Where a window draws a text, in its own pixels.
struct TextArea {
    QWidget* widget;
    QRect rect;
};

// Every text shown in a window: its labels, entries and buttons, and the
// captions set into its frames' top edges. An entry's and a button's area
// leaves out their border, a frame's is the break in its edge.
inline QList<TextArea> TextAreas(QWidget* window)
{
    QList<TextArea> areas;
    const auto add = [&](QWidget* widget, const QRect& rect) {
        areas.append({widget, QRect(widget->mapTo(window, rect.topLeft()), rect.size())});
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window)
            continue;
        if (const auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            add(widget, label->rect());
        else if (const auto* entry = qobject_cast<QLineEdit*>(widget); entry && !entry->text().isEmpty())
            add(widget, entry->rect().adjusted(3, 3, -3, -3));
        else if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, button->rect().adjusted(4, 4, -4, -4));
        else if (const auto* frame = qobject_cast<QGroupBox*>(widget); frame && !frame->title().isEmpty()) {
            const QFontMetrics metrics = frame->fontMetrics();
            add(widget,
                QRect(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(frame->title()) + 4,
                    metrics.height()));
        }
    }
    return areas;
}

} // namespace morvanel::test
