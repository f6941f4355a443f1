// Keys as an X server with a German layout (`setxkbmap de`) hands them to the program, logged
// from Qt's key events on a real X display (xdotool key ISO_Level3_Shift+e, xdotool type …):
// AltGr is a key of its own, Qt::Key_AltGr, and the character it makes comes as its own key
// with Qt::GroupSwitchModifier ("€" as Qt::Key_EuroSign, "@" as Qt::Key_At); Shift comes as
// Qt::ShiftModifier; a character the layout has no key for, as a key of that character without
// a modifier (a keyboard tool maps a spare key to it). A dead key (^ then e) reaches the program
// as an input method's commit ("ê"), not as keys.
//
// Trying this on a real display: the keyboard xdotool types through keeps a keymap of its own,
// and a character the layout lacks (xdotool type '…') puts the US layout back on every keyboard
// of the server. Set the layout on each of them (`setxkbmap -device N de`; on Xvfb the devices
// 3, 5 and 7) before the first AltGr key and again after such a character: otherwise AltGr+e
// types a plain "e", and a full field refusing it proves nothing of AltGr.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <utility>

namespace testsupport {

// One key as the X server sends it.
struct XKey {
    int key;  // Qt's key code
    Qt::KeyboardModifiers modifiers;
    std::uint32_t scanCode;  // the X key code, 0 where not logged
    std::uint32_t keysym;
    std::uint32_t nativeModifiers;  // the X state: 0x1 Shift, 0x80 AltGr (Mod5)
};

// How the layout types a character: by itself, with Shift, with AltGr or with Shift and AltGr.
enum class Level { Plain, Shift, AltGr, ShiftAltGr };

struct GermanKey {
    char32_t character;
    Level level;
    int key;
    std::uint32_t scanCode;
    std::uint32_t keysym;
};

// The characters a German keyboard types with Shift, AltGr or both, as logged (the letters and
// digits are worked out below).
inline constexpr GermanKey kGermanKeys[] = {
    {U'!', Level::Shift, 0x21, 10, 0x21},         {U'"', Level::Shift, 0x22, 11, 0x22},
    {U'§', Level::Shift, 0xa7, 12, 0xa7},         {U'$', Level::Shift, 0x24, 13, 0x24},
    {U'%', Level::Shift, 0x25, 14, 0x25},         {U'&', Level::Shift, 0x26, 15, 0x26},
    {U'/', Level::Shift, 0x2f, 16, 0x2f},         {U'(', Level::Shift, 0x28, 17, 0x28},
    {U')', Level::Shift, 0x29, 18, 0x29},         {U'=', Level::Shift, 0x3d, 19, 0x3d},
    {U'?', Level::Shift, 0x3f, 20, 0x3f},         {U'*', Level::Shift, 0x2a, 35, 0x2a},
    {U'\'', Level::Shift, 0x27, 51, 0x27},        {U'_', Level::Shift, 0x5f, 61, 0x5f},
    {U':', Level::Shift, 0x3a, 60, 0x3a},         {U';', Level::Shift, 0x3b, 59, 0x3b},
    {U'>', Level::Shift, 0x3e, 94, 0x3e},         {U'Ä', Level::Shift, 0xc4, 48, 0xc4},
    {U'Ö', Level::Shift, 0xd6, 47, 0xd6},         {U'Ü', Level::Shift, 0xdc, 34, 0xdc},
    {U'<', Level::Plain, 0x3c, 94, 0x3c},         {U'#', Level::Plain, 0x23, 51, 0x23},
    {U'+', Level::Plain, 0x2b, 35, 0x2b},         {U'-', Level::Plain, 0x2d, 61, 0x2d},
    {U'.', Level::Plain, 0x2e, 60, 0x2e},         {U',', Level::Plain, 0x2c, 59, 0x2c},
    {U' ', Level::Plain, 0x20, 65, 0x20},         {U'ä', Level::Plain, 0xc4, 48, 0xe4},
    {U'ö', Level::Plain, 0xd6, 47, 0xf6},         {U'ü', Level::Plain, 0xdc, 34, 0xfc},
    {U'ß', Level::Plain, 0xdf, 20, 0xdf},         {U'€', Level::AltGr, 0x20ac, 26, 0x20ac},
    {U'@', Level::AltGr, 0x40, 24, 0x40},         {U'„', Level::AltGr, 0x201e, 55, 0xafe},
    {U'“', Level::AltGr, 0x201c, 56, 0xad2},      {U'–', Level::AltGr, 0x2013, 61, 0xaaa},
    {U'…', Level::AltGr, 0x2026, 60, 0x1002026},  {U'’', Level::AltGr, 0x2019, 51, 0xad1},
    {U'{', Level::AltGr, 0x7b, 16, 0x7b},         {U'[', Level::AltGr, 0x5b, 17, 0x5b},
    {U']', Level::AltGr, 0x5d, 18, 0x5d},         {U'}', Level::AltGr, 0x7d, 19, 0x7d},
    {U'\\', Level::AltGr, 0x5c, 20, 0x5c},        {U'~', Level::AltGr, 0x7e, 35, 0x7e},
    {U'|', Level::AltGr, 0x7c, 94, 0x7c},         {U'µ', Level::AltGr, 0xb5, 58, 0xb5},
    {U'²', Level::AltGr, 0xb2, 11, 0xb2},         {U'³', Level::AltGr, 0xb3, 12, 0xb3},
    {U'·', Level::AltGr, 0xb7, 59, 0xb7},         {U'«', Level::AltGr, 0xab, 53, 0xab},
    {U'»', Level::AltGr, 0xbb, 52, 0xbb},         {U'‚', Level::ShiftAltGr, 0x201a, 55, 0xafd},
    {U'‘', Level::ShiftAltGr, 0x2018, 56, 0xad0}, {U'÷', Level::ShiftAltGr, 0xf7, 60, 0xf7},
    {U'×', Level::ShiftAltGr, 0xd7, 59, 0xd7},
};

inline constexpr XKey kAltGrKey{Qt::Key_AltGr, Qt::GroupSwitchModifier, 92, 0xfe03, 0};
inline constexpr XKey kShiftKey{Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 0};

// The level and key of a character on the German layout; a character it has no key for comes
// plain, as a keyboard tool sends it.
inline GermanKey germanKey(char32_t c) {
    for (const GermanKey& k : kGermanKeys)
        if (k.character == c) return k;
    if (c >= U'a' && c <= U'z') return {c, Level::Plain, int(Qt::Key_A + (c - U'a')), 0, c};
    if (c >= U'A' && c <= U'Z') return {c, Level::Shift, int(Qt::Key_A + (c - U'A')), 0, c};
    if (c >= U'0' && c <= U'9') return {c, Level::Plain, int(Qt::Key_0 + (c - U'0')), 0, c};
    return {c, Level::Plain, int(c), 0, c};
}

// The character the key of that X key code types by itself (what its release names).
inline char32_t germanBase(std::uint32_t scanCode, char32_t typed) {
    constexpr std::pair<std::uint32_t, char32_t> kBase[] = {
        {10, U'1'}, {11, U'2'}, {12, U'3'}, {13, U'4'}, {14, U'5'}, {15, U'6'},
        {16, U'7'}, {17, U'8'}, {18, U'9'}, {19, U'0'}, {20, U'ß'}, {24, U'q'},
        {26, U'e'}, {34, U'ü'}, {35, U'+'}, {38, U'a'}, {47, U'ö'}, {48, U'ä'},
        {51, U'#'}, {52, U'y'}, {53, U'x'}, {54, U'c'}, {55, U'v'}, {56, U'b'},
        {58, U'm'}, {59, U','}, {60, U'.'}, {61, U'-'}, {65, U' '}, {94, U'<'},
    };
    for (const auto& [code, base] : kBase)
        if (code == scanCode) return base;
    return typed >= U'A' && typed <= U'Z' ? typed - U'A' + U'a' : typed;
}

// Qt's key code of a character the layout types by itself.
inline int germanKeyCode(char32_t base) {
    if (base >= U'a' && base <= U'z') return int(Qt::Key_A + (base - U'a'));
    if (base == U'ä' || base == U'ö' || base == U'ü') return int(base - 0x20);
    return int(base);
}

// One event of a key as the X server's key reaches the widget that has the focus: a press first
// goes by the shortcuts, as Qt's own road does.
inline void sendXKey(QWidget* widget, QEvent::Type type, const XKey& k, const QString& text) {
    QKeyEvent event(type, k.key, k.modifiers, k.scanCode, k.keysym, k.nativeModifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (type == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(widget, event.timestamp(), k.key, k.modifiers, text))
        return;
    QApplication::instance()->notify(widget, &event);
}

// The character typed on the German layout: the presses and releases of its keys as the X server
// sends them (Shift before AltGr; the modifiers let go before the key, whose release names the
// key's own character).
inline void typeGerman(QWidget* widget, char32_t c) {
    const GermanKey g = germanKey(c);
    const bool altGr = g.level == Level::AltGr || g.level == Level::ShiftAltGr;
    const bool shift = g.level == Level::Shift || g.level == Level::ShiftAltGr;
    const Qt::KeyboardModifiers held = (altGr ? Qt::GroupSwitchModifier : Qt::NoModifier) |
                                       (shift ? Qt::ShiftModifier : Qt::NoModifier);
    const std::uint32_t state = (altGr ? 0x80u : 0u) | (shift ? 0x1u : 0u);
    const auto modifier = [](const XKey& k, Qt::KeyboardModifiers mods, std::uint32_t native) {
        return XKey{k.key, mods, k.scanCode, k.keysym, native};
    };
    if (shift) sendXKey(widget, QEvent::KeyPress, modifier(kShiftKey, Qt::ShiftModifier, 0), {});
    if (altGr) sendXKey(widget, QEvent::KeyPress, modifier(kAltGrKey, held, state & 0x1u), {});
    sendXKey(widget, QEvent::KeyPress, {g.key, held, g.scanCode, g.keysym, state},
             QString::fromUcs4(&c, 1));
    if (shift)
        sendXKey(widget, QEvent::KeyRelease, modifier(kShiftKey, held & ~Qt::ShiftModifier, state),
                 {});
    if (altGr) sendXKey(widget, QEvent::KeyRelease, modifier(kAltGrKey, Qt::NoModifier, 0x80), {});
    const char32_t base = g.level == Level::Plain ? c : germanBase(g.scanCode, c);
    sendXKey(widget, QEvent::KeyRelease,
             {germanKeyCode(base), Qt::NoModifier, g.scanCode, std::uint32_t(base), 0},
             QString::fromUcs4(&base, 1));
}

}  // namespace testsupport
