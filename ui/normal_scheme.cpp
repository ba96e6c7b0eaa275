// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's standard light scheme as a table, and choosing it on a dark desktop.
#include "ui/normal_scheme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <utility>

namespace morvanel {

namespace {

// Each background of a scheme with the text drawn on it.
constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> textPairs[] = {
    {QPalette::Window, QPalette::WindowText},
    {QPalette::Base, QPalette::Text},
    {QPalette::Button, QPalette::ButtonText},
};

// Qt's own light scheme, the one it draws in where the desktop gives none.
constexpr SchemeColour lightScheme[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

bool IsLight(const QPalette& palette)
{
    for (const auto& [background, text] : textPairs) {
        if (palette.color(text).lightnessF() > palette.color(background).lightnessF())
            return false;
    }
    return true;
}

// Whether the style draws a button's face in the palette's colours. A dark
// style may draw faces of its own (Adwaita's dark variant does), on which the
// light scheme's black text would vanish.
bool DrawsFacesFromPalette(const QStyle* style)
{
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 40, 20);
    button.palette = SchemePalette(lightScheme);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QImage face(button.rect.size(), QImage::Format_RGB32);
    face.fill(Qt::white);
    QPainter painter(&face);
    style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter);
    return face.pixelColor(face.rect().center()).lightnessF() > 0.5;
}

} // namespace

QPalette SchemePalette(std::span<const SchemeColour> colours)
{
    QPalette palette;
    for (const SchemeColour& colour : colours) {
        palette.setColor(QPalette::Active, colour.role, QColor::fromRgba(colour.enabled));
        palette.setColor(QPalette::Inactive, colour.role, QColor::fromRgba(colour.enabled));
        palette.setColor(QPalette::Disabled, colour.role, QColor::fromRgba(colour.disabled));
    }
    return palette;
}

QPalette NormalPalette()
{
    const QPalette desktop = QApplication::palette();
    return IsLight(desktop) ? desktop : SchemePalette(lightScheme);
}

void UseNormalScheme(QWidget* window)
{
    if (IsLight(QApplication::palette()))
        return;
    // On faces that the style draws dark whatever the palette, the buttons keep
    // the desktop's text colours.
    const bool facesOfItsOwn = !DrawsFacesFromPalette(window->style());
    const QPalette normal = NormalPalette();
    QPalette palette = window->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        if (colorRole == QPalette::NoRole
            || (facesOfItsOwn && (colorRole == QPalette::Button || colorRole == QPalette::ButtonText)))
            continue;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, colorRole, normal.brush(group, colorRole));
    }
    window->setPalette(palette);
}

} // namespace morvanel
