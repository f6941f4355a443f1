#pragma once
// SUBADRESSE2: the address supplement panel of the address page — the customer's six
// communication channels as an icon strip with a text line for the channel last pointed at,
// the kind and term of the broker mandate, the account manager and originating broker, and the
// latest archived consultation protocol with the date the signed protocol came back.
//
// The icons, the text line and the protocol line follow the record on REFRESH only. The
// protocol archive is opened once, read-only, with the first record shown, and kept. Hover links:
// the panel switch, the telephones, the e-mail and web icons go to the address page; the mandate
// print and the protocol icon to the customer window; the broker icon to the page. The fax
// icon shows its number but is no link.

#include <memory>
#include <string>
#include <vector>

#include "main/customers/addresspanels.h"
#include "main/customers/hoverlinks.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

class SUBADRESSE2_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBADRESSE2_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBADRESSE2 : public SUBADRESSE2_VO {
    TARVIK_COMMANDS
public:
    explicit SUBADRESSE2(gui::Window* owner);
    ~SUBADRESSE2() override;

    void REFRESH() override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // The links in pixels of the panel, each over the picture(s) it covers; the action is a
    // command of the address page or of the customer window (runLink says which).
    std::vector<customers::HoverLink> hoverLinks() const;

private:
    void runLink(const char* action);
    // Moves the arrow under channel n (0..5) and shows its value in the text line.
    void pointAtChannel(int n);
    // The latest archived protocol of the customer, or empty texts when there is none.
    bool showLatestProtocol(const std::string& number);
    void openArchive();

    std::unique_ptr<dbf::DbServer> archive_;
    bool archiveTried_ = false;
    gui::Point lastMouse_{};
};
