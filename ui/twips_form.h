// SPDX-License-Identifier: GPL-3.0-or-later
// Windows built from layout tables: twips, stored colours, fonts, the controls.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

class QWidget;

namespace morvanel {

// The windows' layouts are kept as designed: positions in twips (1440 to the
// inch, so 15 to a pixel at 96 dpi) and colours as stored values &H00BBGGRR&,
// where &H800000nn& names colour nn of the desktop's scheme.
namespace stored {
inline constexpr std::uint32_t schemeWindow = 0x80000005;
inline constexpr std::uint32_t schemeWindowText = 0x80000008;
inline constexpr std::uint32_t schemeButtonFace = 0x8000000F;
inline constexpr std::uint32_t schemeButtonText = 0x80000012;
inline constexpr std::uint32_t none = 0xFFFFFFFF; // the control keeps the scheme's default
} // namespace stored

// A figure is a label that shows a figure of the calculation (FigureLabel), a
// link a label that acts as a link (LinkLabel).
enum class Kind { Frame, Label, Figure, Link, Entry, List, Button, Picture };
enum class Align { None, Left, Centre, Right };

// Font sizes in points of "MS Sans Serif". The layouts were drawn for the
// classic window font, 8 points of it, which every window takes as its own.
inline constexpr double windowFont = 8;

// One control of a window's layout, as designed. A picture's caption is the
// resource path of its image.
struct Control {
    const char* name;
    Kind kind;
    const char* parent; // nullptr: the window's client area
    int left;           // twips, from the parent's outer top-left corner
    int top;
    int width;
    int height;
    const char* caption;
    std::uint32_t background;
    double font;
    Align align;
    int tab;
    std::uint32_t textColour = stored::none;
};

// What a screen reader says of a control beyond its own text.
struct Accessible {
    const char* control;
    const char* name; // nullptr: the control's own text
    const char* description;
    // For a figure, the line that tells it, "%1" standing for the figure;
    // nullptr: the description, " : " and the figure.
    const char* told = nullptr;
};

// Gives the window its font and creates the controls on it, containers before
// what they hold, names each after its control and chains the focus through
// them by tab index.
void BuildControls(QWidget* window, std::span<const Control> controls);

void SetAccessibleTexts(QWidget* window, std::span<const Accessible> texts);

// Pixels at 96 dpi, rounded to the nearest.
int Pixels(int twips);
QRect PixelRect(int left, int top, int width, int height);

// The window's designed place on the screen, moved only as much as it needs to
// be within the screen's free area: on a small screen, or at a large scale,
// where a fixed place would leave a part of it off the screen. A window larger
// than the area keeps its top-left corner in it.
QRect OnScreen(const QRect& designed, const QRect& screen);

// The colour a stored value names, taking scheme colours from the palette.
QColor StoredColour(std::uint32_t value);

// "MS Sans Serif" of regular weight, or its metric-close free substitute.
QFont SansSerif(double points);

// Paints the widget's background (its entry field for entries) in a stored colour.
void SetBackground(QWidget* widget, std::uint32_t value);
void SetTextColour(QWidget* widget, std::uint32_t value);

// A UTF-8 text of the loan calculation for a Qt control, and back.
QString ToQString(std::string_view text);
std::string ToUtf8(const QString& text);

} // namespace morvanel
