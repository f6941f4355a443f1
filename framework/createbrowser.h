#pragma once
// CREATEBROWSER and CREATEBROWSERINI: give a data window a browse view of its table with a
// given list of columns — a BRWSTANDARD filled with columns (COLSTANDARD), the window narrowed
// to the width of its columns and switched to its browse view.
//
// Column list: an array with one descriptor per column, left to right. A descriptor is an
// array:
//   1  caption (text)
//   2  source: a field name as a symbol or a text, or a code block
//   3  width in characters; missing or NIL: the field's length
//   4  alignment (the grid column's code); taken only from a descriptor of exactly four
//      elements
// A descriptor with fewer than three elements, or whose element 3 is NIL, is replaced in the
// caller's list by {caption, source, field length}; elements after the third are not carried
// over (so a four-element descriptor without width loses its alignment).
//
// INI column section (CREATEBROWSERINI): the key Spalten counts the columns, each key "Spalte"n
// (from 1) holds one column as up to seven fields separated by ",", each trimmed:
//   caption, source, width, alignment, three further numbers
// A source that contains "{" is a code block written with ";" where its own commas stand
// ("{|s| s:NNAME + ';' }" is read with "," in place of every ";"); any other source is a field
// name. Fields 3 to 7 become numbers; an empty field, one that is no number or zero stays NIL.
// A descriptor read from an INI section always has seven elements, so its alignment comes
// from the field's type alone.

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class DataWindow;
}  // namespace gui

namespace fw {

class BRWSTANDARD;

// The window uses the server, gets a BRWSTANDARD (control "BROWSER"; a browser made by an
// earlier call is used again with new columns) with one column per descriptor, is narrowed to
// 2 pixels plus the width of the columns plus a vertical scroll bar when it is wider than that
// (a narrower window is not widened), and switches to its browse view. Returns whether it
// did. Numeric fields get the alignment 1 unless a four-element descriptor says otherwise.
// An empty list builds nothing and answers false, leaving the window as it was. The server
// must outlive the browser or be closed first.
bool CREATEBROWSER(gui::DataWindow& window, dbf::DbServer& server, rt::Array& columns);

// The list of the INI section (see above) handed to CREATEBROWSER. iniFile as INIFILE takes
// it (".INI" added to a name without "."; a bare name lies in the current folder). A missing
// file or section gives an empty list, and so false.
bool CREATEBROWSERINI(gui::DataWindow& window, dbf::DbServer& server, std::string_view iniFile,
                      std::string_view section);

// The column list CREATEBROWSERINI reads from the INI section; code blocks are compiled
// against the server's fields (the block's parameter, and "Server", name the server: "s:NNAME"
// reads the field NNAME of the row). A block text that does not compile goes to the error
// handler and leaves the source as its text.
rt::Array browserColumnsOfIni(dbf::DbServer& server, std::string_view iniFile,
                              std::string_view section);

// The browser CREATEBROWSER put into the window, nullptr when it has none.
BRWSTANDARD* browserOf(const gui::DataWindow& window);

namespace detail {
// The width CREATEBROWSER gives a window: 2 + columns + scroll bar, when that is less than the
// window's width; the window's width otherwise.
int browserWindowWidth(int columnsWidth, int scrollBarWidth, int windowWidth);
// The descriptor of one INI column line (seven elements); code-block sources compiled against
// the server.
rt::Value columnOfIniLine(std::string_view line, dbf::DbServer& server);
// A code block of the text "{|params| expression}" over the server's fields; nil when the
// text is no block or does not compile (the compile error went to the error handler).
rt::Value compileColumnBlock(std::string_view text, dbf::DbServer& server);
}  // namespace detail

}  // namespace fw
