#pragma once
// DLGDOKLOESCHEN: removes entries of the document register for the owner record of a document
// page: the marked entry, all entries of the owner, or those dated up to a day. With
// "Löschen einschließlich aller weiteren Ablagen" ticked the register row is deleted (it leaves
// every owner's page); unticked only the owner's key is blanked (it stays filed under the
// others). Files are never touched, nor any other table.
//
// Bulk removals are confirmed first, the date choice included. They match an owner key only
// exactly (trimmed on both sides), refuse an empty key (which would match every row without an
// owner of that kind), and never count a row without a date as "before" a day.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace documents {

// What the page hands to the dialog.
struct DeleteRequest {
    bool rowSelected = false;
    std::string kind;          // "Adress", "Gesell" or "Vermitt"
    std::uint32_t number = 0;  // DOKNR of the marked row
    std::string customer;      // ADRESSNR
    std::string insurer;       // GESELL
    std::string betreuer;      // VERMITTNR / BETREUNR
};

class DLGDOKLOESCHEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDOKLOESCHEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDOKLOESCHEN : public DLGDOKLOESCHEN_VO {
    TARVIK_COMMANDS
public:
    DLGDOKLOESCHEN(gui::Window* owner, const DeleteRequest& request,
                   const fw::TableFolders& folders);

    void PSHLOESCHEN();
    void PSHABBRUCH();
    void BUTTONCLICK(const gui::ControlEvent& event) override;

    // Rows removed by the last PSHLOESCHEN.
    int removed() const { return removed_; }

private:
    const char* ownerField() const;
    int ownerOrder() const;
    std::string ownerKey() const;
    // The owner named in the questions ("200001 Herr Hans Müller"); nothing when a customer
    // is not in the address table.
    std::optional<std::string> ownerName() const;
    bool confirm(const std::string& scope, bool everywhere);
    int removeWhere(const std::function<bool(dbf::DbServer&)>& take);

    DeleteRequest request_;
    fw::TableFolders folders_;
    int removed_ = 0;
};

}  // namespace documents
