#pragma once
// The customer search DLGSUCHADRESSE and the index seek dialog DLGSEEK, registered under their
// class names for the windows' search commands.

namespace search {

void registerSeekDialogs();

}  // namespace search
