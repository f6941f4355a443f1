#pragma once
// What the broker window does with the choice of its letter dialog (ADRUCKAUSWAHLMAIL
// {letter to the shown broker, serial letter, template path}): the letter to the broker the
// table stands on — the general letter "Brief1.rtf" with the broker's address and salutation,
// the chosen template as its text block — written and opened in the word processor.
//
// The serial letter (element 2) writes the data files of all brokers, which is the broker
// page's own work; this does nothing for it.

#include <string>

#include "main/documents/rtfreplace.h"

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}
namespace rt {
class Value;
}

namespace documents {

// The letter of element 1 filled for the broker; nothing when the template is missing, not
// allowed by the clerk (documentToUse, which tells why) or the letter cannot be written (nothing
// is written then). templatePath: the stored ABLAGE of the chosen template, empty for none.
FilledLetter brokerLetter(gui::Window* caller, dbf::DbServer& brokers,
                          const std::string& templatePath);

// Runs the choice: with element 1 true, fills the letter and opens it in the word processor
// (through the main window when there is one). Answers the word-processor window, nullptr when
// the choice asks for no letter or the letter could not be written.
gui::Window* startBrokerLetter(gui::Window& caller, dbf::DbServer& brokers,
                               const rt::Value& choice);

}  // namespace documents
