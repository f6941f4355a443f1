// A grid column's settings: source of values, caption, width, picture, footer, editability.
#include "platform/grid/column.h"

#include "platform/grid/browser.h"

namespace grid {

// Keeps a column's settings and reports changes to the grid that owns it. Each setter stores its
// value first and then calls changed(), so the grid already reads the new setting when it is told.
// Equal values are not filtered out: setting the same one again notifies too.
Column::Column(std::string_view fieldName) : Column(Kind::Field, fieldName, fieldName) {}

Column::Column(Kind kind, std::string_view source, std::string_view caption)
    : kind_(kind), source_(source), caption_(caption) {}

Column::~Column() = default;

std::unique_ptr<Column> Column::expression(std::string_view text, std::string_view caption) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Column>(new Column(Kind::Expression, text, caption));
}

std::unique_ptr<Column> Column::block(rt::CodeBlock block, std::string_view caption) {
    std::unique_ptr<Column> c(new Column(Kind::Block, "", caption));
    // Only this kind fills block_; for the others codeBlock() returns nullptr.
    c->block_ = std::make_unique<rt::CodeBlock>(std::move(block));
    return c;
}

rt::Symbol Column::FieldSym() const {
    return kind_ == Kind::Field ? rt::Symbol(source_) : rt::Symbol();
}

void Column::Caption(std::string_view caption) {
    caption_ = std::string(caption);
    changed(false);
}

void Column::Width(int pixels) {
    // A negative width counts as 0, so -5 leaves the width to the grid.
    width_ = pixels < 0 ? 0 : pixels;
    // Ends the exact width of an earlier UserWidth call.
    exactWidth_ = false;
    changed(true);
}

void Column::UserWidth(int pixels) {
    width_ = pixels < 0 ? 0 : pixels;
    exactWidth_ = true;
    changed(true);
}

void Column::WidestValue(std::string_view text) {
    widest_ = std::string(text);
    changed(true);
}

void Column::Alignment(ColumnAlignment alignment) {
    alignment_ = alignment;
    changed(false);
}

void Column::Picture(std::string_view picture) {
    picture_ = std::string(picture);
    changed(false);
}

void Column::Editable(bool editable) {
    editable_ = editable;
    changed(false);
}

void Column::CaptionView(const ViewStyle& style) {
    captionView_ = style;
    changed(false);
}

void Column::FooterVisible(bool visible) {
    footerVisible_ = visible;
    changed(false);
}

void Column::Footer(std::string_view text) {
    footer_ = std::string(text);
    changed(false);
}

void Column::FooterView(const ViewStyle& style) {
    footerView_ = style;
    changed(false);
}

void Column::changed(bool layout) {
    // Without an owning grid the setting is just stored.
    if (browser_ != nullptr) browser_->columnChanged(*this, layout);
}

}  // namespace grid
