#pragma once
// The index seek dialogs: DLGSEEK "Suchen nach...", which moves the calling page's own server
// to a key of one of its indexes; DLGAUSWAHL "Mehrfachauswahl", the list of several matches,
// whose choice is an address number; and DLGSEEK2, the full-text search in the first and last
// names of an address table.
//
// The calling page passes a context name that decides the index choices and the seek:
//   "dtaGesell"      insurer window      order 1 "Gesell+Sparte", the name as typed
//   "dtaVermittler"  broker window       order 1 "Vermittnr"
//   "dtaTermin"      calendar window     order 1 "Tag", the text read as a date
//   "tabVertraege"   customer window's contract page: a contract table of its own by policy
//                    number (Vertrag5.ntx) or place/thing/plate (Vertrag6.ntx), then the
//                    customer of the contract chosen in the window's address table (order 1)
//   "dtaAdressen"    address table by five indexes, with the name list and the full-text
//                    search (no window passes it)
// A seek that finds nothing puts the server back on the record it stood on and says so;
// DLGSEEK ends after every search. The page follows its server through the server's own
// notifications, and is told the record changed (code 3) at the end.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/seekcontracts.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

// A dialog that a DLGAUSWAHL answers.
class SeekChoiceOwner {
public:
    virtual ~SeekChoiceOwner() = default;
    virtual void CSEEKSTRING(std::string number) = 0;
};

enum class SeekContext { Insurers, Brokers, Calendar, Contracts, Addresses, Unknown };

SeekContext seekContextOf(std::string_view name);
// The entries of the index list of a context, in order.
std::vector<std::string> seekIndexChoices(SeekContext context);

// --- DLGSEEK -------------------------------------------------------------------------------------

class DLGSEEK_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSEEK_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSEEK : public DLGSEEK_VO, public SeekChoiceOwner {
    TARVIK_COMMANDS
public:
    // owner: the calling page; its server is sought in. context: its context name.
    DLGSEEK(gui::Window* owner, std::string_view context);
    ~DLGSEEK() override;

    void CSEEKSTRING(std::string number) override { chosen_ = std::move(number); }
    const std::string& CSEEKSTRING() const { return chosen_; }

    void PSHSUCHEN();
    void PSHSUCHENVERTRAEGE();
    void PSHABBRUCH();
    void PSHVOLLTEXT();
    void DESTRUCT();

    SeekContext context() const { return context_; }
    dbf::DbServer* ownerServer() const { return server_; }

private:
    void addressSteps();
    void notFound(const char* text);
    void finish();

    dbf::DbServer* server_ = nullptr;
    SeekContext context_ = SeekContext::Unknown;
    std::uint32_t start_ = 0;
    int startOrder_ = 0;
    std::string chosen_;
};

// --- DLGAUSWAHL ----------------------------------------------------------------------------------

class DLGAUSWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGAUSWAHL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGAUSWAHL : public DLGAUSWAHL_VO {
    TARVIK_COMMANDS
public:
    // owner: a SeekChoiceOwner (DLGSEEK or DLGSEEK2); lines: the matches.
    DLGAUSWAHL(gui::Window* owner, const std::vector<std::string>& lines);

    void PSHGEHEZU();
    void PSHABBRUCH();
    void LISTBOXCLICK(const gui::ControlEvent& event) override;
};

// Shows the list; the owner's CSEEKSTRING is set when the user chose a line.
void chooseMatch(gui::Window& owner, const std::vector<std::string>& lines);

// --- DLGSEEK2 ------------------------------------------------------------------------------------

class DLGSEEK2_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSEEK2_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSEEK2 : public DLGSEEK2_VO, public SeekChoiceOwner {
    TARVIK_COMMANDS
public:
    // owner: DLGSEEK; server: the address table scanned; text: the text to start with.
    DLGSEEK2(gui::Window* owner, dbf::DbServer& server, std::string_view text);
    ~DLGSEEK2() override;

    void CSEEKSTRING(std::string number) override { chosen_ = std::move(number); }
    void PSHSUCHEN();
    void PSHABBRUCH();
    bool QUERYCLOSE(const gui::Event& event) override;

private:
    dbf::DbServer& server_;
    std::uint32_t start_ = 0;
    std::string chosen_;
    bool suspended_ = false;
};

// DLGSEEK for the page with the context name, as the pages' search commands open it.
int runIndexSeek(gui::Window* owner, std::string_view context);

}  // namespace search
