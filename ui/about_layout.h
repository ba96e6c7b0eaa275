// SPDX-License-Identifier: GPL-3.0-or-later
// The About window's layout, control by control, in twips and stored colours.
#pragma once

#include "ui/build_settings.h"
#include "ui/twips_form.h"

#include <string>

namespace morvanel::about {

inline constexpr const char* caption = "A Propos de Morvanel";
inline constexpr QSize clientTwips{9090, 5610};
inline constexpr const char* iconPath = ":/assets/icon.png";

inline constexpr std::uint32_t red = 0x000000FF;
inline constexpr std::uint32_t blue = 0x00FF0000;
inline constexpr std::uint32_t buttonFace = stored::schemeButtonFace;
inline constexpr std::uint32_t windowBackground = stored::schemeWindow;

// Captions that end in a build setting.
inline const std::string toolLine = std::string("revu en juillet 2003 avec ") + toolName;
inline const std::string authorLine = std::string("Auteur : ") + authorName;

// What a click on the address tells when the desktop cannot open the mail link,
// before the address itself.
inline constexpr const char* noMailProgram
    = "Aucun programme de messagerie n'a pu être ouvert.\r\nPour écrire, copiez l'adresse :";

// clang-format off
inline const Control controls[] = {
// name         kind           parent   left  top   width height caption                  background        font   align        tab textColour
{"Picture1",   Kind::Picture, nullptr,  120,  240, 5295, 2700, ":/assets/about.jpg",     windowBackground, windowFont, Align::None, 0},
{"Label1",     Kind::Label,   nullptr, 5640,  240, 3255,  615, "Morvanel",               buttonFace,       24,    Align::Left, 1, red},
{"Label2",     Kind::Label,   nullptr, 5640, 1080, 3255,  375, "version 1.0",            buttonFace,       13.5,  Align::Left, 2},
{"Label3",     Kind::Label,   nullptr, 5640, 1680, 3255,  375, "conçu en avril 1997",    buttonFace,       9.75,  Align::Left, 3},
{"Label4",     Kind::Label,   nullptr, 5640, 2160, 3375,  255, toolLine.c_str(),         buttonFace,       9.75,  Align::Left, 4},
{"Label5",     Kind::Label,   nullptr, 5640, 2520, 3375,  255, "enrobé en janvier 2009", buttonFace,       9.75,  Align::Left, 5},
{"Label6",     Kind::Label,   nullptr, 2760, 3000, 3615,  495, authorLine.c_str(),       buttonFace,       13.5,  Align::Left, 6, blue},
{"Label7",     Kind::Label,   nullptr,  600, 3600, 8175,  735, "Si ce logiciel vous a plu ou si vous  voulez que je le complète, n'hésitez pas à m'écrire",
                                                                                          buttonFace,       12,    Align::Left, 7},
{"Label8",     Kind::Link,    nullptr,  480, 4560, 4215,  495, contactAddress,           buttonFace,       18,    Align::Left, 8, red},
{"CommandOK",  Kind::Button,  nullptr, 5400, 4560, 2775,  495, "OK",                     buttonFace,       18,    Align::None, 9},
};

inline constexpr Accessible accessible[] = {
{"Picture1", "Ancien billet de cinq centimes", nullptr},
};
// clang-format on

} // namespace morvanel::about
