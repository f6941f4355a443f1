#pragma once
// A call the message loop makes once the event at hand is handled: the one road for the
// program's deferred work (a notice after a focus change, a grid catching up with its server, a
// window deleted after its close, an edit's selection set after Qt's own focus handling).
//
// The call belongs to a context object and goes with it: a context deleted before the loop
// comes to the call takes the call along. Each call is an event of a type of its own, carrying
// nothing but the call's place, so that a long job showing progress can hold back the calls of
// every window other than its progress window and let them come when the job is done
// (framework/progressevents.h).

#include <functional>

class QObject;

namespace gui {

// Posts the call for the context (not null); an abort raised in the call ends the call only.
void later(QObject* context, std::function<void()> call);

// The event type the calls come as.
int laterEventType();

}  // namespace gui
