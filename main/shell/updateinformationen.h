#pragma once
// Procedures kept for the program's update notes; nothing calls them and they do nothing.

#include "platform/runtime/value.h"

rt::Value UPDATE2();
rt::Value UPDATE3();
rt::Value UPDATE4();
rt::Value UPDATE5();
