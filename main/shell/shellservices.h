#pragma once
// Registers the windows and dialogs of the shell itself and of the table schema that the main
// window's commands reach through the service registry (the password queries, the backup
// dialog ...). The program's main calls it once before the main window is created, after the
// subsystems have registered theirs.

namespace shell {

void registerShellServices();

}  // namespace shell
