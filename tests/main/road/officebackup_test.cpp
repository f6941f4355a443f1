// The office given back: a folder filled through the program's real windows (the settings saved,
// a customer recorded, an appointment, the memo data built, a letter written from one of the
// program's templates and filed under its number), backed up from the backup dialog, then
// damaged as a clerk or a disk damages it (the letters folder and a template gone, the customer
// table emptied, the register deleted, settings overwritten, a counter lost) and restored from
// the same dialog: every file of the office is as it was. The indexes are rebuilt rather than
// copied, so they are checked for being there, not byte for byte.

#include <gtest/gtest.h>

#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/customers/dtaadress.h"
#include "main/documents/childmenu.h"
#include "main/documents/rtfeditor.h"
#include "main/memo/dtamemo.h"
#include "main/backup/dlgbackup.h"
#include "main/shell/app.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

using OfficeFiles = std::map<std::string, std::string>;

bool rebuiltRatherThanCopied(const fs::path& file) {
    return os::matchesMask(file.filename().string(), "*.ntx");
}

// Every file of the office below the folder with its bytes; an index only by its name.
// Left out: what the backup itself keeps (its log, settings and the user counter, which no
// restore may bring back) and the manual's pages, which every start writes anew.
OfficeFiles officeFiles(const fs::path& folder) {
    OfficeFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        const std::string leaf = entry.path().filename().string();
        if (os::matchesMask(leaf, "Backup.*") || os::matchesMask(leaf, "SteuB.dbf") ||
            os::matchesMask(leaf, "*.html") || name.starts_with("bilder/"))
            continue;
        if (rebuiltRatherThanCopied(entry.path())) {
            files[name] = "<Index>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::string differences(const OfficeFiles& was, const OfficeFiles& is) {
    std::string out;
    for (const auto& [name, bytes] : was) {
        const auto it = is.find(name);
        if (it == is.end())
            out += " fehlt:" + name;
        else if (it->second != bytes)
            out += " anders:" + name;
    }
    for (const auto& [name, bytes] : is)
        if (!was.contains(name)) out += " neu:" + name;
    return out;
}

std::uint64_t kilobytesBelow(const fs::path& folder) {
    std::uint64_t kb = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) kb += (entry.file_size() + 1023) / 1024;
    return kb;
}

class OfficeBackup : public roadtest::RoadTest {
protected:
    // The day's work through the windows, all of them closed again at the end.
    void fillTheOffice(WINSHELL& main, gui::test::ModalScript& script) {
        TABEINSTELL* settings = child<TABEINSTELL>("TABEINSTELL");
        ASSERT_NE(settings, nullptr);
        click(*settings, "PSHOK");
        processEvents();

        DTAADRESS* customers = recordCustomer(main);
        ASSERT_NE(customers, nullptr);
        dbf::DbServer& addresses = *customers->DB();
        addresses.fieldPut("Memo", rt::Value("Kundin seit 2019, Rückruf erbeten"));
        ASSERT_TRUE(addresses.commit());

        main.DATEIMEMO();
        processEvents();
        if (auto* memo = child<DTAMEMO>("DTAMEMO")) memo->FENSTERSCHLIESSEN();
        processEvents();

        // A letter from the program's template, saved under its number and filed.
        documents::RTFEDITOR* editor =
            letterFromTemplate(main, *customers, script, "Terminbestätigung");
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->CDOKNAME().empty());
        letter_ = file(editor->CDOKFOLDER() + editor->CDOKNAME() + ".RTF");
        editor->ORICHEDIT()->edit().insertPlainText("Bitte bringen Sie Ihre Police mit. ");
        script.expectSaveFile(letter_).expectDialog("DLGDATEIINFO", [](gui::DialogWindow& d) {
            d.control("SLEDOKTITEL")->setText("Terminbestätigung");
            d.control<gui::PushButton>("PSHOK")->click();
        });
        ASSERT_TRUE(editor->menu()->choose(documents::cmd::SpeichernAls));
        editor->destroy();
        customers->destroy();
        processEvents();
    }

    std::string letter_;
};

TEST_F(OfficeBackup, ABackupFromTheDialogGivesTheDamagedOfficeBackAsItWas) {
    testsupport::ScratchFolder backupRoot("sicherung");
    gui::test::ModalScript script;
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    ASSERT_NO_FATAL_FAILURE(fillTheOffice(main, script));
    ASSERT_TRUE(fs::exists(letter_)) << letter_;

    const OfficeFiles office = officeFiles(folder());
    for (const char* part : {"Tarvik.ini", "Memo.ini", "DokVW.num", "TextVor.num", "DokVW.dbf",
                             "Texte/Brief1.rtf", "Texte/Kunden/Terminbestaetigung.rtf"})
        EXPECT_TRUE(office.contains(part)) << part << " is part of the filled office";
    const std::string letterName = fs::relative(letter_, folder()).generic_string();
    ASSERT_TRUE(office.contains(letterName));

    // The backup: the folder chosen, the space shown, "Daten sichern", OK.
    std::string spaceShown;
    script.expectDialog("DLGBACKUP", [&](gui::DialogWindow& d) {
        script.expectFolder(backupRoot.path().string());
        click(d, "PSHVERZEICHNIS");
        spaceShown = d.control("TXTBEDARF")->text();
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        click(d, "PSHBACKUP");
        EXPECT_EQ(script.shown().back().text, "Die Datensicherung wurde erfolgreich durchgeführt!");
        click(d, "PSHOK");
    });
    main.DATEIBACKUP();
    const fs::path weekday = backupRoot.path() / "2Dienstag";
    ASSERT_TRUE(fs::exists(weekday / letterName)) << letterName;
    // The space the dialog asked for is what the backup wrote.
    EXPECT_EQ(spaceShown, schema::KBGROESSE(kilobytesBelow(weekday)));

    // The damage.
    fs::remove_all(folder() / "Texte" / "Kunden");
    fs::remove(folder() / "Texte" / "Brief1.rtf");
    fs::remove(folder() / "DokVW.dbf");
    fs::remove(folder() / "DokVW.num");
    for (const char* ini : {"Tarvik.ini", "Memo.ini"}) {
        std::ofstream(folder() / ini, std::ios::trunc) << "[Start]\r\nkaputt=1\r\n";
    }
    {
        dbf::DbServer addresses;
        ASSERT_TRUE(addresses.open(file("Adressen.dbf"), false));
        ASSERT_TRUE(addresses.zap());
        addresses.close();
    }
    ASSERT_NE(differences(office, officeFiles(folder())), "");

    // The restore of that backup, from the dialog's log. The clerk's settings folder lies in the
    // office here, where the choice of the folder is not kept: the restore asks for it once more.
    script.expectDialog("DLGBACKUP", [&](gui::DialogWindow& d) {
        ASSERT_TRUE(d.control<gui::PushButton>("PSHRESTORE")->isEnabled());
        script.expectBox(gui::BoxAnswer::Yes, "wiederhergestellt werden");
        script.expectBox(gui::BoxAnswer::Yes, "Backup.ini");
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        click(d, "PSHRESTORE");
        EXPECT_EQ(script.shown().back().text,
                  "Die Datenwiederherstellung wurde erfolgreich durchgeführt!");
        click(d, "PSHABBRECHEN");
    });
    main.DATEIBACKUP();

    EXPECT_EQ(differences(office, officeFiles(folder())), "");
}

}  // namespace
