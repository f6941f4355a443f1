// Starts the commission program step by step, runs its event loop and releases the value store.

#include "commission/shell/app.h"

#include <QApplication>
#include <QDir>

#include "commission/shell/helpfiles.h"
#include "commission/shell/shellstartup.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "framework/brush.h"
#include "framework/declaredkeys.h"
#include "framework/hiddenrecordsnotice.h"
#include "framework/setasidenotice.h"
#include "framework/gatewait.h"
#include "framework/tableinuse.h"
#include "framework/confirmedoffice.h"
#include "framework/officefolders.h"
#include "framework/changegroups.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "framework/globalstore.h"
#include "framework/gridbrush.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "framework/serviceregistry.h"
#include "platform/os/paths.h"
#include "platform/report/pdftarget.h"

namespace prov {

std::string mainWindowCaption() {
    return "Quessa Version 1.0   -   Copyright © 2003 Quendor Software";
}

APP::APP(std::string programFolder) : folder_(std::move(programFolder)) {
    if (folder_.empty()) folder_ = os::currentFolder();
}

APP::~APP() {
    shutDown();
}

WINSHELL& APP::startUp() {
    applyRuntimeDefaults();
    // All the start sets aside is named in one box, however many there are.
    fw::SetAsideGathering setAside(fw::SetAsideGathering::Ending::OneBox);
    setProgramFolder(folder_);
    // A restore of the main program that was killed (it puts files into the program folder and
    // the data folder) is finished before anything is written or opened: undone when it had
    // not put every file in place (the data are the ones from before it, never partly the
    // restored ones), else its index run over both folders is completed behind a progress
    // dialog; whatever it left in the folders goes.
    // Every table file below the office's folders is reached through them, with no link at any
    // step between.
    // The office's folders are opened once and held for the run; an address folder outside the
    // program folder only once the clerk confirmed it here.
    const fw::StartOffice start = fw::confirmedOffice(programFolder());
    const fw::OfficeFolders& office = start.office;
    const std::shared_ptr<const fw::HeldOffice> held = fw::holdOffice(office);
    // While another workstation's reorganisation holds the office no table of it is opened:
    // this start says so once and ends, and a run that begins later refuses its tables to every
    // window of this program.
    schema::refuseTablesBeingReorganised();
    // A save or a window that waits for another workstation's save says so and keeps painting.
    fw::showGateWaits();
    if (const std::string run = schema::officeReorganisedText(office.dataFolders()); !run.empty()) {
        gui::infoBox(nullptr, "Hinweis", run);
        shell_ = std::make_unique<WINSHELL>(nullptr, false);
        shell_->close();
        return *shell_;
    }
    fw::finishInterruptedRestoreAtStart(office);
    installHelpFiles(programFolder());
    // A data folder that leads somewhere else is not worked in: the program says so and ends.
    if (const std::string linked = linkedDataFolder(); !linked.empty()) {
        gui::errorBox(nullptr, kLinkedDataFolderTitle, linked);
        shell_ = std::make_unique<WINSHELL>(nullptr, false);
        shell_->close();
        return *shell_;
    }
    prepareDataFolder(*held);
    // A table replacement a killed program left half done (a reorganisation, a copy) is
    // settled in every table of the office before anything opens them.
    fw::settlePendingReplacements(office);
    // So is a save over several tables a killed program left unfinished: every table of its
    // group as before it. From now on every open of one of those tables for writing looks too.
    fw::settlePendingChanges(office);
    dbf::dbSettings().changeGroups = fw::officeChangeGroups(office);
    QDir::setCurrent(QString::fromStdString(programFolder()));
    warnWhenMainProgramMissing();
    provideFirstStartTable();

    shell_ = std::make_unique<WINSHELL>(nullptr, false);
    if (!createUserTablesWhenMissing()) {
        // The user table is lost: the program ends before anyone can log in.
        shell_->close();
        return *shell_;
    }
    readProgramSettings();
    nameFirmAsDocumentAuthor();
    fw::setGridBrushSource([]() -> std::optional<gui::Color> {
        const rt::Value brush = GETGLOBAL("BRUSHBB");
        if (!brush.isObject()) return std::nullopt;
        return shell::colorOf(brush, kDefaultRowColour);
    });
    fw::runRoutine("FUNKTIONENEINLESEN", *shell_);

    setAside.told();
    shell_->setCaption(mainWindowCaption());
    shell_->SHOW(1);
    return *shell_;
}

void APP::START() {
    WINSHELL& shell = startUp();
    if (!shell.isDestroyed()) QApplication::exec();
    shutDown();
}

void APP::shutDown() {
    if (ended_) return;
    ended_ = true;
    if (shell_ && !shell_->isDestroyed()) shell_->close();
    shell_.reset();
    fw::setGridBrushSource({});
    report::setDocumentAuthorSource({});
    fw::releaseDeclaredKeys();
    fw::stopTellingHiddenRecords();
    fw::stopTellingSetAsideEntries();
    fw::releaseOffice();
    dbf::dbSettings().changeGroups.clear();
    dbf::dbSettings().openRefusal = nullptr;
    fw::stopShowingGateWaits();
    AXITGLOBAL();
}

}  // namespace prov
