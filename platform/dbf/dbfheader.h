#pragma once
// Reading and writing the header of a DBF table: the 32-byte prefix, the field descriptors and
// the terminator. Kept apart from DbfFile so that both directions sit side by side.

#include "platform/dbf/dbffile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbf::detail {

struct DbfHeader {
    std::uint8_t signature = 0;
    HeaderDate date;
    std::uint32_t count = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint8_t languageDriver = 0;
    std::vector<Field> fields;
};

// Checks the 32-byte prefix of a file of fileSize bytes and returns the header length, which
// then is known to lie inside the file. Throws FormatError.
std::uint16_t checkHeaderPrefix(const std::string& path, const std::uint8_t* prefix,
                                std::uint64_t fileSize);

// Parses the whole header (headerLength bytes, as checkHeaderPrefix returned it) and checks it
// against the fields and the file size. Throws FormatError.
DbfHeader parseHeader(const std::string& path, const std::vector<std::uint8_t>& header,
                      std::uint64_t fileSize);

// The header bytes of a new, empty table (without the end-of-file byte). Throws
// std::invalid_argument for fields that cannot be stored.
std::vector<std::uint8_t> buildHeader(const std::vector<FieldSpec>& fields, const HeaderDate& date);

// The three date bytes of the header; the year is clamped to what one byte holds.
void putHeaderDate(std::uint8_t* at, const HeaderDate& date);

}  // namespace dbf::detail
