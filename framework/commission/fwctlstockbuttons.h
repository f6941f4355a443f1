#pragma once
// The stock push buttons: icon buttons (MLPUSHBUTTONICON) that come with their own 16 x 16
// icons for the normal, pressed and disabled states, drawn at x 4, y 2 whatever the button's
// height, with the caption centred in the rest. The creator gives the caption.
//
//   OKPUSHBUTTON      tick              ICOOKUP      ICOOKDOWN      ICOOKDISABLED
//   NOPUSHBUTTON      prohibition sign  ICONOUP      ICONODOWN      ICONODISABLED
//   CANCELPUSHBUTTON  cross             ICOCANCELUP  ICOCANCELDOWN  ICOCANCELDISABLED
//   HELPPUSHBUTTON    question sign     ICOHELPUP    ICOHELPDOWN    ICOHELPDISABLED
//   NEWPUSHBUTTON     pencil and star   ICONEWUP     ICONEWDOWN     ICONEWDISABLED
//   EDITPUSHBUTTON    pencil            ICOEDITUP    ICOEDITDOWN    ICOEDITDISABLED
//   DELETEPUSHBUTTON  waste bin         ICODELETE    ICODELETE      ICODELETEDISABLED
//
// The focused and the hovered button keep the up icon; only the frame shows the state.

#include <string_view>

#include "framework/commission/fwctlpushbutton.h"

#define TARVIK_STOCK_PUSHBUTTON(Class)                                 \
    namespace fwc {                                                    \
    class Class : public MLPUSHBUTTONICON {                            \
    public:                                                            \
        Class(gui::Window& owner, int id, std::string_view name = {}); \
    };                                                                 \
    }

TARVIK_STOCK_PUSHBUTTON(OKPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(NOPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(CANCELPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(HELPPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(NEWPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(EDITPUSHBUTTON)
TARVIK_STOCK_PUSHBUTTON(DELETEPUSHBUTTON)
