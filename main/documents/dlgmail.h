#pragma once
// DLGMAIL: the contract e-mail to the contract's customer. It composes salutation, subject,
// message, greeting and sender, can fill subject and message from a mail text template of the
// mail folder, and on "&Senden" puts the whole text on the clipboard and hands the mail program
// a mailto address with the recipient and the subject (percent-encoded). Only when the mail
// program took it over is the mail filed in the document register (when its box is ticked)
// and the contract dialog closed through its OK.
//
// Mail text templates (*.txt, UTF-8 or the Windows code page): at most 200 lines of at most 100
// characters, each trimmed. A line beginning with "#BETREFF#" (any case) is the subject (the last
// one wins) with #VERSSPARTE# and #GESELL# replaced; every other line is a message line with
// #VERSSPARTE#, #GESELL#, #DECKVON#, #DECKBIS# and #ADRESSNR# replaced.

#include <string>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace documents {

// What a mail is about: the values the contract dialog hands over.
struct MailContract {
    std::string customerNumber;
    std::string line;
    std::string insurer;
    rt::Date coverFrom;
    rt::Date coverUntil;
};

// A template read and filled: its subject (empty when it has no subject line) and its
// message lines.
struct MailTemplate {
    std::string subject;
    bool hasSubject = false;
    std::vector<std::string> lines;
};
MailTemplate LESETEXT(const std::string& file, const MailContract& contract);

// "mailto:" + the address + "?subject=" + the subject, both percent-encoded as UTF-8.
std::string mailtoAddress(const std::string& address, const std::string& subject);

class DLGMAIL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMAIL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGMAIL : public DLGMAIL_VO {
    TARVIK_COMMANDS
public:
    DLGMAIL(gui::Window* owner, const MailContract& contract, const fw::TableFolders& folders);

    // Without an e-mail address of the customer: the notice, and the dialog ends at once.
    void show(gui::ShowState state = gui::ShowState::Normal) override;

    void ANREDEREFRESH();
    void GRUSSREFRESH();
    void PSHANREDETEXTE();
    void PSHGRUSSTEXTE();
    void PSHLADEN();
    void PSHSENDEN();
    void PSHABBRECHEN();
    // Files the mail in DokVW.dbf; false when the register could not take it.
    bool DOKVWEINTRAG();

    const std::string& address() const { return address_; }
    // The mail text the last PSHSENDEN put on the clipboard.
    const std::string& mailText() const { return mailText_; }

private:
    // Whether the register's title takes the subject; if not, the clerk is told and stays in it.
    bool registerTakesSubject(const dbf::DbServer& table);

    std::string salutation() const;

    MailContract contract_;
    fw::TableFolders folders_;
    std::string address_;
    std::string personal_;
    std::string nameLine_;
    std::string mailText_;
};

}  // namespace documents
