#pragma once
// Qt's own dialogs — print, open and save a file, choose a folder, colour — and the standard
// buttons of Qt's widgets speak German like the rest of the program: every main() installs
// Qt's German translations and locale right after making its application.

#include <string>
#include <vector>

namespace gui {

// Makes German (Germany) Qt's default locale, so that Qt's widgets write numbers and dates as
// the program does ("210,00 mm", not "210.00mm"), whatever the desktop's language; then loads
// Qt's German translations (qtbase) and installs them into the running application.
// They are looked for in Qt's own translations folder, then in "translations" beside the
// program. False when none is found or there is no application yet: the dialogs then stay
// in English and the program runs on. Once they are installed, a further call does nothing.
bool installQtTranslations();

// The folder the translations were loaded from; empty when none was.
std::string qtTranslationsFolder();

namespace detail {
// Installs Qt's German translations from the first of the folders that holds them; false,
// with nothing installed, when none does.
bool installQtTranslationsFrom(const std::vector<std::string>& folders);
}  // namespace detail

}  // namespace gui
