#pragma once
// A form larger than the room its frame may take: the frame is made as large as the room and
// the form scrolls inside it. Shared by the dialogs on a small screen (dialogfit.h) and the
// document windows in a small main window (childfit.h); for the layer's own sources only.
//
// The form keeps its size inside the scroll area, so its controls stay where the form puts
// them and what the frame cannot show is reached by scrolling; the scroll bars appear only
// where the form does not fit. The control that gets the focus, by the keyboard or from the
// program, is scrolled into sight. Once made, the scroll area stays; in a room large enough
// again the frame takes the whole form and nothing scrolls.

#include <QSize>

#include <functional>

class QScrollArea;
class QWidget;

namespace gui::detail {

class Host;

// The size the form asks for: the client size its window set, else the host's hint.
QSize formSize(const Host& host);

// The scroll area the host's form lies in; nullptr while it was never fitted smaller.
QScrollArea* formScrollOf(const Host& host);

// Fits the host's form into room, the inner size its frame may take (the frame's border and
// title bar already taken off). A form that fits and never scrolled is left alone: the
// answer is an invalid size and the frame keeps its size. Otherwise the form is put into its
// scroll area (made at first need and handed to putIntoFrame, which puts it into the frame
// where the host was) and the answer is the inner size the frame is to take: the form, with
// a scroll bar where it does not fit, never larger than room.
QSize fitForm(Host& host, QSize room, const std::function<void(QScrollArea*)>& putIntoFrame);

}  // namespace gui::detail
