#pragma once
// TABBANK: the customer window's page " Bank " — four bank connections of the record in front
// (account number, bank code, bank, a differing account holder), titled after the customer:
// for a private customer the private and business accounts of the customer (upper half) and
// of the partner of the other sex under the same last name (lower half), for a firm customer
// four numbered connections under the firm's name. Nothing is disabled for any customer.

#include <string>

#include "framework/tabtab.h"
#include "platform/gui/form.h"

namespace customers {

// Form "tabBank_vo", 492 x 254 dialog units: titles TXT1 to TXT4, sixteen SLESELECTION0 edits
// bound to their fields, one label column per half and six frames.
class TABBANK_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABBANK_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABBANK : public TABBANK_VO {
    TARVIK_COMMANDS
public:
    // The layout; the bank codes take "999 999 99", the bank names a capitalised text picture.
    TABBANK(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    // Uses the owner's address server and sends it "record changed", so the titles follow.
    void LINKSERVER() override;
    // The base's handling; on a record change (3, 4, 5, 7) or a field change the four titles.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    // The four titles for the current record of the server.
    struct Titles {
        std::string txt1, txt2, txt3, txt4;
    };
    static Titles titlesFor(dbf::DbServer& server);

private:
    void setTitles();
};

}  // namespace customers
