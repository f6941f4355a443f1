// Every name the main program owns in its office (help pages, counters, templates, serial-letter
// data files, the working list, the memo work folder and the reminder table, logs), planted with a
// link to an outside file or folder, a second name of an outside file, a FIFO, a socket or a
// folder, and driven through the act of the running program that touches it: nothing outside the
// office changes, nothing waits on the planted entry, and the clerk is told which name was set
// aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include <QCoreApplication>

#include "main/brokers/serialletters.h"
#include "main/customers/serialletters.h"
#include "main/documents/register.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/shippedtemplates.h"
#include "main/insurers/insurerletters.h"
#include "main/insurers/workinglist.h"
#include "main/memo/memodatenerzeugen.h"
#include "main/shell/errorreport.h"
#include "main/shell/programlog.h"
#include "main/shell/programvariables.h"
#include "main/shell/tarvikerrorhandler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/os/programlog.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/plantednames.h"

namespace {

namespace fs = std::filesystem;
using plantednames::Act;
using plantednames::ActDriver;

class PlantedNames : public roadtest::RoadTest {};

// Each act as the running program does it, over the folder the start left.
TEST_F(PlantedNames, EveryNameTheMainProgramOwnsIsSetAsideAndNamedNeverWrittenThrough) {
    // The start comes first: it leaves the folder the acts work on, and PROGRAMMPFAD is read only
    // after it.
    startPastSettings();
    // A string of its own, so the acts keep the same prefix while the start act tears the
    // application down and builds it again. File names are appended to it directly, as in program
    // + "Vermitt.dbf", so it has to end with a separator.
    const std::string program = PROGRAMMPFAD;
    {
        // A broker, whom the brokers' serial-letter file names.
        dbf::DbServer brokers;
        ASSERT_TRUE(brokers.open(program + "Vermitt.dbf"));
        // The record is appended before its fields are put, so the values go into a new broker.
        // The block then ends this table object before the serial-letter act opens the same table
        // again.
        ASSERT_TRUE(brokers.append());
        brokers.fieldPut("VERMITTNR", rt::Value(std::string("V100")));
        brokers.fieldPut("NNAME", rt::Value(std::string("Brandt")));
        ASSERT_TRUE(brokers.commit());
    }
    // The error log act writes to the name this function gives at that moment, while the report
    // header act reads the fixed name 03170815.E00. Were the two to differ, the acts would touch
    // different files, so the test stops here.
    ASSERT_EQ(GETFILENAMEASDATETIMESTRING(), "03170815.E00") << "the table's error log name";

    // Each driver is a pair: the first callable brings about the state the act needs and is empty
    // where none is needed, the second is the act itself. Several capture locals of this test by
    // reference, so they may run only while its body does.
    std::map<Act, ActDriver> drivers;
    drivers[Act::MainStart] = {[&] {
                                   // The old application goes and its pending events are delivered
                                   // before the act builds a new one.
                                   app_.reset();
                                   processEvents();
                               },
                               [&] {
                                   app_ = std::make_unique<APP>(folder().string());
                                   // A failed ASSERT inside a lambda leaves only that lambda: the
                                   // main window is then not opened, but the test body runs on.
                                   ASSERT_TRUE(app_->startUp());
                                   app_->openMainWindow();
                               }};
    drivers[Act::FileDocument] = {
        {}, [] {
            dbf::DbServer documents;
            ASSERT_TRUE(documents::openDocumentRegister(documents, documents::programFolders()));
            EXPECT_TRUE(
                documents::appendNumbered(documents, "DOKNR", documents::kDocumentNumberOrder));
        }};
    drivers[Act::ShippedTemplates] = {
        [&] {
            // Offered again only where the texts folder lacks them.
            for (const documents::ShippedTemplate& shipped : documents::shippedTemplates())
                if (shipped.type == "K")
                    fs::remove(folder() / "Texte/Kunden" / std::string(shipped.fileName));
        },
        [] {
            dbf::DbServer templates;
            ASSERT_TRUE(documents::openTemplateRegister(templates, documents::programFolders()));
            // The count covers the templates of type K just removed from the texts folder; one
            // left lying there would not be offered and the result would fall short of 3.
            EXPECT_EQ(documents::offerShippedTemplates(templates, "K", documents::programFolders()),
                      3);
        }};
    drivers[Act::Letter] = {{}, [] {
                                documents::GeneralLetter letter;
                                letter.templateName = "Brief1.rtf";
                                letter.anrede = "Frau";
                                letter.address.nname = "Mustermann";
                                EXPECT_TRUE(documents::RTFREPLACE(nullptr, letter).has_value());
                            }};
    drivers[Act::BrokerSerialLetters] = {{}, [&] {
                                             dbf::DbServer brokers;
                                             ASSERT_TRUE(brokers.open(program + "Vermitt.dbf"));
                                             const brokers::SerialLetterRun run =
                                                 brokers::writeSerialLetterFiles(brokers, program);
                                             // The failed file is compared first, so that a
                                             // failure prints its name and not merely a wrong
                                             // count.
                                             EXPECT_EQ(run.failedFile, "");
                                             EXPECT_EQ(run.files, 1);
                                         }};
    drivers[Act::InsurerLetters] = {
        {}, [&] {
            std::string error;
            EXPECT_TRUE(insurers::writeDataFile(program + "Uber.txt", insurers::LetterPage::Office,
                                                {"1,Alsenia"}, error))
                << error;
        }};
    drivers[Act::CustomerMailList] = {
        {}, [&] {
            dbf::DbServer customers;
            ASSERT_TRUE(customers.open(program + "Adressen.dbf"));
            EXPECT_TRUE(customers::writeMailList(customers, program + "EMail1.txt").written);
        }};
    drivers[Act::WorkingList] = {{}, [&] {
                                     const insurers::BuildResult built =
                                         insurers::EIGENEEINLESEN(program);
                                     EXPECT_TRUE(built.ok) << built.error;
                                     // Checked apart from ok, so that a run reporting success
                                     // without building the list anew fails too.
                                     EXPECT_TRUE(built.rebuilt);
                                 }};
    drivers[Act::MemoRun] = {
        {}, [&] {
            memo::GenerationOptions options;
            options.programFolder = program;
            const memo::ReplaceResult result = memo::generateReminders(options);
            EXPECT_EQ(result.outcome, memo::Replacement::Replaced) << result.message;
        }};
    drivers[Act::ErrorLog] = {
        {}, [&] {
            rt::ErrorObject error;
            error.description = "Probe";
            EXPECT_TRUE(TarvikWriteLogFile(
                error, os::joinPath(program, GETFILENAMEASDATETIMESTRING()), 0, 0));
        }};
    drivers[Act::ProgramLog] = {{}, [] {
                                    shell::installProgramLog();
                                    os::logNote("Probe");
                                    // Null puts Qt's default message handler back, so that one
                                    // installed for this act does not receive the messages of
                                    // later acts.
                                    qInstallMessageHandler(nullptr);
                                }};
    drivers[Act::ErrorReportHeader] = {{}, [&] {
                                           const std::string head =
                                               GETLOGHEADER(program + "03170815.E00");
                                           // npos means the text was not found: the header may
                                           // carry neither of these two words.
                                           EXPECT_EQ(head.find("zweiter Name"), std::string::npos);
                                           EXPECT_EQ(head.find("fremd"), std::string::npos);
                                       }};
    // Nothing above has run an act yet; the lambdas are only stored until this call. The map sorts
    // its entries by Act, so the order of the assignments carries no meaning.
    plantednames::driveEveryName(plantednames::Program::Main, folder(), drivers);
}

}  // namespace
