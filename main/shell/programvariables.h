#pragma once
// The program-wide variables of the main program: set by the start routine (APP::START) and
// read directly by the windows of every subsystem.
//
// Folders are native paths ending in "/" (the program's stored form ended them in a
// backslash); build file names with os::joinPath. Tests that run start-up steps reset them with
// shell::resetProgramVariables().
//
// The folder of the error logs (ERRORLOGFOLDER) is kept by the error report (errorreport.h);
// the list of registered child windows (CHILDLIST) by the main window (winshell.h).

#include <string>

#include "framework/buildcontext.h"
#include "framework/tablefolders.h"

// The program folder: the working folder at start.
extern std::string PROGRAMMPFAD;
// The folder of the shared address and calendar tables: [Verzeichnisse] Orvath of Tarvik.ini,
// or PROGRAMMPFAD when that folder holds no Adressen.dbf. Changed by the paths settings page.
extern std::string DATENPFAD;
// PROGRAMMPFAD + "Prov/", the commission program's folder.
extern std::string PROVPFAD;
// PROGRAMMPFAD + "Mailvorlagen/" while Mailvorlagen/Mailer.ini exists there at start, else "".
extern std::string MAILPFAD;
extern bool MAILERVORHANDEN;
// "Österreich" or "Deutschland" ([Land] Country of Waehrung.ini).
extern std::string LANDNAME;
// "ATS", "DM" or "EURO" ([Darstellung] Anzeige of Waehrung.ini).
extern std::string WAEHRUNGSANZEIGE;
// The info panel of the customer window is shown ([Info] Anzeige of Tarvik.ini).
extern bool INFOANZEIGE;
// Origin code of the data window in front ("K", "B", "G"); mirrored under DURSPRUNG.
extern std::string URSPRUNG;
// 1 while a master password is set (MPW of Steuer.DBF not empty), else 0.
extern int MASTERPWAKTIV;
// 1 after the quick search chose a customer; the customer window resets it to 0.
extern int SCHNELLSUCHEADRESSE;
// The contract chosen in the quick search's result list; the customer's contract list opens it
// once and resets it to 0.
extern int SCHNELLSUCHEVERTRAG;
// With it, the claim (SCHADZAHL) of that contract a quick search by claim number found: the
// contract list marks the contract and shows the claim instead of opening the contract.
extern int SCHNELLSUCHESCHADEN;
// The short version text the start window shows ("V 3.2 R3").
extern std::string VERSIONKURZ;
// TRUE only while the main window runs the first-start table creation.
extern bool ERSTSTART;

namespace shell {

// Puts every variable above back to its value before start-up (for tests).
void resetProgramVariables();

// The folders the program settled on at start: program folder, address-data folder, mail folder.
fw::TableFolders programFolders();
// The same folders as the table builders take them (the address-data folder empty when it is
// the program folder).
schema::BuildContext programBuildContext();

// True when the folder, resolved, is the program folder (an empty folder names it too): the
// address data and the calendar tables are then the program's own.
bool isProgramFolder(const std::string& folder);

}  // namespace shell
