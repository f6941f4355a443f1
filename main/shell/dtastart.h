#pragma once
// DTASTART: the start window "Start", the first window inside the main window — a grid of
// picture tiles, each running one of the main window's commands, with the product title and
// the release text.
//
// The tiles are passive pictures: the window keeps the pointer position of the latest mouse
// move and, on a left button press, runs the method of every tile whose rectangle (borders
// included) holds that position. A tile whose command is not available (its window belongs to
// a subsystem that is not there) is shown greyed and runs nothing.
//
// Two looks, fixed at creation: HIGH, with the start picture of the start-bitmap library as
// background and the four title texts hidden, and LOW, on the platform's background with the
// texts in grey (102, 102, 102).
//
// The window registers with the main window when created and unregisters when destroyed.

#include <QBrush>

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/datawindow.h"
#include "platform/gui/geometry.h"
#include "platform/runtime/value.h"

// The layout: form "dtaStart_vo", 507 x 276 dialog units, "MS Shell Dlg" 8 point.
class DTASTART_VO : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    // owner: the main window; second: handed over by the creator and not used.
    DTASTART_VO(gui::Window* owner, const rt::Value& second = {});
};

class DTASTART : public DTASTART_VO {
    TARVIK_COMMANDS
public:
    struct Tile {
        gui::Control* control;
        std::string method;                // the window's method that the tile runs ("PSHMEMO")
        std::string command;               // the main window's command it sends ("DATEIMEMO")
        int firstX, firstY, lastX, lastY;  // client pixels, borders included
    };

    // displayMode: "HIGH" or "LOW".
    DTASTART(gui::Window* owner, const rt::Value& second, std::string_view displayMode);
    ~DTASTART() override;

    const std::string& displayMode() const { return displayMode_; }
    const std::vector<Tile>& tiles() const { return tiles_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }

    // Only the platform's close.
    void CLOSE(const gui::Event& event) override;
    // DESTROY: unregisters, releases the background brush and the tile table, then the
    // platform's destroy.
    void destroy() override;

    void PSHAUSWERTUNGEN();
    void PSHENDE();
    void PSHREORGA();
    void PSHEINSTELLUNGEN();
    void PSHKUNDEN();
    void PSHGESELL();
    void PSHVERMITTLER();
    void PSHSCHADEN();
    void PSHTERMINE();
    void PSHPROGDOKU();
    void PSHUPDATE();
    void PSHVERGLEICH();
    void PSHMEMO();
    void PSHIMPORT();
    void PSHSCHNELLSUCHE();
    void PSHASSEKURANZ();
    void PSHABRECHNUNG();
    // Called by nothing: the customer window on its contracts page, and nothing.
    void PSHKUNDEN2();
    void PSHXREORGA() {}

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

private:
    void buildTileTable();
    void markUnavailableTiles();
    bool tileAvailable(const Tile& tile) const;
    void send(std::string_view command, const rt::Value& argument = {});

    std::string displayMode_;
    QBrush background_;
    std::vector<Tile> tiles_;
    gui::Point lastPointer_;
    bool pointerSeen_ = false;
    bool registered_ = false;
};
