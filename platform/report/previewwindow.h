#pragma once
// The print preview: the pages of a preview pass, shown one at a time with zoom, paging and a
// print button that lets the device print the report again in the printing state.
//
// PreviewPane is the view; it lives in one of two windows:
//   PreviewDialog       the modal preview dialog (class name "RPPRINTPREVIEW"), run through the
//                       modal driver, so that a test answers it with expectDialog;
//   PreviewChildWindow  the preview as a child window of the main window (class name
//                       "RPPRINTPREVIEWMDI"); reports may derive their own window from it.
// The device waits until a child preview closes, as it waits for the dialog: the job ends
// then. The desktop waits in a local event loop (the other windows stay usable); a test
// installs a runner (ScopedChildPreviewRunner) that acts on the window and closes it.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/childappwindow.h"
#include "platform/gui/dialogwindow.h"
#include "platform/report/page.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

// What a preview shows, and how it prints.
struct PreviewSession {
    std::string title;
    std::vector<Page> pages;
    // The device's printing pass; the argument is the preview window (owner of the printer
    // dialog). True when printed.
    std::function<bool(gui::Window* previewWindow)> print;
};

class PreviewPane : public QWidget {
public:
    // Zoom 0 shows the whole page in the pane; otherwise percent of the paper's real size.
    static constexpr int kWholePage = 0;

    PreviewPane(gui::Window& host, std::shared_ptr<PreviewSession> session);

    int pageCount() const { return int(session_->pages.size()); }
    int currentPage() const { return current_; }  // from 1; 0 when there are no pages
    void showPage(int n);                         // kept within 1 .. pageCount()
    void nextPage() { showPage(current_ + 1); }
    void previousPage() { showPage(current_ - 1); }
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The text of the page label ("Seite 2 von 5").
    std::string pageLabel() const;
    // Prints through the session (the report runs again with the printing flag).
    bool print();
    // The current page as shown (for tests).
    QImage renderedPage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The whole-page zoom follows the size of the scroll area's viewport, which is laid out
    // after the pane itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    double pixelsPerUnit() const;

    gui::Window& host_;
    std::shared_ptr<PreviewSession> session_;
    int current_ = 0;
    int zoom_ = kWholePage;
    QScrollArea* scroll_;
    QLabel* image_;
    QLabel* label_;
    QComboBox* zoomBox_;
    QPushButton* previous_;
    QPushButton* next_;
    QImage shown_;
};

class PreviewDialog : public gui::DialogWindow {
public:
    PreviewDialog(gui::Window* owner, std::shared_ptr<PreviewSession> session);
    const gui::CommandTable& commands() const override { return classCommands(); }
    static const gui::CommandTable& classCommands();
    PreviewPane& pane() const { return *pane_; }

private:
    PreviewPane* pane_;
};

class PreviewChildWindow : public gui::ChildAppWindow {
public:
    PreviewChildWindow(gui::Window* owner, std::shared_ptr<PreviewSession> session);
    ~PreviewChildWindow() override;
    const gui::CommandTable& commands() const override { return classCommands(); }
    static const gui::CommandTable& classCommands();
    PreviewPane& pane() const { return *pane_; }
    void destroy() override;
    // Called once when the window is destroyed (the device's wait ends).
    void setOnDestroyed(std::function<void()> f) { onDestroyed_ = std::move(f); }

private:
    PreviewPane* pane_;
    std::function<void()> onDestroyed_;
};

// Shows a child preview and returns when it has been closed.
using ChildPreviewRunner = std::function<void(PreviewChildWindow& window)>;
void runChildPreview(PreviewChildWindow& window);

// Installs a runner for its lifetime (tests), and puts the previous one back afterwards.
class ScopedChildPreviewRunner {
public:
    explicit ScopedChildPreviewRunner(ChildPreviewRunner runner);
    ~ScopedChildPreviewRunner();
    ScopedChildPreviewRunner(const ScopedChildPreviewRunner&) = delete;
    ScopedChildPreviewRunner& operator=(const ScopedChildPreviewRunner&) = delete;

private:
    ChildPreviewRunner previous_;
};

}  // namespace report
