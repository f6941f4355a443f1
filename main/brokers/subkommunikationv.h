#pragma once
// SUBKOMMUNIKATIONV: the communication panel of the broker page — four telephone numbers, fax,
// e-mail and web address of the broker in front, each editable beside its icon. The icons of
// the telephones, the e-mail and the web address and the corner picture are hover links whose
// clicks go to the broker page as commands; the fax icon is no link. The icons follow the
// record on REFRESH only; a field counts as empty at the end of the table and when it holds
// nothing but blanks (spaces, tabs, line breaks). The behaviour is customers::CommunicationPanel's.

#include "main/customers/communicationpanel.h"
#include "platform/gui/form.h"

class SUBKOMMUNIKATIONV_VO : public customers::CommunicationPanel {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATIONV_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBKOMMUNIKATIONV : public SUBKOMMUNIKATIONV_VO {
    TARVIK_COMMANDS
public:
    explicit SUBKOMMUNIKATIONV(gui::Window* owner);
};
