#pragma once
// Inside of the grid kit: the Qt view of a grid — a table view whose leftmost columns can be
// frozen. Frozen columns are a second table view laid over the left edge of the first; both
// share the model and the selection, and scroll up and down together, so that the covered
// columns scroll sideways beneath it while the frozen ones stay.

#include <QTableView>

#include <QPointer>

#include <functional>
#include <optional>

namespace grid::detail {

// What the view reports to its grid.
class ViewEvents {
public:
    virtual ~ViewEvents();
    virtual void viewDoubleClicked(const QModelIndex& index) = 0;
    virtual void viewContextMenu(const QPoint& globalPosition, const QModelIndex& index) = 0;
    // Called before each repaint, so that the grid can notice a server changed in silence.
    virtual void viewPainting() = 0;
    virtual void viewCaptionClicked(int column) = 0;
};

class FrozenView;
class FooterBar;

// What the footer row shows below one column; invalid colours leave the view's own.
struct FooterCell {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor foreground;
    QColor background;
};
// The footer of a column (0-based), nothing for a column without one.
using FooterProvider = std::function<std::optional<FooterCell>(int column)>;

class GridView final : public QTableView {
public:
    explicit GridView(ViewEvents* events);
    ~GridView() override;
    // The grid is going; no more reports.
    void forget() { events_ = nullptr; }

    // Both views take the model and the selection model.
    void setGridModel(QAbstractItemModel* model);
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozen_; }
    void setRowHeight(int pixels);
    void setCaptionHeight(int pixels);
    void setGridInEmptyArea(bool draw) { gridInEmptyArea_ = draw; }
    void setGridLines(bool show);
    void setCaptionsClickable(bool clickable);
    void setColumnWidthBoth(int column, int pixels);
    // A footer row of that height (0: none) below the rows, its cells from the provider.
    void setFooter(int height, FooterProvider provider);
    int footerHeight() const { return footerHeight_; }
    void updateFooter();
    std::optional<FooterCell> footerCell(int column) const;
    // Where a column starts in the footer (frozen columns do not scroll sideways).
    int footerColumnX(int column) const;
    // Lays the frozen view out again (after a model reset or a change of the columns).
    void layoutFrozen();

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Reports of the frozen view.
    void frozenDoubleClicked(QMouseEvent* event, QTableView* from);
    void frozenContextMenu(QContextMenuEvent* event, QTableView* from);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The sizes a layout decides the scroll bars from, and what it decided.
    struct BarsFor {
        QSize size;
        int rowsLength = 0;
        int columnsLength = 0;
        int captionHeight = 0;
        int headerWidth = 0;
        int footerHeight = 0;
        bool vertical = false;
        bool horizontal = false;
        bool operator==(const BarsFor&) const = default;
    };

    int frozenWidth() const;
    // Which bars the final sizes need: the rows' room is the frame's inside less the caption
    // row and the footer row, and a bar shown takes its breadth from the other side's room.
    BarsFor barsNeeded() const;
    // Shows or hides each bar for good as the final sizes need it, once for each set of sizes.
    void pinScrollBars();

    ViewEvents* events_;
    QPointer<FrozenView> frozenView_;
    QPointer<FooterBar> footerBar_;
    FooterProvider footer_;
    int footerHeight_ = 0;
    // The row height last set (0: none yet): setting it again resizes every row of both views,
    // which on a grid of thousands of rows costs a pass over all of them.
    int rowHeight_ = 0;
    bool placingFooter_ = false;
    std::optional<BarsFor> pinnedFor_;
    int frozen_ = 0;
    bool gridInEmptyArea_ = false;
};

}  // namespace grid::detail
