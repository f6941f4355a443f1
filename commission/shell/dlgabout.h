#pragma once
// The commission program's about box "Info...": logo, program icon, the application, version and
// copyright texts the main window assigns, the free working memory and the free share of it when
// it opens. The main window's help command shows it as fw::DLGABOUT over this form.

namespace gui {
struct FormSpec;
}  // namespace gui

namespace prov {

// Form "dlgAbout_vo", 266 x 132 dialog units; the logo it names is drawn and registered when it
// is asked for.
const gui::FormSpec& aboutForm();

}  // namespace prov
