#pragma once
// The animation of the progress dialogs: a sheet flying from one folder to another, drawn by
// the program itself, played round and round while the application handles events. The
// main program's DLGPROGRESS and the commission build's feedback dialog show it.
//
// Loading the pictures (open) stands for loading the module that held the animation; release
// gives them back. Both may be called more than once.

#include <QTimer>
#include <QWidget>

#include <vector>

class QImage;
class QPaintEvent;

namespace fw::detail {

class FileCopyAnimation : public QWidget {
public:
    FileCopyAnimation();
    ~FileCopyAnimation() override;
    // Loads the pictures; false when they cannot be had.
    bool open();
    void play();
    void release();
    bool loaded() const { return !frames_.empty(); }
    bool running() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    std::vector<QImage> frames_;
    int current_ = 0;
};

}  // namespace fw::detail
