#pragma once
// Column (the program's bDataColumn): one column of a grid — where its values come from (a
// field of the grid's server, an expression over the row, or a code block), its caption,
// width, alignment, picture and whether its cells can be edited.
//
// A column is made by itself and handed to a grid (Browser::AddColumn), which owns it from
// then on; Browser::Use makes one column per field. Settings may change at any time: the grid
// shows a changed caption or colour at its next repaint and lays widths out again at once.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/runtime/value.h"

namespace grid {

class Browser;

// Alignment codes as the program's browser code passes them (a numeric column gets 1, which
// must put the numbers on the right). Auto, the default of a column nobody aligned, puts
// numbers right and the rest left.
enum class ColumnAlignment : int { Auto = -1, Left = 0, Right = 1, Center = 2 };

// The look of a caption (the program's bViewStyle): colours (none: the grid's) and alignment.
struct ViewStyle {
    std::optional<gui::Color> foreground;
    std::optional<gui::Color> background;
    ColumnAlignment alignment = ColumnAlignment::Auto;
};

class Column {
public:
    enum class Kind { Field, Expression, Block };

    // A column showing the field of that name (any case) of the grid's server.
    explicit Column(std::string_view fieldName);
    ~Column();
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    // A column showing the value of an expression over the row (field names, "Server:NAME",
    // "Server:RecNo", "Server:OrderKeyNo"), compiled when the grid is bound.
    static std::unique_ptr<Column> expression(std::string_view text, std::string_view caption);
    // A column showing what the block returns, called with the server standing on the row.
    static std::unique_ptr<Column> block(rt::CodeBlock block, std::string_view caption);

    Kind kind() const { return kind_; }
    // The field's name as given (Field), the expression's text (Expression), "" (Block).
    const std::string& source() const { return source_; }
    // The field as a symbol; the empty symbol for other kinds.
    rt::Symbol FieldSym() const;
    const rt::CodeBlock* codeBlock() const { return block_.get(); }

    // --- settings ------------------------------------------------------------------------------
    const std::string& Caption() const { return caption_; }
    void Caption(std::string_view caption);
    // Pixels; 0 lets the grid derive it from the field and the caption when it is bound. The
    // grid shows the column at least as wide as its caption and the widest value of its type
    // (an amount, a date) need in the fonts it shows them with.
    int Width() const { return width_; }
    void Width(int pixels);
    // A width the user dragged the column to: shown as it is, narrower than its content too.
    void UserWidth(int pixels);
    // The widest text the column shows, for a column whose values the grid cannot derive from
    // a field (a code block that formats an amount, a name from a list): the grid shows the
    // column at least that wide, as it does a field's widest value. "" for none.
    const std::string& WidestValue() const { return widest_; }
    void WidestValue(std::string_view text);
    ColumnAlignment Alignment() const { return alignment_; }
    void Alignment(ColumnAlignment alignment);
    void Alignment(int code) { Alignment(static_cast<ColumnAlignment>(code)); }
    // The picture the cells are shown with (rt::transform); "" for the value's own form.
    const std::string& Picture() const { return picture_; }
    void Picture(std::string_view picture);
    // Cells of field columns can be edited in place while the grid is Editable too.
    bool Editable() const { return editable_; }
    void Editable(bool editable);
    const ViewStyle& CaptionView() const { return captionView_; }
    void CaptionView(const ViewStyle& style);
    // The footer cell below the column (a total, say): shown while FooterVisible and the grid
    // has a footer row (Browser::FooterHeight greater than 0).
    bool FooterVisible() const { return footerVisible_; }
    void FooterVisible(bool visible);
    const std::string& Footer() const { return footer_; }
    void Footer(std::string_view text);
    const ViewStyle& FooterView() const { return footerView_; }
    void FooterView(const ViewStyle& style);

    // The grid that owns the column, nullptr before it is added.
    Browser* browser() const { return browser_; }

private:
    friend class Browser;
    Column(Kind kind, std::string_view source, std::string_view caption);
    void changed(bool layout);

    Kind kind_;
    std::string source_;
    std::unique_ptr<rt::CodeBlock> block_;
    std::string caption_;
    int width_ = 0;
    bool exactWidth_ = false;
    std::string widest_;
    ColumnAlignment alignment_ = ColumnAlignment::Auto;
    std::string picture_;
    bool editable_ = true;
    ViewStyle captionView_;
    bool footerVisible_ = false;
    std::string footer_;
    ViewStyle footerView_;
    Browser* browser_ = nullptr;
};

// The program's name of the class.
using bDataColumn = Column;

}  // namespace grid
