#pragma once
// What the reminders offer the rest of the program by name: the memo window and the reminder
// rebuild routine of the start window. The program's main calls it after the customer classes;
// calling it again does no harm.

namespace memo {

void registerMemoClasses();

}  // namespace memo
