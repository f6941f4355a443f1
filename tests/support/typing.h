// The user's keys in a window test: a script of characters (UTF-8), each typed as an X server
// with a German layout sends its keys (AltGr and Shift included, tests/support/germankeys.h),
// and a few keys written with "^", through QTest:
//   ^A Ctrl+A   ^H Home   ^E End   ^L Left   ^R Right   ^B Backspace   ^D Delete   ^V Ctrl+V
//   ^T Tab   ^S Shift+Right (selects the character behind the caret)
//   ^I the character after it committed by an input method (a dead key, a compose key, a
//      keyboard tool) instead of typed by a key
//   ^M the characters after it, up to the next "^", committed at once by an input method (a
//      word an input method or a text tool hands over)
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/gui/control.h"
#include "platform/gui/window.h"
#include "tests/support/germankeys.h"

namespace testsupport {

inline void typeKeys(QWidget* widget, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '^' || i + 1 >= keys.size()) {
            // One character, however many bytes of UTF-8 it takes ("ü", "€", "✓").
            std::size_t end = i + 1;
            while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80)
                ++end;
            const QString typed = QString::fromUtf8(keys.data() + i, qsizetype(end - i));
            for (const char32_t c : typed.toUcs4()) typeGerman(widget, c);
            i = end - 1;
            continue;
        }
        switch (keys[++i]) {
            case 'M':
            case 'I': {
                // ^M: up to the next "^"; ^I: one character, however many bytes it takes.
                std::size_t end = i + 2;
                if (keys[i] == 'M')
                    end = std::min(keys.find('^', i + 1), keys.size());
                else
                    while (end < keys.size() &&
                           (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80)
                        ++end;
                QInputMethodEvent commit;
                commit.setCommitString(
                    QString::fromUtf8(keys.data() + i + 1, qsizetype(end - i - 1)));
                QApplication::sendEvent(widget, &commit);
                i = end - 1;
                break;
            }
            case 'A':
                QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
                break;
            case 'H':
                QTest::keyClick(widget, Qt::Key_Home);
                break;
            case 'E':
                QTest::keyClick(widget, Qt::Key_End);
                break;
            case 'L':
                QTest::keyClick(widget, Qt::Key_Left);
                break;
            case 'R':
                QTest::keyClick(widget, Qt::Key_Right);
                break;
            case 'S':
                QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
                break;
            case 'B':
                QTest::keyClick(widget, Qt::Key_Backspace);
                break;
            case 'D':
                QTest::keyClick(widget, Qt::Key_Delete);
                break;
            case 'V':
                QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
                break;
            case 'T':
                QTest::keyClick(widget, Qt::Key_Tab);
                break;
            default:
                break;
        }
    }
    QApplication::processEvents();
}

// Makes the control's window the active one, gives the control the focus as a click would, lets
// the posted focus work run, and types the keys into it.
inline void typeInto(gui::Window& window, const char* control, const std::string& keys) {
    gui::Control* c = window.control(control);
    if (c == nullptr) return;
    QApplication::setActiveWindow(window.frameWidget()->window());
    c->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    typeKeys(c->widget(), keys);
}

}  // namespace testsupport
