// The main program's life: start-up with its settings and control tables, the main window, the end.
#include "main/shell/app.h"

#include <QApplication>
#include <QDir>

#include <sys/stat.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/declaredkeys.h"
#include "framework/hiddenrecordsnotice.h"
#include "framework/sharedtables.h"
#include "framework/firmname.h"
#include "framework/inifile.h"
#include "framework/changegroups.h"
#include "framework/pendingreplacements.h"
#include "framework/setasidenotice.h"
#include "framework/gatewait.h"
#include "framework/tableinuse.h"
#include "framework/confirmedoffice.h"
#include "framework/officefolders.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "main/shell/brush.h"
#include "main/shell/errorreport.h"
#include "main/shell/errorruntime.h"
#include "main/shell/foldercheck.h"
#include "main/shell/globalstore.h"
#include "main/shell/helpfiles.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shippedtables.h"
#include "main/shell/winshell.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/report/pdftarget.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace {

// The exit code of a start refused because the program folder cannot be written.
constexpr int kFolderRefusedExitCode = 1;

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string joinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        if (!text.empty()) text.append("\r\n");
        text.append(line);
    }
    return text;
}

void showNetworkHint() {
    std::string uncLine = "einem sog. UNC-Pfadnamen versehen (";
    uncLine.append(PROGRAMMPFAD);
    uncLine.append(").");
    gui::infoBox(
        nullptr, "Netzwerk-Hinweis",
        joinLines({"Sie haben Tarvik auf einem Netzlaufwerk installiert und dieses Laufwerk mit",
                   uncLine,
                   "Damit Tarvik im Netzwerk betrieben werden kann, ist es zwingend erforderlich",
                   "dem Netzlaufwerk einen eindeutigen freien Laufwerksbuchstaben (C: bis Z:)",
                   "zuzuordnen!",
                   "Es wird empfohlen, Tarvik zu beenden und eine korrekte Laufwerkszuordnung",
                   "vorzunehmen. Fragen Sie ggfls. Ihren Netzwerkadministrator !"}));
}

// Creates each text folder and the commission folder one level deep when missing, through the
// office's folders held; a folder whose parent is missing (or refused) stays uncreated, without
// a word.
void createWorkFolders(const fw::HeldOffice& office) {
    if (const os::Folder* texts = office.folder(fw::OfficePart::Texts)) {
        for (const char* folder : {"Kunden", "Vermitt", "Gesell"}) texts->childMade(folder);
    }
    office.made(fw::OfficePart::Commission);
}

bool readFirstStart(const std::string& steuB) {
    dbf::DbServer table;
    if (!table.open(steuB, /*shared=*/true)) return false;
    table.goTop();
    const bool first = !table.eof() && table.fieldGet("START").asNumber() == 0;
    table.close();
    return first;
}

int readMasterPasswordFlag(const std::string& steuer) {
    dbf::DbServer table;
    if (!table.open(steuer, /*shared=*/true)) return 0;
    table.goTop();
    // The scrambled bytes as stored: any byte but a blank means a password is set.
    const bool set = !table.eof() && !rt::isBlank(rt::trim(table.fieldGetRaw("MPW")));
    table.close();
    return set ? 1 : 0;
}

}  // namespace

namespace shell {

bool isNetworkPathName(const std::string& folder) {
    const std::string text = rt::ltrim(folder);
    return text.rfind("\\\\", 0) == 0 || text.rfind("//", 0) == 0;
}

}  // namespace shell

APP::APP(std::string programFolder) : folder_(std::move(programFolder)) {
    if (folder_.empty()) folder_ = os::currentFolder();
}

APP::~APP() {
    shutDown();
}

void APP::START() {
    try {
        if (startUp()) {
            WINSHELL& shell = openMainWindow();
            // An error aborted during start-up may already have asked for the end.
            if (!shell.isDestroyed() && !shell::quitRequested()) QApplication::exec();
        }
    } catch (const rt::AbortError&) {
        // An error aborted while no event loop ran (during start-up): the program ends here,
        // through its shut-down like every other end.
    }
    shutDown();
}

bool APP::startUp() {
    if (started_) return !refused_;
    started_ = true;
    PROGRAMMPFAD = withSeparator(folder_);
    ERRORLOGFOLDER(PROGRAMMPFAD);
    // Records marked as deleted are hidden for the whole run; tables open shared.
    dbf::dbSettings().hideDeleted = true;
    dbf::dbSettings().sharedByDefault = true;
    // An index with another key than its table declares is rebuilt or refused, and told; the
    // commission tables this program writes into are held to the keys they are declared with.
    fw::holdIndexesToDeclaredKeys(schema::allTables(),
                                  schema::commissionTablesTheMainProgramOpens());
    // Records a table's header does not count are named once, when the table is first opened.
    fw::tellHiddenRecords();
    // What stood in the way where the table engine makes a file is set aside and named: all
    // the start sets aside in one box at its end, however many there are.
    fw::tellSetAsideEntries();
    fw::SetAsideGathering setAside(fw::SetAsideGathering::Ending::OneBox);

    // A folder the program cannot write into is told once, before anything is written, and
    // the program ends with the folder as it found it.
    const shell::FolderCheck check = shell::checkProgramFolder(PROGRAMMPFAD);
    if (check.trouble != shell::FolderCheck::None) {
        refused_ = true;
        gui::errorBox(nullptr, shell::folderCheckTitle(check),
                      shell::folderCheckText(check, PROGRAMMPFAD));
        shell::setErrorLevel(kFolderRefusedExitCode);
        return false;
    }

    if (shell::isNetworkPathName(PROGRAMMPFAD)) showNetworkHint();

    // A restore that was killed is finished before any table is opened or any window shown:
    // undone when it had not put every file in place (the data are the ones from before it,
    // never partly the restored ones), else its index run is completed behind a progress
    // dialog; whatever it left in the folders goes.
    // The office's folders are opened once and held for the run; an address folder outside the
    // program folder only once the clerk confirmed it here. Every table file below them is
    // reached through them, with no link at any step between.
    const fw::StartOffice start = fw::confirmedOffice(PROGRAMMPFAD);
    const fw::OfficeFolders& office = start.office;
    const std::shared_ptr<const fw::HeldOffice> held = fw::holdOffice(office);
    // While another workstation's reorganisation holds the office no table of it is opened:
    // this start says so once and ends, and a run that begins later refuses its tables to every
    // window of this program.
    schema::refuseTablesBeingReorganised();
    // A save or a window that waits for another workstation's save says so and keeps painting.
    fw::showGateWaits();
    // Every window, list, search, evaluation and printout reads the tables of a group as no
    // save of another workstation leaves them half.
    fw::readUnderGates();
    if (const std::string run = schema::officeReorganisedText(office.dataFolders()); !run.empty()) {
        refused_ = true;
        gui::infoBox(nullptr, "Hinweis", run);
        return false;
    }
    fw::finishInterruptedRestoreAtStart(office);

    // A new installation: the tables that come with the program.
    shell::createMissingShippedTables(PROGRAMMPFAD);

    fw::INIFILE tarvikIni(shell::settingsFile(shell::kTarvikIni));
    // The address folder is the one the start read and the clerk confirmed, never what
    // Tarvik.ini says by now. A folder the clerk declined is not worked in: the program folder's
    // address data, and the settings where the clerk chooses the folder; a folder named that
    // holds no address data leads there too (below).
    if (start.addressDeclined)
        DATENPFAD = PROGRAMMPFAD;
    else if (office.separateAddress())
        DATENPFAD = withSeparator(office.address);
    else
        DATENPFAD = start.addressNamed;

    GETSETGLOBAL("PATHTEXTE", fw::officePartPath(PROGRAMMPFAD, fw::OfficePart::Texts));
    GETSETGLOBAL("PATH", PROGRAMMPFAD);
    GETSETGLOBAL("PATHORVATH", DATENPFAD);

    INFOANZEIGE = shell::infoPanelShown(tarvikIni.GETSTRING("Info", "Anzeige"));

    URSPRUNG.clear();
    GETSETGLOBAL("DURSPRUNG", URSPRUNG);

    fw::INIFILE waehrungIni(shell::settingsFile(shell::kWaehrungIni));
    LANDNAME = shell::landNameFor(waehrungIni.GETSTRING("Land", "Country"));
    WAEHRUNGSANZEIGE =
        shell::displayCurrencyFor(waehrungIni.GETSTRING("Darstellung", "Anzeige"), LANDNAME);

    SETGLOBAL("BRUSHBB",
              BRUSH::make(shell::gridBackgroundFor(tarvikIni.GETSTRING("BBColor", "R"),
                                                   tarvikIni.GETSTRING("BBColor", "G"),
                                                   tarvikIni.GETSTRING("BBColor", "B"))));

    createWorkFolders(*held);
    shell::installHelpFiles(PROGRAMMPFAD);
    PROVPFAD = fw::officePartPath(PROGRAMMPFAD, fw::OfficePart::Commission);
    QDir::setCurrent(QString::fromStdString(PROGRAMMPFAD));

    const os::Folder* mail = held->folder(fw::OfficePart::Mail);
    const std::optional<struct stat> mailer =
        mail == nullptr ? std::nullopt : mail->entry("Mailer.ini");
    MAILERVORHANDEN = mailer && S_ISREG(mailer->st_mode);
    MAILPFAD =
        MAILERVORHANDEN ? fw::officePartPath(PROGRAMMPFAD, fw::OfficePart::Mail) : std::string();

    if (start.addressDeclined || !os::fileExists(os::joinPath(DATENPFAD, "Adressen.dbf"))) {
        DATENPFAD = PROGRAMMPFAD;
        settingsDue_ = true;
    }

    // A table replacement a killed program left half done (a reorganisation, a copy) is
    // settled in every table of the office before anything opens them.
    fw::settlePendingReplacements(office);
    // So is a save over several tables a killed program left unfinished: every table of its
    // group as before it. From now on every open of one of those tables for writing looks too.
    fw::settlePendingChanges(office);
    dbf::dbSettings().changeGroups = fw::officeChangeGroups(office);

    BERUFEEINLESEN();
    EINLESENVERMITTLER();
    EINLESENGESELLSCHAFTEN();

    const std::string steuB = os::joinPath(PROGRAMMPFAD, "SteuB.dbf");
    firstStart_ = readFirstStart(steuB);
    counter_ = std::make_unique<shell::CopyCounter>(PROGRAMMPFAD);
    counter_->resetWhenAlone();
    counter_->countIn();

    MASTERPWAKTIV =
        firstStart_ ? 0 : readMasterPasswordFlag(os::joinPath(PROGRAMMPFAD, "Steuer.DBF"));
    // The PDF files name the firm as their author, from the folders of the moment.
    report::setDocumentAuthorSource([] { return fw::firmName(shell::programFolders()); });
    return true;
}

WINSHELL& APP::openMainWindow() {
    if (!shell_) {
        shell_ = std::make_unique<WINSHELL>(nullptr, settingsDue_);
        shell_->setCaption("TARVIK  by  QUENDOR");
        shell_->SHOW(1);
    }
    return *shell_;
}

void APP::shutDown() {
    if (!started_ || ended_) return;
    ended_ = true;
    // A refused folder is left as it was found: no access time, no copy count.
    if (!refused_) {
        fw::INIFILE tarvikIni(shell::settingsFile(shell::kTarvikIni));
        tarvikIni.WRITESTRING("System", "LetzterZugriff",
                              shell::lastAccessText(rt::today(), rt::timeOfDay()));
    }
    if (counter_) counter_->countOut();
    shell_.reset();
    report::setDocumentAuthorSource({});
    fw::releaseDeclaredKeys();
    fw::stopTellingHiddenRecords();
    fw::stopTellingSetAsideEntries();
    fw::releaseOffice();
    dbf::dbSettings().changeGroups.clear();
    dbf::dbSettings().openRefusal = nullptr;
    fw::stopShowingGateWaits();
    fw::stopReadingUnderGates();
    AXITGLOBAL();
}
