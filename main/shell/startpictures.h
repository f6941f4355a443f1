#pragma once
// The pictures of the start window: the seventeen tiles "bmpStartMemo" … "bmpStartEnde"
// (200 x 40 pixels), the logo "quendor" (87 x 295, two colours) and the background picture
// "bmpStartBS" of the start-bitmap library (763 x 452). The tiles and the logo are our own,
// drawn in code and kept in true colour (the window layer shows every picture in the screen's
// depth, and a 256-colour palette would band the tiles' shading); the background comes from the
// library (support/pellow). All of them are
// handed to the window layer's picture registry, where the start window's form finds them by
// name, and the bitmap classes below load them.

#include <string>
#include <string_view>

#include "framework/resourcebitmap.h"

namespace shell {

// Registers the pictures once (later calls do nothing); also the pictures of shellpictures.h.
void registerStartPictures();

// The caption drawn on the start tile of that picture ("bmpStartKunden" -> "Kunden"); empty for
// a name that is not a tile.
std::string startTileCaption(std::string_view pictureName);

// A bitmap class of the start window's pictures; registers them first.
class StartBitmap : public fw::ResourceBitmap {
public:
    explicit StartBitmap(std::string_view resourceName);
};

}  // namespace shell

#define TARVIK_START_BITMAP(Class, resourceName)        \
    class Class : public ::shell::StartBitmap {         \
    public:                                             \
        Class() : ::shell::StartBitmap(resourceName) {} \
    };

TARVIK_START_BITMAP(BMPSTARTMEMO, "bmpStartMemo")
TARVIK_START_BITMAP(BMPSTARTKUNDEN, "bmpStartKunden")
TARVIK_START_BITMAP(BMPSTARTGESELL, "bmpStartGesell")
TARVIK_START_BITMAP(BMPSTARTVERMITT, "bmpStartVermitt")
TARVIK_START_BITMAP(BMPSTARTSCHAED, "bmpStartSchaed")
TARVIK_START_BITMAP(BMPSTARTKALEND, "bmpStartKalend")
TARVIK_START_BITMAP(BMPSTARTSUCHE, "bmpStartSuche")
TARVIK_START_BITMAP(BMPSTARTAUSWERT, "bmpStartAuswert")
TARVIK_START_BITMAP(BMPSTARTABRECH, "bmpStartAbrech")
TARVIK_START_BITMAP(BMPSTARTVERGLEICH, "bmpStartVergleich")
TARVIK_START_BITMAP(BMPSTARTASSEK, "bmpStartAssek")
TARVIK_START_BITMAP(BMPSTARTHANDB, "bmpStartHandb")
TARVIK_START_BITMAP(BMPSTARTUPDATE, "bmpStartUpdate")
TARVIK_START_BITMAP(BMPSTARTEINSTELL, "bmpStartEinstell")
TARVIK_START_BITMAP(BMPSTARTREORG, "bmpStartReorg")
TARVIK_START_BITMAP(BMPSTARTDATEN, "bmpStartDaten")
TARVIK_START_BITMAP(BMPSTARTENDE, "bmpStartEnde")
TARVIK_START_BITMAP(QUENDOR, "quendor")
// The start window's background picture from the start-bitmap library.
TARVIK_START_BITMAP(BMPSTARTBS, "bmpStartBS")
