#pragma once
// DialogWindow: a dialog, modal (the default) or modeless.
//
// show() of a modal dialog runs it through the modal driver and returns when it ended (the
// driver of a test answers it from its script); a modeless dialog is shown and show() returns
// at once. endDialog(result) ends either kind; result() keeps the value afterwards, as do the
// dialog's controls. Closing by the close box or Escape goes through QUERYCLOSE and ends the
// dialog with the result 0. Return clicks the default push button.

#include "platform/gui/window.h"

namespace gui {

class DialogWindow : public Window {
public:
    explicit DialogWindow(Window* owner, bool modal = true);

    const CommandTable& commands() const override { return classCommands(); }
    static const CommandTable& classCommands();

    bool isModal() const { return modal_; }
    void show(ShowState state = ShowState::Normal) override;
    void endDialog(int result = 0);
    int result() const { return result_; }
    bool isEnded() const { return ended_; }
    void destroy() override;

    // The desktop's modal loop (for the modal driver): shows the dialog and returns its
    // result when it ends.
    int execModal();

private:
    bool modal_;
    bool ended_ = false;
    bool running_ = false;
    int result_ = 0;
};

}  // namespace gui
