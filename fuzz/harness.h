#pragma once
// The fuzz harnesses of the readers: one function for each kind of file the program reads from
// disk or from the user. Each takes one input, runs it through the real code the program uses
// (the table engine over real files, the profile document, the RTF reader, the expression
// compiler) and checks what must hold for any input, damaged or not.
//
// A harness returns "" when every check held and otherwise says which one failed. Failures of
// the engine that go through the error handler are no faults: the harnesses answer Default
// where the error allows it and Abort otherwise, and take rt::AbortError as a normal end. Any
// other exception leaves the harness; the fuzzer reports it as a crash, a test as a failure.
//
// The fuzzers (fuzzer_main.cpp, built with TARVIK_FUZZ) and the regression tests under
// tests/fuzz call the same functions.

#include <string>
#include <string_view>

namespace fuzz {

// A DBF table: opened through DbServer shared and exclusively, every record and field read
// forward and backward, then one record appended, filled and read back.
std::string checkTable(std::string_view input);

// A DBT memo file beside a small sound table: bytes 0-3 (little-endian) are the memo block of
// the first record, byte 4 chooses the length of the texts written, the rest is the memo file.
// Memos are read, rewritten and read back; the memo file may grow only by what they need.
std::string checkMemo(std::string_view input);

// An NTX index: opened, walked both ways, sought, counted and validated; an index that
// validates must stay valid through inserts and removals and keep its entries in order.
std::string checkIndex(std::string_view input);

// An INI file: read and written back unchanged; setting or removing one entry changes no other
// entry's value, and the written bytes read back as the document that wrote them.
std::string checkProfile(std::string_view input);

// An RTF file: read and laid out; writing what was read, reading that and writing again gives
// the same bytes.
std::string checkRtf(std::string_view input);

// A letter template and a text block: the input filled with a party's values leaves no
// placeholder behind, and merged into a sound letter as its text block gives a letter that
// reads and lays out. Needs no files.
std::string checkLetter(std::string_view input);

// An expression text: compiled against a record of every field type and evaluated over two
// records; a compile error points into the text and a result has the type the compiler gave.
// Needs no files.
std::string checkExpression(std::string_view input);

}  // namespace fuzz
