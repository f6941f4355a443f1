#pragma once
// RestoreFolder: one folder a start looks into for a restore's lists, held open. Everything a
// start does on a list's word goes through it (os::Folder): reading the lists, renaming and
// moving entries, each a plain entry of the open folder, no symbolic link followed at any step.
//
// Nothing is removed: what a start takes out of a folder is moved into that folder's set-aside
// or kept folder (names.h) under a free name, never over another file.

#include "platform/folder/folder.h"

namespace fw {

using RestoreFolder = os::Folder;

}  // namespace fw
