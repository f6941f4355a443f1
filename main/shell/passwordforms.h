#pragma once
// What the password dialogs share: the rows of their forms, their set-up, and the checks of
// what was typed. Each form numbers the shared rows itself, for the builder creates the controls
// in id order and that order is the tab order.

#include <array>
#include <string_view>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace shell::detail {

inline constexpr gui::FontSpec kPasswordBold{"MS Sans Serif", 8, true};

// The ids of the rows the two master-password dialogs (set, change) share.
struct NewPasswordIds {
    int ok;
    int cancel;
    int picture;
    int box;
    int repeatLabel;
    int first;
    int second;
    int advice;
};

// The safe picture on the left, the box with the new password ("SLEPASSWORT1") and its
// repetition ("SLEPASSWORT2", at most 20 characters each, the label of the first is the form's
// own), the advice to keep the password safe, and "&Abbrechen" and "&OK" at the bottom right.
constexpr std::array<gui::ControlRow, 8> newPasswordRows(const NewPasswordIds& ids) {
    return {{
        {.id = ids.ok,
         .kind = gui::ControlKind::PushButton,
         .name = "PSHOK",
         .text = "&OK",
         .x = 202,
         .y = 138,
         .width = 53,
         .height = 12},
        {.id = ids.cancel,
         .kind = gui::ControlKind::PushButton,
         .name = "PSHABBRECHEN",
         .text = "&Abbrechen",
         .x = 142,
         .y = 138,
         .width = 53,
         .height = 12},
        {.id = ids.picture,
         .kind = gui::ControlKind::FixedBitmap,
         .x = 1,
         .y = 1,
         .width = 60,
         .height = 150,
         .bitmap = "bmpTresor"},
        {.id = ids.box,
         .kind = gui::ControlKind::GroupBox,
         .x = 64,
         .y = 51,
         .width = 190,
         .height = 40},
        {.id = ids.repeatLabel,
         .kind = gui::ControlKind::FixedText,
         .text = "Passwort-Wiederholung:",
         .x = 71,
         .y = 76,
         .width = 92,
         .height = 12,
         .font = &kPasswordBold},
        {.id = ids.first,
         .kind = gui::ControlKind::SingleLineEdit,
         .name = "SLEPASSWORT1",
         .x = 164,
         .y = 59,
         .width = 86,
         .height = 12,
         .style = gui::style::Password,
         .maxLength = 20,
         .className = "SLESELECTION0"},
        {.id = ids.second,
         .kind = gui::ControlKind::SingleLineEdit,
         .name = "SLEPASSWORT2",
         .x = 164,
         .y = 74,
         .width = 86,
         .height = 12,
         .style = gui::style::Password,
         .maxLength = 20,
         .className = "SLESELECTION0"},
        {.id = ids.advice,
         .kind = gui::ControlKind::FixedText,
         .text = "Bitte merken Sie sich Ihr Passwort genau oder notieren Sie sich Ihr Passwort "
                 "und bewahren Sie es an einem sicheren Ort auf!",
         .x = 64,
         .y = 94,
         .width = 190,
         .height = 27},
    }};
}

// The key picture at the top left of the two password questions.
constexpr gui::ControlRow keyPictureRow(int id) {
    return {.id = id,
            .kind = gui::ControlKind::FixedBitmap,
            .x = 4,
            .y = 4,
            .width = 21,
            .height = 19,
            .bitmap = "bmpPWKey"};
}

// The rows of both arrays as one, for a form.
template <std::size_t N, std::size_t M>
constexpr std::array<gui::ControlRow, N + M> joinRows(const std::array<gui::ControlRow, N>& a,
                                                      const std::array<gui::ControlRow, M>& b) {
    std::array<gui::ControlRow, N + M> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = a[i];
    for (std::size_t i = 0; i < M; ++i) all[N + i] = b[i];
    return all;
}

// Builds the form of a password dialog with the shell's pictures and the product icon, at a
// fixed size.
void buildPasswordForm(gui::DialogWindow& dialog, const gui::FormSpec& form);

// Whether "SLEPASSWORT1" and "SLEPASSWORT2" hold the same password (in normal form); when not,
// says so in a "Hinweis" box, empties both and puts the focus into the first.
bool newPasswordsAgree(gui::DialogWindow& dialog);

// Both new-password fields hold non-blank text.
bool newPasswordsTyped(gui::DialogWindow& dialog);

// Stores the new password of "SLEPASSWORT1", activates the master password, says so with
// `confirmation` and closes the dialog. A table that could not be written leaves the dialog
// open (its error went to the error handler).
void storeNewMasterPassword(gui::DialogWindow& dialog, const char* confirmation);

// Whether `typed` is the stored master password (MPW of Steuer.DBF, read anew). When it is not,
// says `wrong` in a "Hinweis" box; when it is not or the table cannot be read, the dialog ends
// with 2.
bool masterPasswordGranted(gui::DialogWindow& dialog, std::string_view typed, const char* wrong);

}  // namespace shell::detail
