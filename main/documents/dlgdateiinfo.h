#pragma once
// DLGDATEIINFO: files a document the word processor has just written, under a customer, an
// insurer and a Betreuer in the document register DokVW.dbf (with an optional resubmission in
// DatWV.dbf), or, with the template box ticked, as a text template in TextVor.dbf. The file
// itself is neither copied nor moved: the dialog records its path and name.
//
// The owner of the record in front comes from the value store: DOKAUFRUF ("K" + address
// number, "G" + insurer number, "B" or "V" + Betreuer number) preselects the matching box, and
// DURSPRUNG is the origin code written with the row.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/keyedchoice.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace documents {

enum class NumberingFailure;

class DLGDATEIINFO_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDATEIINFO_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDATEIINFO : public DLGDATEIINFO_VO {
    TARVIK_COMMANDS
public:
    // path: the full path of the file just written. Shown modally by the caller.
    DLGDATEIINFO(gui::Window* owner, const std::string& path);
    // folders: where the tables lie (the program's folders by default).
    DLGDATEIINFO(gui::Window* owner, const std::string& path, const fw::TableFolders& folders);
    ~DLGDATEIINFO() override;

    // "&Schließen": files the document and ends the dialog. A path that the register cannot
    // hold (its file name is part of it), a customer, insurer or Betreuer typed that is none of the
    // box's entries, a register locked by another station for too long, or a row that cannot be
    // written gives a message and keeps the dialog open; a row half written is taken back. A
    // resubmission named after a file name longer than its field is named by its first
    // characters and "..." (dbf::shortenedToField), as the resubmission list then shows it.
    void PSHOK();
    // "&Abbrechen": ends the dialog; nothing is written.
    void PSHABBRUCH();
    // Escape and the close box end the dialog only after the clerk said so: what was typed and
    // the filing would be gone (Escape also closes a box's list, and may be pressed once too
    // often).
    bool QUERYCLOSE(const gui::Event& event) override;
    // The two check boxes switch the boxes they stand for on and off.
    void BUTTONCLICK(const gui::ControlEvent& event) override;

    const std::string& fileName() const { return fileName_; }
    // The number the last filing gave (DOKNR or VORNR), 0 before.
    std::uint32_t filedNumber() const { return filedNumber_; }

private:
    void fillCustomer(const std::string& key);
    void fillInsurers(const std::string& key);
    void fillBetreuer(const std::string& key);
    void enableStates();
    // Holds the title, the dispatch, the line and the reason to their registers' widths.
    void tieToRegisters();
    bool fileDocument();
    bool fileTemplate();
    std::string boxText(const char* name) const;
    std::optional<std::string> storedPath();
    // The customers the customer box may name: the one the dialog opened with and the one whose
    // number the box's text begins with.
    std::vector<gui::KeyedEntry> customerEntries() const;
    // Tells why the register gave no number.
    void numberRefused(NumberingFailure why, const char* what, const char* file,
                       const std::string& fullDisk);
    // Tells that a row could not be written and the document is not filed.
    // fullDisk: what to say of a full disk (fw::fullDiskWords), "" when the disk was not full.
    void notFiled(const char* file, const std::string& fullDisk);

    fw::TableFolders folders_;
    std::vector<gui::KeyedEntry> insurers_;
    std::vector<gui::KeyedEntry> betreuer_;
    gui::KeyedEntry presetCustomer_;
    std::string path_;
    std::string fileName_;
    std::string origin_;
    rt::Date created_;
    std::uint32_t filedNumber_ = 0;
};

}  // namespace documents
