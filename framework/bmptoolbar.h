#pragma once
// The pictures of the data windows' toolbar and of the column chooser's move buttons.
//
// BMPTOOLBAR is the strip "bmpToolbar", 551 x 16 pixels: pictures 20 pixels wide side by side
// from the left, picture n (from 1) at x = 20 * (n - 1), 27 of them (the 11 pixels left over at
// the right edge stay empty). The data-window menu's buttons use these pictures:
//    1 folder with a red arrow       2 two persons          4 buildings
//    5 calendar sheet                7 notepad with pen     8 blank page
//    9 waste bin                    10 printer             11 to the first
//   12 back                         13 forward             14 to the last
//   17 magnifier                    18 two grey persons    19 person with an arrow to a list
//   20 page with an arrow to a list
// and the others hold pictures for further buttons: 3 one person, 6 clock, 15 diskette,
// 16 curved arrow back, 21 question mark, 22 envelope, 23 telephone, 24 key, 25 green check,
// 26 red cross, 27 information sign.
//
// OBEN and UNTEN are "oben" and "unten", 20 x 20: a black arrow up and down.

#include "framework/resourcebitmap.h"

namespace fw {

class BMPTOOLBAR : public ResourceBitmap {
public:
    static constexpr int kPictureWidth = 20;
    static constexpr int kPictureCount = 27;
    BMPTOOLBAR() : ResourceBitmap("bmpToolbar", kPictureCount) {}
};

class OBEN : public ResourceBitmap {
public:
    OBEN() : ResourceBitmap("oben") {}
};

class UNTEN : public ResourceBitmap {
public:
    UNTEN() : ResourceBitmap("unten") {}
};

}  // namespace fw
