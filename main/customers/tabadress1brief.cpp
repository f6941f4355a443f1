// The address page's writing: the letter to the customer in front from the letter templates,
// the serial-letter data files and the serial e-mail list of the addresses the window shows,
// and the single e-mail to the customer in front.

#include "main/customers/tabadress1.h"

#include <functional>

#include "main/customers/serialletters.h"
#include "main/documents/register.h"
#include "main/documents/rtfreplace.h"
#include "main/shell/fundiv.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace {

// A run over the rows the window shows: the current row written, the window's clients not
// told of every row, and afterwards the window back on the row it showed.
void overShownRows(dbf::DbServer& table, const std::function<void()>& run) {
    // The steps frame the run in a fixed order: the pending edit is committed first, so that the
    // export reads what was typed, and the record number is taken before the run moves through the
    // table. Without that number the page would be left on whichever row the run ended.
    gui::ScopedWaitCursor wait;
    table.commit();
    const std::uint32_t standing = table.recNo();
    table.suspendNotification();
    run();
    // Notification is on again before the row is restored, and the explicit RecordChange makes the
    // linked pages show the restored row, since they heard nothing while the run moved the table.
    table.resetNotification();
    table.goTo(standing);
    table.notify(dbf::Notification::RecordChange);
}

// The program folder with a separator at its end, as the messages name it.
std::string shownFolder(const std::string& folder) {
    // A separator is added only where the path is not empty and has none of either kind at its
    // end: "daten" becomes "daten/", while "daten\" stays as it is. An empty folder stays empty
    // instead of turning into "/", which would name the root.
    std::string native = os::nativePath(folder);
    if (!native.empty() && native.back() != '/' && native.back() != '\\') native += '/';
    return native;
}

}  // namespace

// The letter is first collected in a GeneralLetter from the fields of the current record, then
// filled by RTFREPLACE in one call. Without a table, or at its end, there is no customer to write
// to, and the result is empty without a message.
std::optional<std::string> TABADRESS1::DATEITEXTVERARBEITUNG(const std::string& textBlock) {
    dbf::DbServer* t = db();
    if (t == nullptr || t->eof()) return std::nullopt;
    const fw::TableFolders folders = tableFolders();
    documents::GeneralLetter letter;
    letter.templateName = "Brief1.rtf";
    const std::string anrede = t->fieldText("ANREDE");
    // The director is the text standing in the combo box, not a table field, so the choice on the
    // page counts. It is trimmed so that an entry of mere spaces counts as none.
    const std::string director = rt::trim(control<gui::ComboBox>("CMBGF")->text());
    // Both conditions are needed for the second template: a firm with an empty CMBGF keeps
    // Brief1.rtf, and a name left in the box has no effect when the salutation is a person's.
    if ((rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An")) &&
        !director.empty()) {
        letter.templateName = "Brief1GF.rtf";
        letter.geschaeftsfuehrer = director;
    }
    // A text block outside the office is read only as the clerk allows it (told otherwise).
    const std::optional<std::string> block =
        documents::documentToUse(this, textBlock, folders, documents::kTemplateRegisterSource);
    // An empty optional ends the letter here, before the error box below, which speaks of missing
    // templates. An optional holding an empty string is something else: a letter without a text
    // block, which goes on.
    if (!block) return std::nullopt;
    letter.textBlock = *block;
    letter.customerNumber = t->fieldText("ADRESSNR");
    letter.anrede = rt::trim(anrede);
    // The values are taken by position: title, first name, last name, street, country, postcode,
    // town. Exchanging two of them would still compile and put the parts of the address in the
    // wrong places.
    letter.address = {t->fieldText("TITEL"),   t->fieldText("VNAME"), t->fieldText("NNAME"),
                      t->fieldText("STRASSE"), t->fieldText("LAND"),  t->fieldText("PLZ"),
                      t->fieldText("ORT")};
    letter.vermittNr = t->fieldText("VERMITTNR");
    // A letter from a text template that is gone would come out without its text.
    std::optional<std::string> filled;
    // A text block is checked for existence only when one is named. If its file is gone,
    // RTFREPLACE is not called and filled stays empty, so this case ends in the same message as a
    // failed fill.
    if (letter.textBlock.empty() || os::fileExists(letter.textBlock))
        filled = documents::RTFREPLACE(this, letter);
    // An empty result does not tell which step failed, so the message lists the possible causes
    // together. The text template is named only if the letter had one.
    if (!filled) {
        gui::errorBox(this, "Brief an den Kunden",
                      "Der Brief kann nicht geschrieben werden: die Vorlage " +
                          letter.templateName +
                          (letter.textBlock.empty() ? std::string()
                                                    : " oder die Textvorlage " + letter.textBlock) +
                          " fehlt oder kann nicht gelesen werden, oder der Brief kann nicht "
                          "gespeichert werden.");
        return std::nullopt;
    }
    return filled;
}

// The export is tried in the program folder and at most once more in a folder chosen by the user.
// What follows judges the last outcome only, in the order failure, no rows, success.
void TABADRESS1::DATEITEXTVERARBEITUNGMAIL() {
    dbf::DbServer* t = db();
    if (t == nullptr || !t->used()) return;
    // The program folder, where the merge looks first; a folder the user chooses when the
    // program folder takes no files.
    std::string folder = tableFolders().program;
    customers::ExportOutcome outcome;
    overShownRows(*t, [&] { outcome = customers::writeSerialLetterFiles(*t, folder); });
    // Another folder is offered only when not even one file came about. If the run broke off after
    // two files, the folder did take files, so the code goes straight to the message that
    // Uber1.txt to Uber2.txt are incomplete.
    if (!outcome.written && outcome.files == 0) {
        os::FolderRequest request;
        request.caption = "Serienbrief-Dateien";
        request.instruction =
            "Die Dateien können im Programmverzeichnis nicht gespeichert "
            "werden. Bitte wählen Sie ein Verzeichnis für die Serienbrief-"
            "Dateien.";
        const std::optional<std::string> chosen = gui::modalDriver().chooseFolder(this, request);
        if (!chosen) {
            // Cancelling the folder choice reports the error of the first attempt, which is still
            // held in outcome.
            gui::errorBox(this, "QUENDOR", "Der Übertrag wurde abgebrochen. " + outcome.error);
            return;
        }
        folder = *chosen;
        // This run overwrites the first outcome, and folder now names the chosen directory, which
        // the success message shows. A second failure is not asked about again but falls into the
        // check below.
        overShownRows(*t, [&] { outcome = customers::writeSerialLetterFiles(*t, folder); });
    }
    if (!outcome.written) {
        gui::errorBox(this, "QUENDOR",
                      "Der Übertrag wurde abgebrochen: " + outcome.error +
                          (outcome.files > 0 ? "\r\nDie Dateien Uber1.txt bis Uber" +
                                                   std::to_string(outcome.files) +
                                                   ".txt sind unvollständig; bitte "
                                                   "verwenden Sie sie nicht."
                                             : std::string()));
        return;
    }
    // An export without rows counts as written, so it has to be caught here; otherwise the success
    // text below would announce a file with 0 records.
    if (outcome.rows == 0) {
        gui::infoBox(this, "QUENDOR",
                     "Es werden keine Adressen angezeigt. Es wurde keine Datei für den "
                     "SerienDruck erstellt.");
        return;
    }
    std::string message = "Übertrag erfolgreich beendet. ";
    const std::string total = std::to_string(outcome.rows);
    // With 3 files and 1200 rows the text names Uber1.txt to Uber3.txt and 1200 records, and the
    // folder follows at the end. With a single file the folder already stands inside the sentence.
    if (outcome.files > 1) {
        message += "Es wurden " + std::to_string(outcome.files) + " Dateien  Uber1.txt  bis  Uber" +
                   std::to_string(outcome.files) + ".txt erstellt" + " - mit insgesamt " + total +
                   " Datensätzen. " + "Diese können" +
                   " für den SerienDruck Ihrer Textverarbeitung verwendet werden.";
    } else {
        message += "Es wurde 1 Datei  'Uber1.txt' im Verzeichnis " + shownFolder(folder) +
                   " erstellt" + " - mit insgesamt " + total + " Datensätzen. " + "Diese kann" +
                   " für den SerienDruck Ihrer Textverarbeitung verwendet werden.";
    }
    if (outcome.files > 1) message += " (Verzeichnis " + shownFolder(folder) + ")";
    // Leftovers of an earlier, longer export would be taken for part of this one: if there are now
    // 2 files, an old Uber3.txt would be merged along with them. So those that could not be
    // deleted are listed by name.
    if (!outcome.staleFiles.empty()) {
        message +=
            "\r\n\r\nAchtung: Dateien eines früheren Übertrags konnten nicht gelöscht "
            "werden und gehören nicht zu diesem Übertrag:";
        for (const std::string& stale : outcome.staleFiles) message += "\r\n" + stale;
    }
    gui::infoBox(this, "QUENDOR", message);
}

// Unlike the serial letters, the list has one fixed place in the program folder and no second
// attempt elsewhere; a failure is reported and ends the call.
void TABADRESS1::DATEITEXTVERARBEITUNGEMAIL() {
    dbf::DbServer* t = db();
    if (t == nullptr || !t->used()) return;
    const std::string path = os::joinPath(tableFolders().program, "EMail1.txt");
    customers::ExportOutcome outcome;
    overShownRows(*t, [&] { outcome = customers::writeMailList(*t, path); });
    if (!outcome.written) {
        gui::errorBox(this, "QUENDORs E-Mail Serienfunktion",
                      "Die Serien E-Mail Datei konnte nicht erstellt werden: " + outcome.error);
        return;
    }
    gui::infoBox(this, "QUENDORs E-Mail Serienfunktion",
                 "Serien E-Mail Datei erfolgreich vorbereitet. \r\nEs wurden insgesamt " +
                     std::to_string(outcome.rows) + " Mailadressen erstellt!");
}

void TABADRESS1::PSHEMAIL() {
    dbf::DbServer* t = db();
    if (t == nullptr || t->eof()) return;
    const rt::Value noAdverts = t->fieldGet("WERBEMAIL");
    // Only a logical true raises the question. A value of another type counts as no objection, and
    // asLogic is not called on it.
    if (noAdverts.isLogic() && noAdverts.asLogic()) {
        const std::string question = "Der Versicherungsnehmer " + rt::trim(t->fieldText("ANREDE")) +
                                     " " + rt::trim(t->fieldText("NNAME")) +
                                     " wünscht keine E-Mail mit Werbeinhalten!\r\nMöchten Sie "
                                     "dennoch zu Ihrem Mailprogramm wechseln?";
        gui::MessageBoxRequest ask;
        ask.kind = gui::BoxKind::Question;
        ask.title = "E-Mail senden";
        ask.text = question;
        ask.buttons = gui::BoxButtons::YesNo;
        ask.defaultButton = gui::BoxAnswer::No;
        // Any answer but Yes ends the call, and No is the default button, so a hasty Enter opens
        // no mail to a customer who refused advertising.
        if (gui::modalDriver().messageBox(this, ask) != gui::BoxAnswer::Yes) return;
    }
    // The mail address is read from the field TELEFOND and handed on without a check for an empty
    // field.
    SENDEMAIL(t->fieldText("TELEFOND"));
}
