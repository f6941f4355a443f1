#pragma once
// Commands by name: the small table per window class that maps a method name to the member
// function that runs it.
//
// The program calls methods by name: a push button's click runs the window's method named
// after the button ("PSHOK"), a menu item runs the method named by its command
// ("DATEIADRESSEN"). Each window class that offers such methods declares them in one table,
// and the table of a class leads to the table of its base class, so a derived class answers its
// base's commands too. Names compare without regard to case.
//
//   class DLGABOUT : public gui::DialogWindow {
//       TARVIK_COMMANDS
//   public:
//       void PSHOK();
//   };
//   // dlgabout.cpp
//   TARVIK_COMMAND_TABLE(DLGABOUT, gui::DialogWindow, {"PSHOK", &DLGABOUT::PSHOK})
//
// The table also gives the class its name (className()), which the program compares when it
// looks for an open window of a class.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gui {

class Window;

class CommandTable {
public:
    using Handler = std::function<void(Window&)>;
    struct Entry {
        std::string name;  // upper case
        Handler run;
    };

    CommandTable(std::string_view className, const CommandTable* base, std::vector<Entry> entries);

    // A table whose entries call member functions of W without arguments.
    template <class W>
    static CommandTable of(std::string_view className, const CommandTable* base,
                           std::initializer_list<std::pair<const char*, void (W::*)()>> methods) {
        std::vector<Entry> entries;
        entries.reserve(methods.size());
        for (const auto& [name, method] : methods) {
            auto m = method;
            entries.push_back({name, [m](Window& w) { (static_cast<W&>(w).*m)(); }});
        }
        return CommandTable(className, base, std::move(entries));
    }

    const std::string& className() const { return className_; }
    const CommandTable* base() const { return base_; }
    // The handler of the name in this class or the nearest base class that has one.
    const Handler* find(std::string_view name) const;
    // This class or one of its bases is called className (any case).
    bool isA(std::string_view className) const;

private:
    std::string className_;
    const CommandTable* base_;
    std::vector<Entry> entries_;
};

}  // namespace gui

// Inside the class body of a window class: declares its command table.
#define TARVIK_COMMANDS                                    \
public:                                                    \
    static const ::gui::CommandTable& classCommands();     \
    const ::gui::CommandTable& commands() const override { \
        return classCommands();                            \
    }                                                      \
                                                           \
private:

// In the class's source file: the table's entries, {"NAME", &Class::NAME}, ...
#define TARVIK_COMMAND_TABLE(Class, Base, ...)                                             \
    const ::gui::CommandTable& Class::classCommands() {                                    \
        static const ::gui::CommandTable table =                                           \
            ::gui::CommandTable::of<Class>(#Class, &Base::classCommands(), {__VA_ARGS__}); \
        return table;                                                                      \
    }
