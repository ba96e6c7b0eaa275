// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout, control by control, in twips and stored colours.
#pragma once

#include "ui/twips_form.h"

namespace morvanel::form1 {

inline constexpr const char* caption = "Morvanel";
inline constexpr QRect clientTwips{1740, 2220, 9450, 6390}; // left and top on the screen

// Colours, as stored.
inline constexpr std::uint32_t lightGreen = 0x00C0FFC0;
inline constexpr std::uint32_t lightYellow = 0x00C0FFFF;
inline constexpr std::uint32_t orange = 0x000080FF;
inline constexpr std::uint32_t lightOrange = 0x0080C0FF;
inline constexpr std::uint32_t windowBackground = stored::schemeWindow;
inline constexpr std::uint32_t buttonFace = stored::schemeButtonFace;

inline constexpr double entryFont = 9.75;
inline constexpr double buttonFont = 13.5;

// clang-format off
inline constexpr Control controls[] = {
// name            kind           parent    left  top   width height caption                              background   font        align          tab
{"Frame1",        Kind::Frame,   nullptr,   120,  240, 4095, 6015, "Données de l'emprunt",              lightYellow, windowFont, Align::None,    0},
{"Label1",        Kind::Label,   "Frame1",  120,  650, 1335,  255, "Capital emprunté",                  lightYellow, windowFont, Align::Left,    2},
{"Text1",         Kind::Entry,   "Frame1", 1560,  600, 1815,  375, "50000",                             orange,      entryFont,  Align::Left,    3},
{"Label2",        Kind::Label,   "Frame1",  120, 1200, 1335,  495, "",                                  lightYellow, windowFont, Align::Left,    4},
{"Text2",         Kind::Entry,   "Frame1", 1560, 1200, 1815,  375, "480",                               orange,      entryFont,  Align::Left,    5},
{"Label3",        Kind::Label,   "Frame1",  120, 1850, 1335,  255, "Durée de l'emprunt",                lightYellow, windowFont, Align::Left,    6},
{"Text3",         Kind::Entry,   "Frame1", 1560, 1800,  735,  375, "120",                               orange,      entryFont,  Align::Left,    7},
{"Multi",         Kind::List,    "Frame1", 2400, 1800, 1455,  360, "mois",                              orange,      entryFont,  Align::Left,   28},
{"Frame4",        Kind::Frame,   "Frame1",  120, 2520, 3855, 2535, "Attention !",                       orange,      windowFont, Align::None,   15},
{"Label10",       Kind::Label,   "Frame4",  360,  360, 3255,  255, "",                                  orange,      windowFont, Align::Left,   16},
{"Picture1",      Kind::Picture, "Frame4",  360,  750,  300,  350, ":/assets/puzzled.gif",              windowBackground, windowFont, Align::None, 20},
{"Label11",       Kind::Figure,  "Frame4",  840,  840, 1695,  255, "",                                  orange,      windowFont, Align::Left,   17},
{"Label12",       Kind::Label,   "Frame4",  240, 1440, 2295,  375, "",                                  orange,      windowFont, Align::Left,   18},
{"Picture2",      Kind::Picture, "Frame4",  360, 1920,  300,  300, ":/assets/smiling.gif",              windowBackground, windowFont, Align::None, 21},
{"Label13",       Kind::Figure,  "Frame4",  840, 1920, 1455,  255, "",                                  orange,      windowFont, Align::Left,   19},
{"Command1",      Kind::Button,  "Frame1",  840, 5280, 2295,  495, "Calculer",                          buttonFace,  buttonFont, Align::None,    8},
{"Frame2",        Kind::Frame,   nullptr,  4320,  240, 4815, 6015, "Calcul du Taux Effectif Global",    lightYellow, windowFont, Align::None,    1},
{"Label4",        Kind::Label,   "Frame2",  240,  480, 2295,  495, "Taux Effectif Global en % l'an :",  lightYellow, windowFont, Align::Left,    9},
{"Label5",        Kind::Figure,  "Frame2", 2520,  480, 1215,  375, "",                                  lightYellow, windowFont, Align::Left,   10},
{"Label6",        Kind::Label,   "Frame2",  240, 1200, 2775,  255, "Nb d'Itérations du calcul :",       lightYellow, windowFont, Align::Left,   11},
{"Label7",        Kind::Figure,  "Frame2", 3000, 1200, 1095,  375, "",                                  lightYellow, windowFont, Align::Left,   12},
{"Frame3",        Kind::Frame,   "Frame2",  120, 1800, 4455, 1215, "Vérification de la Mensualité",     lightOrange, windowFont, Align::None,   13},
{"Label9",        Kind::Figure,  "Frame3",  240,  600, 3255,  375, "",                                  lightOrange, windowFont, Align::Centre, 14},
{"Frame5",        Kind::Frame,   "Frame2",  120, 3240, 4455, 1815, "Total des Frais (Intérêts + Assurance + Frais dossier + ...)", buttonFace, windowFont, Align::None, 22},
{"Label14",       Kind::Figure,  "Frame5",  480,  360, 3255,  375, "",                                  buttonFace,  windowFont, Align::Centre, 23},
{"Label15",       Kind::Label,   "Frame5",  240, 1200,  495,  255, "Soit :",                            buttonFace,  windowFont, Align::Right,  24},
{"Label16",       Kind::Figure,  "Frame5",  960, 1200,  855,  255, "",                                  buttonFace,  windowFont, Align::Right,  25},
{"Label17",       Kind::Label,   "Frame5", 1920, 1200, 2295,  255, "% du capital emprunté",             buttonFace,  windowFont, Align::Left,   26},
{"CommandAbout",  Kind::Button,  "Frame2", 2160, 5280, 2415,  615, "A Propos",                          buttonFace,  buttonFont, Align::None,   27},
};
// clang-format on

// What a screen reader says of the controls: entries and pictures by name, the
// figures by their own text with the caption that names them as description.

// clang-format off
inline constexpr Accessible accessible[] = {
{"Text1",    "Capital emprunté",         nullptr},
{"Text2",    "Montant de la mensualité", nullptr},
{"Text3",    "Durée de l'emprunt",       nullptr},
{"Multi",    "Unité de la durée",        nullptr},
{"Picture1", "Visage perplexe",          nullptr},
{"Picture2", "Visage souriant",          nullptr},
{"Label5",   nullptr, "Taux Effectif Global en % l'an"},
{"Label7",   nullptr, "Nb d'Itérations du calcul"},
{"Label9",   nullptr, "Vérification de la Mensualité"},
{"Label14",  nullptr, "Total des Frais (Intérêts + Assurance + Frais dossier + ...)"},
{"Label16",  nullptr, "% du capital emprunté", "Soit %1 % du capital emprunté"},
{"Label11",  nullptr, "La mensualité doit être supérieure à"},
{"Label13",  nullptr, "ou le nombre de mensualités doit être supérieur à"},
};
// clang-format on

} // namespace morvanel::form1
