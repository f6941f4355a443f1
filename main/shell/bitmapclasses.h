#pragma once
// The bitmap classes of the main program: creating one, without arguments, gives that picture
// loaded (a button image, a legend, the picture of a form). The pictures are our own, drawn in
// code (shellpictures.h); sizes in pixels:
//
//   bmpBrutto, bmpNetto 16x16       bmpPWKey, bmpReorga 32x32   bmpSDKey 24x24
//   bmpStatistik 47x40              bmpTresor 90x245            BSPARTE... 16x16
//   calc 20x15                      Chain1, Chain2 25x20        DatTime 31x31
//   datum 26x20                     DeckAuftr 20x20             disk1, disk1ja 25x20
//   Diskette1 30x31                 EditPicture 19x19           Eigen, Fremd, Leer 16x16
//   EMail1 25x22                    Fax 29x26                   Firma 41x32
//   Flag_A, Flag_D 80x58            DIVIR 60x40                 KVVERM 40x40
//   Memo 57x30                      nateurop 20x20              opboy, opgirl 9x25
//   opfrau, opmann 15x25            Papierkorb 32x32            pfeil, PFEIL2 15x19
//   Pfeildat3 60x18                 plus1, plus2 21x19          Rechner1 32x32
//   SCHREIB1 29x26                  SELEKT... 32x32             sp... (lines) 57x57
//   Sprungm 13x13                   telefon 25x20               VERLJA 23x20
//   VERLNEIN 16x16                  VerwD1, VerwD11 30x30       View... 20x20
//
// The toolbar strip and the move arrows are the framework's (fw::BMPTOOLBAR, fw::OBEN,
// fw::UNTEN); they are reachable here under the same names.

#include <string_view>

#include "framework/bmptoolbar.h"
#include "framework/resourcebitmap.h"

namespace shell {

// Draws the program's pictures before the first one is looked up.
struct PicturesRegistered {
    PicturesRegistered();
};

// The base of the main program's bitmap classes.
class ShellBitmap : private PicturesRegistered, public fw::ResourceBitmap {
public:
    explicit ShellBitmap(std::string_view resourceName) : fw::ResourceBitmap(resourceName) {}
};

}  // namespace shell

#define TARVIK_SHELL_BITMAP(Class, resourceName)        \
    class Class : public ::shell::ShellBitmap {         \
    public:                                             \
        Class() : ::shell::ShellBitmap(resourceName) {} \
    };

TARVIK_SHELL_BITMAP(BMPBRUTTO, "bmpBrutto")
TARVIK_SHELL_BITMAP(BMPNETTO, "bmpNetto")
TARVIK_SHELL_BITMAP(BMPPWKEY, "bmpPWKey")
TARVIK_SHELL_BITMAP(BMPREORGA, "bmpReorga")
TARVIK_SHELL_BITMAP(BMPSDKEY, "bmpSDKey")
TARVIK_SHELL_BITMAP(BMPSTATISTIK, "bmpStatistik")
TARVIK_SHELL_BITMAP(BMPTRESOR, "bmpTresor")
TARVIK_SHELL_BITMAP(BSPARTEALTVERTRAG, "BSPARTEALTVERTRAG")
TARVIK_SHELL_BITMAP(BSPARTEANTRAG, "BSPARTEANTRAG")
TARVIK_SHELL_BITMAP(BSPARTEANTRAGA, "BSPARTEANTRAGA")
TARVIK_SHELL_BITMAP(BSPARTEANTRAGN, "BSPARTEANTRAGN")
TARVIK_SHELL_BITMAP(BSPARTEANTRAGX, "BSPARTEANTRAGX")
TARVIK_SHELL_BITMAP(BSPARTEDECK, "BSPARTEDECK")
TARVIK_SHELL_BITMAP(BSPARTEEIGEN, "BSPARTEEIGEN")
TARVIK_SHELL_BITMAP(BSPARTEFRAGE, "BSPARTEFRAGE")
TARVIK_SHELL_BITMAP(BSPARTEFREMD, "BSPARTEFREMD")
TARVIK_SHELL_BITMAP(BSPARTERUHTA, "BSPARTERUHTA")
TARVIK_SHELL_BITMAP(BSPARTERUHTB, "BSPARTERUHTB")
TARVIK_SHELL_BITMAP(BSPARTESTORNO, "BSPARTESTORNO")
TARVIK_SHELL_BITMAP(BSPARTESTORNOG, "BSPARTESTORNOG")
TARVIK_SHELL_BITMAP(BSPARTEWIDERRUF, "BSPARTEWIDERRUF")
TARVIK_SHELL_BITMAP(CALC, "calc")
TARVIK_SHELL_BITMAP(CHAIN1, "Chain1")
TARVIK_SHELL_BITMAP(CHAIN2, "Chain2")
TARVIK_SHELL_BITMAP(DATTIME, "DatTime")
TARVIK_SHELL_BITMAP(DATUM, "datum")
TARVIK_SHELL_BITMAP(DECKAUFTR, "DeckAuftr")
TARVIK_SHELL_BITMAP(DISK1, "disk1")
TARVIK_SHELL_BITMAP(DISK1JA, "disk1ja")
TARVIK_SHELL_BITMAP(DISKETTE1, "Diskette1")
TARVIK_SHELL_BITMAP(EDITPICTURE, "EditPicture")
TARVIK_SHELL_BITMAP(EIGEN, "Eigen")
TARVIK_SHELL_BITMAP(EMAIL1, "EMail1")
TARVIK_SHELL_BITMAP(FAX, "Fax")
TARVIK_SHELL_BITMAP(FIRMA, "Firma")
TARVIK_SHELL_BITMAP(FLAG_A, "Flag_A")
TARVIK_SHELL_BITMAP(FLAG_D, "Flag_D")
TARVIK_SHELL_BITMAP(FREMD, "Fremd")
TARVIK_SHELL_BITMAP(DIVIR, "DIVIR")
TARVIK_SHELL_BITMAP(KVVERM, "KVVERM")
TARVIK_SHELL_BITMAP(LEER, "Leer")
TARVIK_SHELL_BITMAP(MEMO, "Memo")
TARVIK_SHELL_BITMAP(NATEUROP, "nateurop")
TARVIK_SHELL_BITMAP(OPBOY, "opboy")
TARVIK_SHELL_BITMAP(OPFRAU, "opfrau")
TARVIK_SHELL_BITMAP(OPGIRL, "opgirl")
TARVIK_SHELL_BITMAP(OPMANN, "opmann")
TARVIK_SHELL_BITMAP(PAPIERKORB, "Papierkorb")
TARVIK_SHELL_BITMAP(PFEIL, "pfeil")
TARVIK_SHELL_BITMAP(PFEIL2, "PFEIL2")
TARVIK_SHELL_BITMAP(PFEILDAT3, "Pfeildat3")
TARVIK_SHELL_BITMAP(PLUS1, "plus1")
TARVIK_SHELL_BITMAP(PLUS2, "plus2")
TARVIK_SHELL_BITMAP(RECHNER1, "Rechner1")
TARVIK_SHELL_BITMAP(SCHREIB1, "SCHREIB1")
TARVIK_SHELL_BITMAP(SELEKTAKTIV, "SELEKTAKTIV")
TARVIK_SHELL_BITMAP(SELEKTALLE, "SELEKTALLE")
TARVIK_SHELL_BITMAP(SELEKTKEIN, "SELEKTKEIN")
TARVIK_SHELL_BITMAP(SPBU, "spbu")
TARVIK_SHELL_BITMAP(SPHAFT, "sphaft")
TARVIK_SHELL_BITMAP(SPHAUSR, "sphausr")
TARVIK_SHELL_BITMAP(SPKFZ, "spkfz")
TARVIK_SHELL_BITMAP(SPKV, "spkv")
TARVIK_SHELL_BITMAP(SPLV, "splv")
TARVIK_SHELL_BITMAP(SPRS, "sprs")
TARVIK_SHELL_BITMAP(SPRUNGM, "Sprungm")
TARVIK_SHELL_BITMAP(TELEFON, "telefon")
TARVIK_SHELL_BITMAP(VERLJA, "VERLJA")
TARVIK_SHELL_BITMAP(VERLNEIN, "VERLNEIN")
TARVIK_SHELL_BITMAP(VERWD1, "VerwD1")
TARVIK_SHELL_BITMAP(VERWD11, "VerwD11")
TARVIK_SHELL_BITMAP(VIEWICON, "ViewIcon")
TARVIK_SHELL_BITMAP(VIEWLIST, "ViewList")
TARVIK_SHELL_BITMAP(VIEWREPORT, "ViewReport")
TARVIK_SHELL_BITMAP(VIEWSMALLICON, "ViewSmallIcon")

using BMPTOOLBAR = fw::BMPTOOLBAR;
using OBEN = fw::OBEN;
using UNTEN = fw::UNTEN;
