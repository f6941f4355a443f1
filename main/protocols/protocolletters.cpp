// The protocol page's print and letter commands: the print choice (cover letter, protocol,
// broker mandate) and the contract data sheet of the chosen contract.
//
// Each letter is filled into a file of its own (documents::RTFREPLACE and the mandate fill-ins),
// opened in the word processor and entered in the document register. A letter that could not be
// filled (template missing, file not writable) is reported and neither opened nor registered,
// so no earlier letter is ever shown or filed in its place.

#include "framework/inifile.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/wordprocessor.h"
#include "main/protocols/rptprotokoll.h"
#include "main/protocols/tabprotokoll.h"
#include "main/reports/dlgdruckprotokoll.h"
#include "main/reports/recordframe.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/settingspage.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

// Goes into the mandate letter only when one of the national variants is chosen; for an
// international mandate the field is passed as an empty text.
constexpr const char* kNational =
    "Die Auswahl des geeigneten Versicherers durch den Versicherungsmakler ist ausschliesslich "
    "auf das Gebiet der Bundesrepublik Deutschland beschränkt und in das Prüf- und "
    "Auswahlverfahren werden nur solche Versicherer einbezogen, die Versicherungsschutz nach "
    "deutschen Bedingungen und deutschem Recht (Versicherungsvertragsgesetz) anbieten.";

bool element(const rt::Value& choice, std::size_t n) {
    return reports::choiceSet(choice, n);
}

void letterFailed(gui::Window* owner, const std::string& what) {
    gui::infoBox(owner, "QUENDOR",
                 what +
                     " konnte nicht erstellt werden: die Vorlage fehlt oder die Datei ließ "
                     "sich nicht schreiben.");
}

// The main window owns the customer window; without one the caller stands in.
gui::Window& mainWindowOf(gui::Window& page) {
    // Looks two levels up: the page's owner is taken as the customer window and that window's
    // owner as the main window. If the second level is missing the owner itself serves, and if
    // there is no owner at all, the page.
    gui::Window* window = page.owner();
    if (window != nullptr && window->owner() != nullptr) return *window->owner();
    return window != nullptr ? *window : page;
}

}  // namespace

// Files the letter under the contract line held in chosen_ at this moment, so it has to run before
// chosen_ changes. Callers use it only after the letter has been filled and opened.
void TABPROTOKOLL::registerLetter(const std::string& title) {
    reports::registerLetter(shell::programFolders(), {.origin = "K",
                                                      .adressnr = rt::trim(customerNumber()),
                                                      .versSparte = chosen_.versSparte,
                                                      .title = title});
}

// Gives no value both when there is no customer and when RTFREPLACE returns none, so the caller
// reports both in the same way. On success the value is what the word processor is then given to
// open.
std::optional<std::string> TABPROTOKOLL::DATEITEXTVERARBEITUNG() {
    dbf::DbServer* address = customer();
    if (address == nullptr) return std::nullopt;
    dbf::DbServer& a = *address;
    documents::GeneralLetter letter;
    letter.templateName = "BProtok1.rtf";
    letter.customerNumber = rt::trim(a.fieldText("ADRESSNR"));
    letter.anrede = rt::trim(a.fieldText("ANREDE"));
    letter.address = {a.fieldText("TITEL"),   a.fieldText("VNAME"), a.fieldText("NNAME"),
                      a.fieldText("STRASSE"), a.fieldText("LAND"),  a.fieldText("PLZ"),
                      a.fieldText("ORT")};
    letter.vermittNr = a.fieldText("VERMITTNR");
    letter.lizenznehmer = reports::letterheadLine(shell::programFolders());
    return documents::RTFREPLACE(this, letter);
}

// The choice has nine elements in use: 1 is the cover letter, 2 the protocol, 3 to 8 the mandate
// variants and 9 the alternative mandate form. The three parts run one after another and
// independently, so a letter that fails is reported and the next part still runs.
void TABPROTOKOLL::DATENSATZDRUCKEN() {
    dbf::DbServer* address = customer();
    if (address == nullptr) return;
    reports::DLGDRUCKPROTOKOLL dialog(this);
    dialog.show();
    const int mode = dialog.result();
    // Leaving the dialog with result 0, or without a choice array, ends the command before
    // anything is stored or printed. Any other result is handed on to the protocol printout as its
    // mode.
    if (mode == 0 || !dialog.CHOICE().isArray()) return;
    ADRUCKAUSWAHL(dialog.CHOICE());
    // This is a reference to the member, not a copy, so changing aDruckAuswahl_ further down would
    // change what the remaining branches see.
    const rt::Value& choice = aDruckAuswahl_;
    dbf::DbServer& a = *address;
    const std::string vname = rt::trim(a.fieldText("VNAME"));
    const std::string nname = rt::trim(a.fieldText("NNAME"));

    if (element(choice, 1)) {
        if (const std::optional<std::string> letter = DATEITEXTVERARBEITUNG()) {
            documents::openInWordProcessor(mainWindowOf(*this), *letter);
            registerLetter("Anschreiben zum Protokoll von " + vname + " " + nname);
        } else {
            letterFailed(this, "Das Anschreiben zum Protokoll");
        }
    }
    if (element(choice, 2)) {
        oVertrag_->setOrder(1);
        // The whole job is started by the constructor, so the object is needed only for this
        // block. It walks oVertrag_ and seeks in oProto_, which moves both tables off the rows
        // they stood on.
        RPTPROTOKOLL printout(this, mode, a, *oVertrag_, *oProto_);
    }
    bool mandate = false;
    // Elements 3 to 8 come in pairs: 3 and 4 private, 5 and 6 commercial, 7 and 8 both. Within a
    // pair the odd one is national and the even one international. With only 6 set, for example,
    // the kind becomes "gewerblichen" and national stays false.
    for (std::size_t n = 3; n <= 8; ++n) mandate = mandate || element(choice, n);
    if (mandate) {
        const std::string kind = element(choice, 3) || element(choice, 4) ? "privaten"
                                 : element(choice, 5) || element(choice, 6)
                                     ? "gewerblichen"
                                     : "privaten und gewerblichen";
        const bool national = element(choice, 3) || element(choice, 5) || element(choice, 7);
        const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
        documents::MandateLetter letter;
        // Element 9 decides the template here and the fill routine below; the two tests must stay
        // the same, or a template would be filled by the routine meant for the other.
        letter.templateName = element(choice, 9) ? "BMaklerQ.rtf" : "BMakler.rtf";
        letter.anrede = rt::trim(a.fieldText("ANREDE"));
        letter.address = {a.fieldText("TITEL"),   a.fieldText("VNAME"), a.fieldText("NNAME"),
                          a.fieldText("STRASSE"), a.fieldText("LAND"),  a.fieldText("PLZ"),
                          a.fieldText("ORT")};
        letter.privatGewerblich = kind;
        letter.national = national ? kNational : "";
        letter.haftung = ini.GETSTRING("Werte", "Haftung");
        letter.haftungText = ini.GETSTRING("Werte", "HaftungText");
        const documents::FilledLetter filled = element(choice, 9)
                                                   ? documents::RTFREPLACEMAKLER2(this, letter)
                                                   : documents::RTFREPLACEMAKLER(this, letter);
        if (filled) {
            documents::openInWordProcessor(mainWindowOf(*this), *filled);
            // The same kind text goes into the letter and into the register title, for example
            // "privaten Maklerauftrag national".
            registerLetter(kind + " Maklerauftrag " + (national ? "national" : "international"));
        } else {
            letterFailed(this, "Der Maklerauftrag");
        }
    }
    REFRESHTEXTE();
}

// A negative selected row means that nothing is selected in the list; the command then only asks
// for a selection and leaves chosen_ as it was.
void TABPROTOKOLL::PSHPREVIEW() {
    gui::ListView& view = list();
    const int row = view.selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst eine Versicherungssparte an!");
        return;
    }
    // The contract number is taken from the text of list column 3, so this index has to follow any
    // change in the list's column layout.
    chosen_.vNr = rt::val(view.rowText(row, 3));
    // The data sheet finds the contract by its number among all the customer's contracts.
    shell::runDialog("RPTVERTRAG", &mainWindowOf(*this),
                     {rt::Value(2), rt::Value(customerNumber()), rt::Value(chosen_.vNr),
                      rt::Value(false), rt::Value(true)});
    REFRESHTEXTE();
}

}  // namespace protocols
