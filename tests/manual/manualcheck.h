#pragma once
// What the manual tests read in a help page: its chapters (each an <h2> with an anchor, up to the
// next <h2>) and the rows of the tables in them, and the check that a menu's every item and
// pop-up stands in a menu table row with the key the menu gives it.

#include <string>
#include <string_view>
#include <vector>

#include "framework/helpwindow.h"
#include "platform/gui/menu.h"

namespace manualcheck {

struct Chapter {
    std::string anchor;   // the name of its <a name="...">
    std::string heading;  // the heading's text
    std::string html;     // the chapter's HTML after the heading
    std::string text;     // the same as plain text, blanks collapsed
};

std::vector<Chapter> chaptersOf(std::string_view html);
// The chapter with that anchor or that heading; nullptr when there is none.
const Chapter* chapterAnchored(const std::vector<Chapter>& chapters, std::string_view anchor);
const Chapter* chapterHeaded(const std::vector<Chapter>& chapters, std::string_view heading);

// The rows of the chapter's tables, each the plain texts of its cells.
std::vector<std::vector<std::string>> tableRows(const Chapter& chapter);

// A menu text as the user reads it: "&Index\tF1" -> {"Index", "F1"}.
struct MenuLabel {
    std::string label;
    std::string key;
};
MenuLabel labelOf(std::string_view menuText);

// The items and pop-ups of the menu that no table row of the chapter names, or names with
// another key, each as "label (key)".
std::vector<std::string> undescribedMenuItems(const gui::Menu& menu, const Chapter& chapter);

// A menu and the anchor of its chapter.
struct MenuChapter {
    const gui::Menu* menu;
    const char* anchor;
};
// Test expectations: each menu has its chapter, and every item and pop-up of it stands in a
// row of that chapter's table with its key.
void expectMenusDescribed(const std::vector<Chapter>& chapters,
                          const std::vector<MenuChapter>& menus);

// Test expectations: the page has at least `atLeast` links to its own anchors, and each leads
// to one.
void expectAnchorLinksLead(std::string_view html, std::size_t atLeast);

// Test expectations on F1 in the window's menu: it is the menu's HILFEINDEX, opens one help
// window with that caption over that file, whose text starts with the caption, which names
// at least `pictures` pictures and shows every one of them.
void expectF1ShowsManual(gui::Window& main, std::string_view caption, const std::string& path,
                         std::size_t pictures);

// The open help windows of the window.
std::vector<fw::HelpWindow*> helpWindowsOf(const gui::Window& owner);

// The targets of the page's links to its own anchors (href="#name" gives "name"), and whether
// the page has the anchor.
std::vector<std::string> anchorLinks(std::string_view html);
bool hasAnchor(std::string_view html, std::string_view name);

}  // namespace manualcheck
