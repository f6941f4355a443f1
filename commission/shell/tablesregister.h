#pragma once
// The table services of the commission program, registered by name (framework/serviceregistry.h)
// for the main window and the other areas:
//
//   routine "DATEIEN:ANLEGEN"    the full run over every table of the run (first start)
//   dialog  "DLGREORGANISATION"  the choice of the mode; confirmed, it runs DATEIEN:ANLEGEN with
//                                the chosen mode under the wait cursor; result 1 OK, 2 cancel
//   dialog  "DLGUSERLOG"         argument: array of names
//   dialog  "DLGLOESCHEN"        argument: the description; result 1 = delete
//   dialog  "DLGABOUT"           arguments: application, version, copyright texts
//   window  "DLGLAUFZEITBALKEN"  arguments: lowest, highest, job text; created, not shown

#include <functional>
#include <string>

namespace prov {

// The commission data folder: the program folder (the working folder after start-up) + "Prov/".
std::string currentDataFolder();

// Registers the services; the data folder is asked for each time a service runs.
void registerTableServices();
void registerTableServices(const std::function<std::string()>& dataFolder);

}  // namespace prov
