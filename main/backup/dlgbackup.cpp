// The backup dialog: its settings, the space needed and free, the week's log, backup and restore.
#include "main/backup/dlgbackup.h"

#include <QTableView>

#include <optional>

#include "framework/dateiordner.h"
#include "framework/editclasses.h"
#include "framework/gridbrush.h"
#include "framework/mlgradienttitel.h"
#include "framework/restore/log.h"
#include "framework/sleselection0.h"
#include "main/backup/backuplog.h"
#include "main/backup/backupmessages.h"
#include "main/backup/backupoutcome.h"
#include "main/backup/backupswap.h"
#include "main/backup/backuptarget.h"
#include "framework/dialogframe.h"
#include "main/schema/reorgguard.h"
#include "platform/grid/column.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/cursor.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "support/skarn/skarn.h"

namespace schema {

namespace {

using detail::kBold;
using gui::ControlKind;

// The names tie the rows to the code: the constructor fetches controls by them, and the command
// table of DLGBACKUP uses the same names for its buttons. Positions are relative to the form and
// not to the enclosing group box: GRPAUTOMATISCH spans x 11 to 200 inside GRPEINSTELLUNGEN, which
// spans 4 to 206.
constexpr gui::ControlRow kDlgbackupRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCBACKUP",
     .x = 4,
     .y = 4,
     .width = 496,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRPEINSTELLUNGEN",
     .text = "Aktuelle Einstellungen",
     .x = 4,
     .y = 32,
     .width = 202,
     .height = 153,
     .font = &kBold},
    {.id = 102,
     .kind = ControlKind::GroupBox,
     .name = "GRPSTATUS",
     .text = "Status 'Datensicherung'",
     .x = 208,
     .y = 32,
     .width = 292,
     .height = 153,
     .font = &kBold},
    {.id = 103,
     .kind = ControlKind::CustomControl,
     .name = "BBBACKUP",
     .x = 213,
     .y = 43,
     .width = 282,
     .height = 136,
     .className = "bBrowser"},
    {.id = 104,
     .kind = ControlKind::GroupBox,
     .name = "GRPAUTOMATISCH",
     .x = 11,
     .y = 41,
     .width = 189,
     .height = 27},
    {.id = 105,
     .kind = ControlKind::CheckBox,
     .name = "CHKAUTO",
     .text = "Automatische Datensicherung bei Programmende",
     .x = 18,
     .y = 51,
     .width = 180,
     .height = 11},
    {.id = 106,
     .kind = ControlKind::GroupBox,
     .name = "GRPHINWEIS",
     .x = 11,
     .y = 72,
     .width = 189,
     .height = 44},
    {.id = 107,
     .kind = ControlKind::CheckBox,
     .name = "CHKHINWEIS",
     .text = "Erinnerung bei Programmende",
     .x = 18,
     .y = 83,
     .width = 156,
     .height = 11},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXTHINWEIS",
     .text = "Beim Verlassen des Programmes werden Sie an die Datensicherung erinnert",
     .x = 30,
     .y = 94,
     .width = 157,
     .height = 16},
    {.id = 109,
     .kind = ControlKind::GroupBox,
     .name = "GRPVERZEICHNIS",
     .text = "Sicherungsverzeichnis",
     .x = 11,
     .y = 120,
     .width = 189,
     .height = 59,
     .font = &kBold},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHVERZEICHNIS",
     .text = "...",
     .x = 184,
     .y = 131,
     .width = 13,
     .height = 12},
    detail::okButtonRow(111, 448, 226),
    detail::cancelButtonRow(112, 388, 226),
    {.id = 113,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEVERZEICHNIS",
     .x = 16,
     .y = 131,
     .width = 165,
     .height = 12,
     .style = gui::style::ReadOnly,
     .className = "SLESELECTION0"},
    {.id = 114,
     .kind = ControlKind::GroupBox,
     .name = "GRPFUNKTIONEN",
     .text = "Funktionen 'Datensicherung'",
     .x = 4,
     .y = 189,
     .width = 497,
     .height = 32,
     .font = &kBold},
    {.id = 115,
     .kind = ControlKind::PushButton,
     .name = "PSHBACKUP",
     .text = "Daten sichern",
     .x = 11,
     .y = 201,
     .width = 97,
     .height = 12},
    {.id = 116,
     .kind = ControlKind::PushButton,
     .name = "PSHRESTORE",
     .text = "Gesicherte Daten wiederherstellen",
     .x = 207,
     .y = 201,
     .width = 122,
     .height = 12},
    {.id = 117,
     .kind = ControlKind::FixedText,
     .name = "TXTFREIEKAP",
     .text = "Freie Speicherkapazität:",
     .x = 16,
     .y = 149,
     .width = 80,
     .height = 12},
    {.id = 118,
     .kind = ControlKind::FixedText,
     .name = "TXTNOTWENDIGEKAP",
     .text = "Benötigte Speicherkapazität:",
     .x = 16,
     .y = 164,
     .width = 96,
     .height = 12},
    {.id = 119,
     .kind = ControlKind::FixedText,
     .name = "TXTFREI",
     .text = "0 KB",
     .x = 111,
     .y = 149,
     .width = 79,
     .height = 12},
    {.id = 120,
     .kind = ControlKind::FixedText,
     .name = "TXTBEDARF",
     .text = "0 KB",
     .x = 111,
     .y = 164,
     .width = 79,
     .height = 12},
};

// A control added to the rows has to fit into this size; the widest group box now ends at x 501 of
// 504.
constexpr gui::FormSpec kDlgbackupForm{.name = "dlgBackup_vo",
                                       .caption = "Tarvik-Datensicherung",
                                       .width = 504,
                                       .height = 243,
                                       .controls = kDlgbackupRows};

bool folderExists(const std::string& folder) {
    // The test for an empty text comes first, so a folder not yet set counts as missing whatever
    // the system says about an empty path.
    return !folder.empty() && IsDirectoryExist(os::nativePath(folder).c_str());
}

// Of the messages the runs and the starts write into the log, the one that needs the widest cell.
std::string widestLogMessage(const QAbstractItemView& view) {
    // Measured in pixels as the view would draw the text, because the longest message by character
    // count need not be the widest. A message newly written into the log has to be added to this
    // list, or its column may cut it off.
    std::string widest;
    int pixels = 0;
    for (std::string_view message :
         {detail::kBackupLogDone, detail::kBackupLogFailed, detail::kBackupLogIncomplete,
          fw::kRestoreLogRunning, fw::kRestoreLogDone, fw::kRestoreLogFailed,
          fw::kRestoreLogIndexesLeft, fw::kRestoreLogFinishedAtStart,
          fw::kRestoreLogIndexesFailedAtStart, fw::kRestoreLogUndoneAtStart,
          fw::kRestoreLogNotFinished}) {
        const int width =
            gui::cellWidth(view, QString::fromUtf8(message.data(), qsizetype(message.size())));
        // Strictly greater, so the first of two equally wide messages is kept.
        if (width > pixels) {
            pixels = width;
            widest = std::string(message);
        }
    }
    return widest;
}

// Why "Daten sichern" or "Gesicherte Daten wiederherstellen" is grey, and what to do: told when
// the clerk clicks the grey button.
constexpr const char* kRestoreNoFolderWhy =
    "Wählen Sie zuerst mit „...“ das Sicherungsverzeichnis. Auf einem neuen Rechner ist es das "
    "Verzeichnis, in das der alte Rechner gesichert hat (z. B. ein USB-Stick); danach wählen "
    "Sie dort den Wochentag, dessen Sicherung wiederhergestellt werden soll.";
// Given to both buttons when the settings name no existing folder, and later to the restore button
// when the folder is missing although the log already holds a backup.
constexpr const char* kFolderWhy =
    "Wählen Sie zuerst mit „...“ ein gültiges Sicherungsverzeichnis.";
// The folder exists in this case, and the log holds a backup, but the current entry is none.
constexpr const char* kRestoreEntryWhy =
    "Markieren Sie im Protokoll einen Eintrag mit Datensicherung.";

// The question before a restore replaces the firm's data with those of the backup.

std::string restoreQuestion(rt::Date day) {
    // Names date and weekday together, so that a clerk who marked the wrong row can notice it
    // before the data are replaced.
    return "Sollen die Daten der Datensicherung vom " + rt::dtoc(day) + " (" +
           std::string(rt::dayName(day.dow())) +
           ") wiederhergestellt werden?\r\nAlle seitdem erfassten und geänderten Daten gehen "
           "dabei verloren.";
}

}  // namespace

// This class adds no commands of its own; the buttons get their handlers in the table of DLGBACKUP
// below.
TARVIK_COMMAND_TABLE(DLGBACKUP_VO, gui::DialogWindow)

DLGBACKUP_VO::DLGBACKUP_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // The rows name window classes such as MLGRADIENTTITEL, SLESELECTION0 and bBrowser, so these
    // are registered before the frame is built from them.
    fw::registerTitleBarClasses();
    fw::registerEditClasses();
    grid::registerGridClasses();
    detail::buildDialogFrame(*this, kDlgbackupForm);
    // The pointers are looked up once, after the frame has made the controls. The code below tests
    // the title and the browser for null before use, but takes the other controls as present.
    ccBackup_ = control<fw::MLGRADIENTTITEL>("CCBACKUP");
    bbBackup_ = control<grid::Browser>("BBBACKUP");
    chkAuto_ = control<gui::CheckBox>("CHKAUTO");
    chkHinweis_ = control<gui::CheckBox>("CHKHINWEIS");
    txtHinweis_ = control<gui::FixedText>("TXTHINWEIS");
    pshBackup_ = control<gui::PushButton>("PSHBACKUP");
    pshRestore_ = control<gui::PushButton>("PSHRESTORE");
    sleFolder_ = control<fw::SLESELECTION0>("SLEVERZEICHNIS");
    txtFrei_ = control<gui::FixedText>("TXTFREI");
    txtBedarf_ = control<gui::FixedText>("TXTBEDARF");
}

// The names are looked up as text. The end of a backup or restore run finds REFRESHBACKUPDATEN in
// its owner's table this way and does nothing when it is absent, so a renamed entry would leave
// the log display stale without an error.
TARVIK_COMMAND_TABLE(DLGBACKUP, DLGBACKUP_VO, {"PSHOK", &DLGBACKUP::PSHOK},
                     {"PSHABBRECHEN", &DLGBACKUP::PSHABBRECHEN},
                     {"PSHVERZEICHNIS", &DLGBACKUP::PSHVERZEICHNIS},
                     {"PSHBACKUP", &DLGBACKUP::PSHBACKUP}, {"PSHRESTORE", &DLGBACKUP::PSHRESTORE},
                     {"EINSTELLUNGENLESEN", &DLGBACKUP::EINSTELLUNGENLESEN},
                     {"EINSTELLUNGENSCHREIBEN", &DLGBACKUP::EINSTELLUNGENSCHREIBEN},
                     {"REFRESHSPEICHERANZEIGE", &DLGBACKUP::REFRESHSPEICHERANZEIGE},
                     {"REFRESHBACKUPDATEN", &DLGBACKUP::REFRESHBACKUPDATEN})

DLGBACKUP::DLGBACKUP(gui::Window* owner, const BackupContext& ctx)
    : DLGBACKUP_VO(owner),
      ctx_(ctx),
      log_(std::make_unique<dbf::DbServer>(&ctx.data.files())),
      settings_(ctx.data.pathIn(Folder::Program, "Backup.ini")) {
    if (ccBackup_ != nullptr) {
        ccBackup_->TITEL("Datensicherung");
        ccBackup_->REFRESH();
    }
    // From here on a null log_ means that there is no usable log. The browser then stays empty,
    // and neither a backup nor a restore is started, since both write their entry into it.
    if (!openBackupLog(ctx_, *log_)) log_.reset();
    // The clerk is at the dialog: a document outside the office at a place not confirmed yet is
    // asked about before a backup reads it.
    ctx_.askAboutDocuments = true;
    pshRestore_->disable();
    // The order matters: the settings fill folder_ and the folder field, the space display reads
    // folder_ and may clear both, and followCurrentEntry at the end judges the restore button by
    // what the field then holds.
    EINSTELLUNGENLESEN();
    REFRESHSPEICHERANZEIGE();

    // The log, oldest entry first, every second entry shaded.
    if (bbBackup_ != nullptr && log_) {
        bbBackup_->Use(log_.get(), {"Datum", "Zeit", "Meldung", "Groesse"});
        // The columns are headed in words, not by the fields' names.
        for (const auto& [field, caption] :
             {std::pair{"Datum", "Datum"}, std::pair{"Zeit", "Zeit"},
              std::pair{"Meldung", "Meldung"}, std::pair{"Groesse", "Größe"}}) {
            // A column the browser does not have is passed over and gets no caption.
            if (grid::Column* column = bbBackup_->GetColumn(field)) column->Caption(caption);
        }
        // Every message a run writes is read whole, the longest a start writes included; the
        // time takes no more room than it shows, so that the message fits beside it.
        if (grid::Column* time = bbBackup_->GetColumn("Zeit"))
            time->Width(gui::cellWidth(*bbBackup_->view(), QStringLiteral("00:00:00 Uhr")));
        if (grid::Column* message = bbBackup_->GetColumn("Meldung"))
            message->WidestValue(widestLogMessage(*bbBackup_->view()));
        bbBackup_->CurrentMode(49);
        bbBackup_->RowHeight(20);
        // Rows are counted in the log's current order, so the entries 2, 4, 6 and so on get the
        // brush and the odd ones keep the plain background.
        bbBackup_->ColorCondition().Add(grid::ColorCondition("Server:OrderKeyNo%2=0", log_.get(),
                                                             std::nullopt, fw::gridBrush()));
        // Comes after the captions, widths and row height, so that the layout is worked out from
        // their final values.
        bbBackup_->Recalculate();
        bbBackup_->Refresh();
    }
    // Stands outside the block above, so the restore button gets its state and its explanation
    // even when there is no log or no browser.
    followCurrentEntry();
}

DLGBACKUP::~DLGBACKUP() {
    // The browser reads its rows from log_, so it is detached before the server is closed and
    // later freed. The cast gives the null pointer the server type.
    if (bbBackup_ != nullptr) bbBackup_->Use(static_cast<dbf::DbServer*>(nullptr));
    if (log_) log_->close();
}

void DLGBACKUP::destroy() {
    // The same order as in the destructor, and before the base class takes the window down while
    // the browser is still attached.
    if (bbBackup_ != nullptr) bbBackup_->Use(static_cast<dbf::DbServer*>(nullptr));
    if (log_) log_->close();
    DLGBACKUP_VO::destroy();
}

void DLGBACKUP::EINSTELLUNGENLESEN() {
    // Only "JA", in upper or lower case, switches the automatic backup on; a missing or different
    // value counts as off. It also wins over the reminder: with both set to "JA" in the file, the
    // reminder is shown unchecked.
    if (rt::upper(settings_.GETSTRING("Sicherung", "Auto")) == "JA") {
        chkAuto_->setChecked(true);
        chkHinweis_->setChecked(false);
    } else {
        chkAuto_->setChecked(false);
        chkHinweis_->setChecked(rt::upper(settings_.GETSTRING("Erinnerung", "Hinweis")) == "JA");
    }
    folder_ = rt::alltrim(settings_.GETSTRING("Backupverzeichnis", "Backup"));
    // The reminder and its explanation can be used only while the automatic backup is off, the
    // same rule BUTTONCLICK applies after a click.
    chkHinweis_->setEnabled(!chkAuto_->isChecked());
    txtHinweis_->setEnabled(!chkAuto_->isChecked());
    sleFolder_->setText(folder_);
    // This only disables. The backup button is enabled again by the choice of a folder, the
    // restore button by followCurrentEntry, which also looks at the log.
    if (!folderExists(folder_)) {
        pshBackup_->disable(kFolderWhy);
        pshRestore_->disable(kFolderWhy);
    }
}

void DLGBACKUP::EINSTELLUNGENSCHREIBEN() {
    const bool automatic = chkAuto_->isChecked();
    settings_.WRITESTRING("Sicherung", "Auto", automatic ? "JA" : "NEIN");
    // The reminder is written as "NEIN" whenever the automatic backup is on, so the file never
    // holds both as "JA" after a save.
    settings_.WRITESTRING("Erinnerung", "Hinweis",
                          !automatic && chkHinweis_->isChecked() ? "JA" : "NEIN");
    // Taken from the field and not from the member, so what is saved is what the clerk sees; a
    // cleared field saves an empty folder.
    folder_ = rt::alltrim(sleFolder_->text());
    settings_.WRITESTRING("Backupverzeichnis", "Backup", folder_);
}

void DLGBACKUP::REFRESHSPEICHERANZEIGE() {
    const std::uint64_t needed = SPEICHERBEDARF(ctx_);
    const std::uint64_t free = SPEICHERPLATZ(ctx_, folder_);
    txtBedarf_->setText(KBGROESSE(needed));
    txtFrei_->setText(KBGROESSE(free));
    // Equal sizes are refused too, as DATENBACKUP does: 5000 KB needed with 5000 KB free is too
    // little. With no folder set there is nothing to reject and the box is left out.
    if (needed >= free && !folder_.empty()) {
        gui::infoBox(this, backuptext::kHinweisTitle, backuptext::kDriveTooSmallText);
        // Member and field are cleared together, since followCurrentEntry reads the field. A
        // caller has to run it afterwards, or the restore button would still go by the rejected
        // folder.
        folder_.clear();
        sleFolder_->setText("");
    }
}

void DLGBACKUP::REFRESHBACKUPDATEN() {
    if (bbBackup_ != nullptr) bbBackup_->Refresh();
    // A run moves the log back to its first entry, so the button is judged again by the entry that
    // is current now.
    followCurrentEntry();
}

void DLGBACKUP::followCurrentEntry() {
    // Read from the field, so a folder cleared there counts as missing at once, before the
    // settings are saved.
    const bool folder = folderExists(rt::alltrim(sleFolder_->text()));
    // Without a logged backup no entry can be marked, so an existing folder alone is enough to
    // enable the restore. PSHRESTORE then asks for the weekday folder instead.
    const bool newComputer = !backupLogged();
    // A grey button says why, and on a new computer what to do.
    if (folder && (onBackupEntry() || newComputer))
        pshRestore_->enable();
    else
        pshRestore_->disable(!folder && newComputer ? kRestoreNoFolderWhy
                             : !folder              ? kFolderWhy
                                                    : kRestoreEntryWhy);
}

bool DLGBACKUP::backupLogged() const {
    // A server of its own walks through the entries, so the current row of log_ and the browser
    // stay where the clerk put them.
    dbf::DbServer log(&ctx_.data.files());
    // A log that cannot be opened counts as one without backups, which leads to the path for a new
    // computer.
    if (!openBackupLog(ctx_, log)) return false;
    for (log.goTop(); !log.eof(); log.skip())
        if (!log.fieldGet("Zurueck").asLogic()) return true;
    return false;
}

// The result is a date and not a path, because DATENRESTORE takes a date and works out the weekday
// folder from it. An empty result means that the clerk cancelled, answered "Nein" or picked a
// folder that does not fit.
std::optional<rt::Date> DLGBACKUP::pickWeekdayBackup() {
    os::FolderRequest request;
    request.caption = "Sicherung wählen";
    request.instruction =
        "Bitte wählen Sie im Sicherungsverzeichnis den Ordner des Wochentags, dessen Sicherung "
        "wiederhergestellt werden soll (z. B. „3Mittwoch“).";
    request.startFolder = os::nativePath(folder_);
    const std::optional<std::string> chosen = gui::modalDriver().chooseFolder(this, request);
    if (!chosen || chosen->empty()) return std::nullopt;
    std::string picked = *chosen;
    while (picked.size() > 1 && (picked.back() == '/' || picked.back() == '\\')) picked.pop_back();
    // Closing separators are gone by now, so "/mnt/usb/3Mittwoch/" gives "3Mittwoch". Without any
    // separator the search result plus one wraps to 0 and the whole text is the name.
    const std::string name = picked.substr(picked.find_last_of("/\\") + 1);
    // The most recent day of that weekday, today included: the restore reads its folder.
    rt::Date day = rt::today();
    // On a Friday, "3Mittwoch" is found after two steps back. A name that fits no weekday ends
    // seven days back, on today's weekday again, whose name has already failed to match, so the
    // test below rejects it.
    for (int back = 0; back < 7 && weekdayFolderName(day.dow()) != name; ++back) day -= 1;
    // The right name alone is not enough: the restore reads below folder_, so a "3Mittwoch" picked
    // somewhere else would silently restore a different backup.
    const bool inFolder = os::parentFolder(picked) == os::parentFolder(weekdayFolder(folder_, day));
    if (weekdayFolderName(day.dow()) != name || !inFolder) {
        gui::infoBox(this, backuptext::kHinweisTitle,
                     "Der gewählte Ordner „" + picked +
                         "“ ist kein Wochentagsordner des Sicherungsverzeichnisses „" +
                         os::nativePath(folder_) +
                         "“.\r\nBitte wählen Sie einen der Ordner „1Montag“ bis „7Sonntag“ darin.");
        return std::nullopt;
    }
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = std::string(backuptext::kRestoreQuestionTitle);
    // Names the folder and no date, since the day worked out above only leads to the folder and
    // need not be the day the backup was made.
    question.text = "Sollen die Daten der Sicherung „" + name +
                    "“ aus dem Sicherungsverzeichnis wiederhergestellt werden?\r\nAlle Daten "
                    "dieses Rechners werden dabei durch die gesicherten ersetzt.";
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return std::nullopt;
    return day;
}

void DLGBACKUP::BUTTONCLICK(const gui::ControlEvent& event) {
    // The base class handles the click first, so the check box is read below in its new state.
    DLGBACKUP_VO::BUTTONCLICK(event);
    if (event.control != chkAuto_) return;
    // The automatic backup and the reminder exclude each other.
    if (chkAuto_->isChecked()) chkHinweis_->setChecked(false);
    chkHinweis_->setEnabled(!chkAuto_->isChecked());
    txtHinweis_->setEnabled(!chkAuto_->isChecked());
}

// The chosen folder is kept as confirmed at once, but it reaches Backup.ini only when PSHOK writes
// the settings.
void DLGBACKUP::PSHVERZEICHNIS() {
    fw::DATEIORDNER chooser(this);
    chooser.WANTFOLDERS(true);
    chooser.SHOW();
    if (!chooser.FOLDER().empty()) {
        std::string path = rt::alltrim(chooser.PATH());
        if (path.empty() || path.back() != '/') path += "/";
        // Checked here as well as in the runs, so that an unsuitable folder is turned down while
        // the clerk can still choose another.
        if (backupFolderInsideData(ctx_, path)) {
            // Not taken: the folder field keeps what it showed.
            gui::infoBox(this, backuptext::kFolderTitle, backuptext::kFolderInsideDataText);
        } else if (dataInsideBackupFolder(ctx_, path)) {
            gui::infoBox(this, backuptext::kFolderTitle, backuptext::kDataInsideFolderText);
        } else {
            // The field and the member are set together: the space display goes by folder_, the
            // restore button by the field.
            sleFolder_->setText(path);
            folder_ = path;
            // Chosen here by the clerk: the runs write there without asking.
            backupFolderChosen(ctx_, path);
            // Only the backup button is enabled here; the restore button also depends on the log
            // and is left to followCurrentEntry.
            pshBackup_->enable();
        }
    }
    // Runs after a cancelled or refused choice too, and may clear a new folder that has too little
    // space; hence the button state is worked out after it.
    REFRESHSPEICHERANZEIGE();
    followCurrentEntry();
}

// Besides testing, this loads folder_ from the field, and the callers rely on that for the run
// that follows. On failure it also takes back both check boxes, since neither works without a
// folder, and makes the reminder available again.
bool DLGBACKUP::folderFieldValid(std::string_view messageText) {
    folder_ = rt::alltrim(sleFolder_->text());
    if (folderExists(folder_)) return true;
    gui::infoBox(this, backuptext::kFolderTitle, messageText);
    sleFolder_->setText("");
    chkAuto_->setChecked(false);
    chkHinweis_->setChecked(false);
    chkHinweis_->enable();
    txtHinweis_->enable();
    return false;
}

bool DLGBACKUP::prepareWeekdayFolders() {
    // Only in a folder the clerk chose or confirms here.
    if (!confirmBackupFolder(ctx_, this, folder_)) return false;
    // Needed before a backup, which refuses to write when its weekday folder is missing. The
    // confirmation just given is in ctx_, so DATENBACKUP finds it there and does not ask a second
    // time.
    detail::makeWeekdayFolders(folder_);
    return true;
}

void DLGBACKUP::PSHOK() {
    folder_ = rt::alltrim(sleFolder_->text());
    // With both boxes off nothing will be written at program end, so the dialog can be closed
    // without a valid folder.
    if (chkAuto_->isChecked() || chkHinweis_->isChecked()) {
        if (!folderFieldValid(backuptext::kFolderBackupText)) return;
        // Declined: the dialog stays, for another folder or for "Abbrechen".
        if (!prepareWeekdayFolders()) return;
    }
    // Before the dialog ends, because the values are read from its controls.
    EINSTELLUNGENSCHREIBEN();
    endDialog(1);
}

void DLGBACKUP::PSHABBRECHEN() {
    // The settings stay unwritten, but a folder confirmed while the dialog was open remains
    // confirmed.
    endDialog(2);
}

void DLGBACKUP::PSHBACKUP() {
    if (!folderFieldValid(backuptext::kFolderBackupText)) return;
    if (!prepareWeekdayFolders()) return;
    // Stays false when there is no log, so the outcome is then told as a failure.
    bool ok = false;
    std::string why;
    std::vector<std::string> notCarried;
    if (log_) {
        // Lives only in this block, so the wait cursor is gone before the outcome is told.
        const gui::ScopedWaitCursor wait;
        ok = DATENBACKUP(ctx_, this, *log_, folder_, &why, &notCarried);
    }
    tellBackupOutcome(this, ok, why, notCarried, /*sayDone=*/true);
}

bool DLGBACKUP::onBackupEntry() {
    // The order protects the read: the field is fetched only from an open log that stands on an
    // entry. An entry whose "Zurueck" is false is a backup, whether it succeeded or not.
    return log_ && log_->used() && !log_->eof() && !log_->fieldGet("Zurueck").asLogic();
}

void DLGBACKUP::PSHRESTORE() {
    const std::optional<int> copies = readUserCounter(ctx_.data);
    // A counter that cannot be read is treated like other users at work: no value or 2 refuses the
    // restore, 1 lets it go on.
    if (!copies || *copies > 1) {
        gui::infoBox(this, backuptext::kHinweisTitle, backuptext::kOtherUsersText);
        return;
    }
    // An empty date stands for "no backup entry is current" and chooses the path below.
    rt::Date day = onBackupEntry() ? log_->fieldGet("Datum").asDate() : rt::Date();
    if (!folderFieldValid(backuptext::kFolderRestoreText)) return;
    // An empty date while backups are logged takes neither branch; followCurrentEntry keeps the
    // button disabled in that state.
    if (day.isEmpty() && !backupLogged()) {
        // A new installation: a backup another computer wrote, from the weekday folder picked.
        const std::optional<rt::Date> picked = pickWeekdayBackup();
        if (!picked) return;
        day = *picked;
    } else if (!day.isEmpty()) {
        gui::MessageBoxRequest question;
        question.kind = gui::BoxKind::Question;
        question.title = std::string(backuptext::kRestoreQuestionTitle);
        question.text = restoreQuestion(day);
        question.buttons = gui::BoxButtons::YesNo;
        // "Nein" is preselected, so pressing Enter by habit does not replace the data.
        question.defaultButton = gui::BoxAnswer::No;
        if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    }
    bool ok = false;
    std::string why;
    if (log_) {
        const gui::ScopedWaitCursor wait;
        ok = DATENRESTORE(ctx_, this, *log_, folder_, day, &why);
    }
    if (ok) {
        // What was left out (documents outside the data folders) follows the outcome.
        std::string text(backuptext::kRestoreDoneText);
        // On success this holds notes rather than an error, for example about documents left out.
        if (!why.empty()) text += "\r\n\r\n" + why;
        gui::infoBox(this, backuptext::kOutcomeTitle, text);
        return;
    }
    // Which file stood in the way and why, so that the user can do something about it.
    std::string text(backuptext::kRestoreFailedText);
    // Some refusals give no reason here, such as the guard against open data windows; then only
    // the general text is shown.
    if (!why.empty()) text += "\r\n\r\n" + why;
    gui::infoBox(this, backuptext::kOutcomeTitle, text);
}

void DLGBACKUP::CELLSELECT(const grid::BrowserEvent&) {
    // Each move to another row can change whether the restore is possible, since only backup
    // entries can be restored.
    followCurrentEntry();
}

void DLGBACKUP::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    // A double click does not pass through the button, so its disabled state does not hold it
    // back. The entry is tested here, while the folder and the number of users are tested in
    // PSHRESTORE.
    if (onBackupEntry()) {
        PSHRESTORE();
    } else {
        gui::infoBox(this, backuptext::kHinweisTitle, backuptext::kChooseBackupEntryText);
    }
}

}  // namespace schema
