#pragma once
// Small actions the windows call beside their fields: dial a number, write an e-mail, open a
// web address, and the program's animated pointer; and the character sort of the
// cross-selling key.
//
// The three desktop actions hand what the user typed (a field of the current record) to the
// desktop's handler as one encoded address, never to a shell, and report nothing: when no
// handler takes the request the call simply has no effect.

#include <string>
#include <string_view>

// Dials the number through the desktop's telephone handler ("tel:" address). The called
// party's name has no place in such an address and is not passed on. A number without any
// digit asks nothing.
void TELEFONIEREN(std::string_view number, std::string_view name = {});

// Opens a new message to the address (trailing blanks removed, leading blanks kept) in the
// user's mail program.
void SENDEMAIL(std::string_view address);

// Shows the web address (trailing blanks removed) in the user's browser.
void OPENWWW(std::string_view address);

// Makes the pointer of the file `name` (".ani" appended unless the name ends in ".ani" in any
// case) the normal pointer of every window of this program, until ANIMCURSORAUS. The first
// picture of an animated cursor file is shown; a file that cannot be read as one gives the
// desktop's busy pointer. Nothing happens when the file does not exist. Other programs'
// pointers are never touched.
void ANIMCURSOREIN(std::string_view name);
// Gives the windows of this program their normal pointers back.
void ANIMCURSORAUS();

// The characters of the text without leading and trailing blanks, sorted ascending and joined
// again without leading and trailing blanks; repeated characters stay ("RKH" -> "HKR").
std::string STRINGSORT(std::string_view text);

namespace shell::detail {
// The file ANIMCURSOREIN looks for.
std::string animatedCursorFileName(std::string_view name);
// Whether ANIMCURSOREIN's pointer is in force.
bool animatedCursorActive();
}  // namespace shell::detail
