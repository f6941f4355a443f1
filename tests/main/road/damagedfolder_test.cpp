// The main program started on damaged or unusual folders, through its real start-up: a folder it
// may not write into and a full disk are told in one German message and the program ends with
// the folder byte for byte as it was; a disk that fills while the program runs is told in
// German and leaves no empty error log; an empty or refused index keeps the order numbers of the
// customer window; a settings file saved as UTF-16 is read and written back as UTF-16.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/customers/dtaadress.h"
#include "main/shell/app.h"
#include "main/shell/errorruntime.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/tarvikerrorhandler.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/profile.h"
#include "platform/folder/writefault.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/main/road/roadtest.h"
#include "tests/main/shell/shelltest.h"
#include "tests/support/customerdata.h"
#include "tests/support/filerights.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WithoutRootFileRights;

using Snapshot = std::map<std::string, std::string>;

// Every file and folder below `folder` with its bytes ("<Ordner>" for a folder).
Snapshot snapshotOf(const fs::path& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            files[name] = "<Ordner>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No file of the process may grow while alive (its size limit is 0, the signal ignored): the
// writes of the error log fail as on a full disk, after its file was created.
class NoFileGrowth {
public:
    NoFileGrowth() {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

private:
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

class DamagedFolder : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        shell::registerEveryClass();
        previousHandler_ = rt::setErrorHandler({});
        shell::installTarvikErrorHandler();
        shell::resetErrorState();
        install();
    }
    void TearDown() override {
        app_.reset();
        processEvents();
        dbf::dbSettings().fileSystem = nullptr;
        rt::setErrorHandler(previousHandler_);
        shell::resetErrorState();
        ShellTest::TearDown();
    }

    // An installation in use: the customer data of the shared builder, started once and ended.
    void install() {
        testdata::buildCustomerData(folder().string(), {.customers = 12});
        gui::test::ModalScript script;
        app_ = std::make_unique<APP>(folder().string());
        ASSERT_TRUE(app_->startUp());
        app_->openMainWindow();
        endRun();
    }

    // The end of a run: shut-down, the main window gone, the program's state as at its start.
    void endRun() {
        app_->shutDown();
        app_.reset();
        processEvents();
        shell::resetGlobalStores();
        shell::resetProgramVariables();
    }

    // The program started on the folder with its customer window open; nullptr when either
    // could not be had.
    DTAADRESS* startWithCustomerWindow() {
        app_ = std::make_unique<APP>(folder().string());
        if (!app_->startUp()) return nullptr;
        WINSHELL& main = app_->openMainWindow();
        main.DATEIADRESSEN();
        return dynamic_cast<DTAADRESS*>(main.FINDCHILDCLASS("DTAADRESS"));
    }

    // A start that the folder check refuses: the one message, no main window, nothing written.
    void expectRefusedStart(const std::string& title, const std::string& words) {
        const Snapshot before = snapshotOf(folder());
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, words);
            app_ = std::make_unique<APP>(folder().string());
            EXPECT_FALSE(app_->startUp());
            EXPECT_EQ(app_->mainWindow(), nullptr);
            app_->shutDown();
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].title, title);
            const std::string& text = script.shown()[0].text;
            EXPECT_NE(text.find(folder().string()), std::string::npos) << text;
            EXPECT_NE(text.find("starten Sie Tarvik dann erneut"), std::string::npos) << text;
            EXPECT_NE(text.find("Tarvik wird jetzt beendet"), std::string::npos) << text;
        }
        EXPECT_EQ(shell::errorLevel(), 1);
        app_.reset();
        EXPECT_TRUE(snapshotOf(folder()) == before) << "the folder was changed";
    }

    rt::ErrorHandler previousHandler_;
    std::unique_ptr<APP> app_;
};

TEST_F(DamagedFolder, AReadOnlyFolderIsToldOnceAndLeftAsItWas) {
    fs::permissions(folder(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    WithoutRootFileRights asAClerk;
    if (!asAClerk.effective()) GTEST_SKIP() << "the file rights of root cannot be taken away";
    expectRefusedStart("Tarvik - Programmordner schreibgeschützt", "schreibgeschützt");
}

TEST_F(DamagedFolder, AFullDiskIsToldOnceAndLeftAsItWas) {
    dbf::FaultyFileSystem full;
    full.limitGrowth(0);
    dbf::dbSettings().fileSystem = &full;
    os::ScopedWriteFault settingsFull(os::WriteStep::WriteData, ENOSPC);
    expectRefusedStart("Tarvik - Datenträger voll", "kein Platz mehr frei");
}

// The disk fills while the program runs: the error dialog speaks German, names the file and
// says what helps, and the error log that could not be written is not left behind empty.
TEST_F(DamagedFolder, ADiskThatFillsWhileWorkingIsToldInGermanWithoutAnEmptyLog) {
    gui::test::ModalScript script;
    ASSERT_NE(startWithCustomerWindow(), nullptr);
    const auto before = fs::directory_iterator(folder());
    const std::size_t filesBefore = std::distance(fs::begin(before), fs::end(before));

    std::map<std::string, std::string> texts;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        for (const char* name :
             {"TXTGENCODE", "TXTOSCODE", "TXTDESCRIPTION", "TXTFILENAME", "TXTLOGFILE"})
            texts[name] = d.control(name)->text();
        d.control<gui::PushButton>("PSHIGNORE")->click();
    });
    dbf::FaultyFileSystem full;
    full.limitGrowth(0);
    {
        dbf::dbSettings().fileSystem = &full;
        NoFileGrowth logDiskFull;
        dbf::DbServer addresses;
        ASSERT_TRUE(addresses.open(folder().string() + "/Adressen.dbf"));
        EXPECT_FALSE(addresses.append());
        addresses.close();
        dbf::dbSettings().fileSystem = nullptr;
    }
    EXPECT_EQ(texts["TXTOSCODE"], "OsCode 112 = Datenträger voll");
    EXPECT_NE(texts["TXTDESCRIPTION"].find("Datenträger voll"), std::string::npos)
        << texts["TXTDESCRIPTION"];
    EXPECT_NE(texts["TXTDESCRIPTION"].find("Bitte schaffen Sie Platz"), std::string::npos)
        << texts["TXTDESCRIPTION"];
    // The table or its change marker (Adressen.dbj), whichever the disk refused first.
    EXPECT_NE(texts["TXTDESCRIPTION"].find("„Adressen.db"), std::string::npos)
        << texts["TXTDESCRIPTION"];
    for (const auto& [name, text] : texts) {
        for (const char* english : {"Unknown", "error", "denied", "space", "Disk"})
            EXPECT_EQ(text.find(english), std::string::npos) << name << ": " << text;
    }
    // The log that could not be written is not named as if it were there.
    EXPECT_EQ(texts["TXTLOGFILE"], "Log : nicht geschrieben");
    const auto after = fs::directory_iterator(folder());
    EXPECT_EQ(std::size_t(std::distance(fs::begin(after), fs::end(after))), filesBefore)
        << "no error log is left behind";
    app_->shutDown();
}

// An index of the customer table that cannot be opened (empty, or refused to the user) is told
// once and let pass with "Ignorieren": the customer window keeps the numbers of its orders, so
// that it never sorts by name while it searches by number.
TEST_F(DamagedFolder, AnEmptyOrRefusedIndexKeepsTheOrderNumbersOfTheCustomerWindow) {
    struct Case {
        const char* name;
        const char* index;
        bool refuse;  // no rights on the file instead of no bytes in it
    };
    for (const Case& c :
         {Case{"empty", "Adressnr.ntx", false}, Case{"refused", "Adrename.ntx", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path index = folder() / c.index;
        const std::string bytes = readAll(index);
        if (c.refuse)
            fs::permissions(index, fs::perms::none);
        else
            fs::resize_file(index, 0);
        WithoutRootFileRights asAClerk;
        if (c.refuse && !asAClerk.effective()) {
            fs::permissions(index, fs::perms::owner_read | fs::perms::owner_write);
            GTEST_SKIP() << "the file rights of root cannot be taken away: no refused index";
        }

        gui::test::ModalScript script;
        std::string description;
        script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
            description = d.control("TXTDESCRIPTION")->text();
            d.control<gui::PushButton>("PSHIGNORE")->click();
        });
        DTAADRESS* customers = startWithCustomerWindow();
        ASSERT_NE(customers, nullptr);
        EXPECT_NE(description.find(std::string("„") + c.index + "“"), std::string::npos)
            << description;

        dbf::DbServer& db = *customers->DB();
        ASSERT_EQ(db.orderCount(), 5);
        const std::vector<std::string> declared = {"Adressnr", "Adrename", "Adresplz", "Adresstr",
                                                   "Adresort"};
        for (int order = 1; order <= 5; ++order) {
            EXPECT_EQ(rt::upper(db.orderInfo(dbf::OrderInfoKind::Name, order).asString()),
                      rt::upper(declared[order - 1]))
                << order;
        }
        // By number: the third customer, or nothing when the number index is the missing one;
        // never a customer found among the names.
        const std::vector<testdata::Customer> all = [] {
            std::vector<testdata::Customer> list;
            list.reserve(12);
            for (int i = 0; i < 12; ++i) list.push_back(testdata::customerAt(i, 12));
            return list;
        }();
        ASSERT_TRUE(db.setOrder(1));
        const bool found = db.seek(rt::Value(all[2].number));
        if (std::string(c.index) == "Adressnr.ntx") {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(rt::trim(db.fieldGet("ADRESSNR").asString()), all[2].number);
        }
        // The postcodes are still order 3.
        ASSERT_TRUE(db.setOrder(3));
        EXPECT_EQ(rt::upper(db.orderInfo(dbf::OrderInfoKind::Name).asString()), "ADRESPLZ");
        endRun();

        // The index the user could not use is as it was.
        if (c.refuse) fs::permissions(index, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readAll(index), c.refuse ? bytes : std::string()) << c.index;
        fs::remove(index);
        std::ofstream(index, std::ios::binary) << bytes;
    }
}

// Tarvik.ini saved as "Unicode" text (UTF-16 with its byte order mark): the settings in it count,
// and the end of the run writes its access time into it in the same encoding.
TEST_F(DamagedFolder, ASettingsFileInUtf16IsReadAndWrittenBackAsUtf16) {
    for (bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "UTF-16 LE" : "UTF-16 BE");
        const std::u16string text = u"[Info]\r\nAnzeige=Nein\r\n[Kommentar]\r\nOrt=Köln\r\n";
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t c : text) {
            const char hi = char(c >> 8), lo = char(c & 0xFF);
            bytes += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
        }
        std::ofstream(folder() / "Tarvik.ini", std::ios::binary | std::ios::trunc) << bytes;

        gui::test::ModalScript script;
        app_ = std::make_unique<APP>(folder().string());
        ASSERT_TRUE(app_->startUp());
        EXPECT_FALSE(INFOANZEIGE) << "[Info] Anzeige=Nein was read";
        endRun();

        const std::string after = readAll(folder() / "Tarvik.ini");
        ASSERT_GT(after.size(), bytes.size());
        // The old text unchanged at the front, the access time added in the same encoding.
        EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        const std::string added = after.substr(bytes.size());
        ASSERT_EQ(added.size() % 2, 0u);
        std::string ascii;
        for (std::size_t i = 0; i < added.size(); i += 2) {
            EXPECT_EQ(added[i + (littleEndian ? 1 : 0)], '\0') << "at " << i;
            ascii += added[i + (littleEndian ? 0 : 1)];
        }
        EXPECT_NE(ascii.find("[System]\r\nLetzterZugriff="), std::string::npos) << ascii;
    }
}

// Tarvik.ini in Windows-1252 whose only letter that is no UTF-8 stands in the access time the
// run's end writes, and whose address folder's name happens to be UTF-8 there ("DatenÃ¤"): once
// the end wrote the time, the file read as UTF-8, the folder as "Datenä", and the next start
// found no address data and opened the settings. Now the address folder stays the one it was.
TEST_F(DamagedFolder, TheRunsEndWritesTheAccessTimeWithoutChangingOtherSettings) {
    const fs::path address = folder() / "DatenÃ¤";
    fs::create_directory(address);
    for (const char* file : {"Adressen.dbf", "Adressen.dbt"})
        fs::copy_file(folder() / file, address / file);
    std::ofstream(folder() / "Tarvik.ini", std::ios::binary | std::ios::trunc)
        << "[Verzeichnisse]\r\nOrvath=Daten\xC3\xA4\r\n[System]\r\nLetzterZugriff=M\xE4rz\r\n";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        gui::test::ModalScript script;
        app_ = std::make_unique<APP>(folder().string());
        ASSERT_TRUE(app_->startUp());
        EXPECT_EQ(DATENPFAD, address.string() + "/");
        EXPECT_FALSE(app_->settingsDue());
        endRun();
    }
    EXPECT_EQ(os::getProfileString((folder() / "Tarvik.ini").string(), "Verzeichnisse", "Orvath"),
              "DatenÃ¤");
}

// A journal of a save over several tables that is none of the program's (another program's
// file at its name): the start sets it aside and says that it opened and looked at it and did
// nothing of what it says, no longer that it neither opened nor wrote it.
TEST_F(DamagedFolder, AJournalThatIsNoneOfTheProgramsIsToldAsLookedAtAndSetAside) {
    std::ofstream(folder() / "Vertrag.dbu", std::ios::binary)
        << "Irgendein Text an ihrer Stelle, länger als ihr Kopf";
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Vertrag.dbu");
    app_ = std::make_unique<APP>(folder().string());
    ASSERT_TRUE(app_->startUp());
    ASSERT_EQ(script.shown().size(), 1u);
    const std::string& text = script.shown()[0].text;
    EXPECT_NE(text.find("geöffnet und geprüft, aber nichts davon ausgeführt"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("weder geöffnet"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder() / "Vertrag.dbu"));
    EXPECT_TRUE(fs::exists(folder() / ".tarvik-beiseitegelegt" / "Vertrag.dbu"));
    endRun();
}

// A memo file cut short: the note page reads the customer's memo once and tells its damage once.
TEST_F(DamagedFolder, ACutMemoFileIsToldOnce) {
    fs::resize_file(folder() / "Adressen.dbt", 512);
    gui::test::ModalScript script;
    DTAADRESS* customers = startWithCustomerWindow();
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(testdata::customerAt(0, 12).hasNote);
    std::string description;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        description = d.control("TXTDESCRIPTION")->text();
        d.control<gui::PushButton>("PSHIGNORE")->click();
    });
    customers->selectPage("TABNOTIZ");
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_NE(description.find("„Adressen.dbt“ ist beschädigt"), std::string::npos) << description;
    app_->shutDown();
}

// A customer table that cannot be opened, let pass with "Ignorieren": the blank customer window
// says so and still closes with "OK - Schliessen".
TEST_F(DamagedFolder, ABlankCustomerWindowClosesWithOk) {
    fs::resize_file(folder() / "Adressen.dbf", 20);
    gui::test::ModalScript script;
    script
        .expectDialog(
            "DLGERRORHANDLER",
            [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHIGNORE")->click(); })
        .expectBox(gui::BoxAnswer::Ok, "Die Datei Adressen.dbf konnte nicht gelesen werden.");
    DTAADRESS* customers = startWithCustomerWindow();
    ASSERT_NE(customers, nullptr);
    ASSERT_FALSE(customers->DB()->used());
    gui::Window* page = customers->selectPage("TABADRESS1");
    ASSERT_NE(page, nullptr);
    auto* ok = page->control<gui::PushButton>("PSHOK");
    ASSERT_NE(ok, nullptr);
    ok->click();
    processEvents();
    EXPECT_EQ(app_->mainWindow()->FINDCHILDCLASS("DTAADRESS"), nullptr) << "the window closed";
    app_->shutDown();
}

// The disk fills while a new customer is saved: the error dialog names the full disk, and the
// customer window says the address was not saved, never that no number was free.
TEST_F(DamagedFolder, ANewCustomerOnAFullDiskBlamesTheDiskNotTheNumbers) {
    dbf::FaultyFileSystem full;
    dbf::dbSettings().fileSystem = &full;
    gui::test::ModalScript script;
    DTAADRESS* customers = startWithCustomerWindow();
    ASSERT_NE(customers, nullptr);
    const std::uint32_t records = customers->DB()->lastRec();
    std::string oscode;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        oscode = d.control("TXTOSCODE")->text();
        d.control<gui::PushButton>("PSHIGNORE")->click();
    });
    script.expectBox(gui::BoxAnswer::Ok, "Die neue Adresse konnte nicht gespeichert werden");
    full.limitGrowth(0);
    customers->runCommand("DATENSATZNEU");
    full.clearFaults();
    EXPECT_EQ(oscode, "OsCode 112 = Datenträger voll");
    for (const auto& shown : script.shown())
        EXPECT_EQ(shown.text.find("Adressnummer"), std::string::npos) << shown.text;
    app_->shutDown();
    app_.reset();
    dbf::dbSettings().fileSystem = nullptr;
    dbf::DbServer addresses;
    ASSERT_TRUE(addresses.open(folder().string() + "/Adressen.dbf"));
    EXPECT_EQ(addresses.lastRec(), records) << "no record was left behind";
}

}  // namespace
