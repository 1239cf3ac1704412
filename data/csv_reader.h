// Reads the game's CSV tables: the first line ignored, the second naming the columns, then one
// row per line of typed values (32-bit integer, float or string).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class Locale;
}

using CsvValue = std::variant<int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;
using CsvTable = std::vector<CsvRow>;

// The text consumers compare and show: the string itself, plain decimal digits for an integer,
// up to 7 significant digits for a float.
std::string TextOf(const CsvValue& value);
// The text form of a row's column; throws std::out_of_range when the row has no such column.
std::string CellText(const CsvRow& row, const std::string& column);
// A cell's text with each '~' turned into the ',' the table's own separator keeps out of cells.
std::string Tilde(std::string text);

// A table resource that is missing, cannot be read or is not UTF-8 text.
class CsvResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table with its header and the file line of every row, so that a message can point into the
// file ("Data/stringinfo.csv:7").
struct CsvSheet {
    std::vector<std::string> columns;  // the header's names as written
    CsvTable rows;
    std::vector<size_t> lines;  // lines[i]: the line (from 1) that rows[i] came from
};

class CSVReader {
public:
    static inline const std::string LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    static inline const std::string SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    static inline const char TRIM_CHARS[1] = {'"'};

    // `file` is the resource path without extension, such as "Data/stringinfo". Throws
    // CsvResourceError naming the resource and the file looked for when it cannot be read.
    static CsvTable Read(const std::string& file);
    static CsvSheet ReadSheet(const std::string& file);
    // A resource's bytes as a sheet; `name` only names the file in the CsvResourceError thrown
    // when the bytes are not UTF-8 (with the line and column of the first bad byte).
    static CsvSheet Decode(const std::string& name, const std::string& bytes,
                           const engine::Locale& locale);

    // The parsing itself, on text already in memory.
    static CsvTable Parse(const std::string& text, const engine::Locale& locale);
    static CsvSheet ParseSheet(const std::string& text, const engine::Locale& locale);
    static std::vector<std::string> SplitLines(const std::string& text);
    static std::vector<std::string> SplitFields(const std::string& line);
    static CsvValue ParseValue(const std::string& field, const engine::Locale& locale);
};
