#pragma once
// SUBKOMMUNIKATION: the communication panel of the address page — three telephone numbers, fax,
// e-mail and web address of the customer in front, each beside its icon. An icon is drawn lit
// while its channel holds a value; the icons of the telephones, the e-mail and the web address
// and the panel-switch picture are hover links, whose clicks go to the address page as commands
// (PSHTELEFONA ... PSHINTERNETKUNDE, PSHEMAIL, PSHSUBADRESSE2AN). The fax icon is no link.
//
// The panel binds its edits to the customer window's address server on every REFRESH; the
// icons follow the record only then, never while the user types. A field counts as empty when
// it holds nothing but spaces. The behaviour is customers::CommunicationPanel's.

#include "main/customers/communicationpanel.h"
#include "platform/gui/form.h"

class SUBKOMMUNIKATION_VO : public customers::CommunicationPanel {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATION_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBKOMMUNIKATION : public SUBKOMMUNIKATION_VO {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATION(gui::Window* owner);
};
