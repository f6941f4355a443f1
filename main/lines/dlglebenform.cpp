// The form of the life and private pension page: its controls, their places and texts.

#include "main/lines/dlgleben.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using namespace formrows;

// Holds the layout of the life and pension page as constant data: a table of controls, a form spec
// around it and the accessor that gives the spec to the page. Each row has its own id, its place
// and, where code must find it, a name; labels with nullptr as name are fixed text. The left
// column steps by 16 units from y 10 to 154, the right one starts at x 222, and the three text
// edits follow from y 182.
constexpr gui::ControlRow kDlglebenformRows[] = {
    label(100, nullptr, "Tarifbezeichnung:", 8, 10, 108),
    edit(101, "SLETARIFBEZ", 120, 10, 90, nullptr, kX20),
    label(102, "TXT2", "Versicherungssumme:", 8, 26, 108),
    number(103, "SLEVERSSUMME", 120, 26, 60),
    label(104, "TXT3", "Ablaufleistung:", 8, 42, 108),
    number(105, "SLEABLAUF", 120, 42, 60),
    label(106, "TXT16", "Kapitalabfindung incl. Gewinn:", 8, 58, 108),
    number(107, "SLEKAPABF", 120, 58, 60),
    label(108, nullptr, "Zusatz / Unfalltod:", 8, 74, 108),
    number(109, "SLEUNFALLTOD", 120, 74, 60),
    label(110, nullptr, "Beitragsbefreiung ab %", 8, 90, 108),
    number(111, "SLEBEFREIUNG", 120, 90, 20),
    label(112, nullptr, "BU-Rente ab % / jährlich", 8, 106, 108),
    number(113, "SLEBURENTEPRO", 120, 106, 20),
    number(114, "SLEBURENTE", 144, 106, 50),
    label(115, nullptr, "Dynamik %", 8, 122, 108),
    number(116, "SLEDYNAMIK", 120, 122, 30),
    label(117, nullptr, "Beitragszahlungsdauer:", 8, 138, 108),
    date(118, "SLEBEITRDAUER", 120, 138),
    label(119, nullptr, "Einmalzahlung:", 8, 154, 108),
    number(120, "SLEEINMALZAHL", 120, 154, 60),
    label(121, "TXT13", "Monatlich garantierte Rente:", 222, 10, 110),
    number(122, "SLEGARRENTE", 336, 10, 60),
    label(123, "TXT14", "                      ''   incl.Gewinn:", 222, 26, 110),
    number(124, "SLEGARRENTEG", 336, 26, 60),
    label(125, "TXT15", "Rentengarantiezeit in Jahren:", 222, 42, 110),
    number(126, "SLEGARANTIE", 336, 42, 20),
    check(127, "CHKVERZICHT", "Verzicht auf Kapitalisierung ?", 222, 60, 174),
    label(128, nullptr, "Bezugsberechtigung:", 8, 182, 108),
    edit(129, "SLEBEZUG", 120, 182, 220, nullptr, kX50),
    label(130, nullptr, "besondere Vereinbarung:", 8, 198, 108),
    edit(131, "SLEVEREINBAR", 120, 198, 220, nullptr, kX50),
    label(132, nullptr, "Abtretung an:", 8, 214, 108),
    edit(133, "SLEABTRETUNG", 120, 214, 220, nullptr, kX50),
};

// The spec refers to the table above, which has no written size, so a new row needs no count
// changed here. Places must stay inside 406 by 282: the right column ends at 396, from 336 + 60
// for its edits and 222 + 174 for the check box.
constexpr gui::FormSpec kDlglebenformForm{.name = "dlgLeben_vo",
                                          .caption = nullptr,
                                          .width = 406,
                                          .height = 282,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kDlglebenformRows};

}  // namespace

// Static, so it can be called before a page object exists. The reference is to a constant at
// namespace scope and stays valid for the whole run.
const gui::FormSpec& DLGLEBEN_VO::form() {
    return kDlglebenformForm;
}

}  // namespace lines
