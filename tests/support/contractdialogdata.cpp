// Preparing the folder and program state the contract dialog's tests open it over.
#include "tests/support/contractdialogdata.h"

#include <filesystem>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "main/contracts/verticalspinner.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shellpictures.h"

namespace testdata {

// Empties the folder, resets the program's global state and points it at the folder, then builds
// customers and contracts there and fills the shared lists. The customers come first, because the
// contract builder works on a folder that already holds them. The argument `customers` reaches
// only the customer builder, so spec.customers has to name the same number.
ContractDialogData prepareContractDialogFolder(const std::string& folder, int customers,
                                               const ContractDataSpec& spec) {
    std::filesystem::remove_all(folder);
    // Resetting comes before the assignments below, which set the paths and the currency anew for
    // this folder.
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    WAEHRUNGSANZEIGE = "EURO";
    fw::registerFrameworkPictures();
    fw::registerEditClasses();
    shell::registerShellPictures();
    contracts::registerSpinnerClass();
    ContractDialogData data;
    CustomerDataSpec people;
    people.customers = customers;
    data.customers = buildCustomerData(folder, people);
    data.contracts = buildContractData(folder, spec);
    GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
    GETSETGLOBAL("VERTRAG", shell::vertragList());
    GETSETGLOBAL("VERSFENSTER2", shell::versFenster2List());
    EINLESENVERMITTLER();
    EINLESENGESELLSCHAFTEN();
    return data;
}

}  // namespace testdata
