/*
 * Turns a table file into typed rows and typed cells back into text. ReadSheet finds and reads the
 * file, Decode refuses bytes that are not UTF-8, and ParseSheet splits the text into lines and
 * fields and types each field with ParseValue. Read and Parse take the same path but keep only the
 * rows, dropping the header and line numbers. CellText and TextOf serve callers that want a cell
 * as text whatever type it was given.
 */
#include "data/csv_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/services/locale.h"

std::string TextOf(const CsvValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        // NaN and the infinities are spelled out here because the G format would print them as NAN
        // and INF.
        if (std::isnan(*f)) return "NaN";
        if (std::isinf(*f)) return *f > 0 ? "Infinity" : "-Infinity";
        char buf[32];
        // Large values switch to an exponent: 0.5 gives "0.5", but 12345678 held as a float gives
        // "1.234568E+07".
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(*f));
        return buf;
    }
    return std::get<std::string>(value);
}

std::string Tilde(std::string text) {
    std::replace(text.begin(), text.end(), '~', ',');
    return text;
}

std::string CellText(const CsvRow& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) throw std::out_of_range("no column \"" + column + "\" in the row");
    return TextOf(it->second);
}

// Returns at least one line, even for empty text, and a final line break adds an empty last line:
// "a\r\nb\n" gives "a", "b" and "". Two equal break characters in a row are two breaks, so blank
// lines survive and line numbers stay true to the file.
std::vector<std::string> CSVReader::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF and LF CR are one break each; a lone CR or LF is one break.
            if (i + 1 < text.size() && text[i + 1] != c &&
                (text[i + 1] == '\r' || text[i + 1] == '\n'))
                ++i;
            lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is gathered.
            current.clear();
        } else {
            current += c;
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

// A comma separates fields when the rest of the line after it holds an even number of quotes.
std::vector<std::string> CSVReader::SplitFields(const std::string& line) {
    // quotesAfter[i] is the number of quotes from position i to the end. The extra slot lets the
    // lookup at i + 1 work for the last character too.
    std::vector<size_t> quotesAfter(line.size() + 1, 0);
    for (size_t i = line.size(); i-- > 0;) quotesAfter[i] = quotesAfter[i + 1] + (line[i] == '"');
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // In a,"b,c",d the commas have 2, 1 and 0 quotes after them, so the middle one stays
        // inside its field. The fields keep their quotes; ParseValue strips them.
        if (line[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // Whatever follows the last separator is a field even when empty, so "a," has two fields and
    // an empty line has one.
    fields.push_back(line.substr(start));
    return fields;
}

// Strips every quote at either end and every backslash before typing the rest, so a quoted "12" is
// still tried as a number. Quotes inside the field stay.
CsvValue CSVReader::ParseValue(const std::string& field, const engine::Locale& locale) {
    size_t begin = 0, end = field.size();
    while (begin < end && field[begin] == TRIM_CHARS[0]) ++begin;
    while (end > begin && field[end - 1] == TRIM_CHARS[0]) --end;
    std::string value;
    value.reserve(end - begin);
    for (size_t i = begin; i < end; ++i)
        if (field[i] != '\\') value += field[i];

    int32_t i = 0;
    // Integer goes first, since a float parse would also take whole numbers and could lose digits
    // of large ones.
    if (locale.ParseInt32(value, i)) return i;
    float f = 0;
    if (locale.ParseFloat(value, f)) return f;
    return value;
}

CsvSheet CSVReader::ParseSheet(const std::string& text, const engine::Locale& locale) {
    CsvSheet sheet;
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return sheet;
    sheet.columns = SplitFields(lines[1]);
    const std::vector<std::string>& header = sheet.columns;
    for (size_t l = 2; l < lines.size(); ++l) {
        std::vector<std::string> fields = SplitFields(lines[l]);
        // Skips blank lines, and also any row whose first field is empty, whatever its other
        // fields hold.
        if (fields.empty() || fields[0].empty()) continue;
        CsvRow row;
        // Stops at the shorter of the two: a short row has no entry for its missing columns, and
        // fields beyond the header are dropped. Names are used as split, so quotes in the header
        // become part of the key.
        for (size_t j = 0; j < header.size() && j < fields.size(); ++j)
            row[header[j]] = ParseValue(fields[j], locale);
        sheet.rows.push_back(std::move(row));
        sheet.lines.push_back(l + 1);
    }
    return sheet;
}

CsvTable CSVReader::Parse(const std::string& text, const engine::Locale& locale) {
    return ParseSheet(text, locale).rows;
}

CsvSheet CSVReader::Decode(const std::string& name, const std::string& bytes,
                           const engine::Locale& locale) {
    const size_t bad = engine::FirstInvalidUtf8(bytes);
    if (bad == std::string::npos) return ParseSheet(bytes, locale);
    // Say where: the line as the reader splits lines, and the field of that line.
    const size_t lineIndex = SplitLines(bytes.substr(0, bad)).size() - 1;
    const std::vector<std::string> lines = SplitLines(bytes);
    // The last line of the text before the bad byte ends right at it, so its length is the byte's
    // offset within its line.
    const size_t offset = SplitLines(bytes.substr(0, bad)).back().size();
    size_t column = 0;
    for (size_t end = 0; const std::string& field : SplitFields(lines.at(lineIndex))) {
        ++column;
        // The added 1 is the comma, which thus counts with the field before it. In "ab,cd" offset
        // 3 is not below the first end of 3 but is below the second of 6, giving column 2.
        end += field.size() + 1;
        if (offset < end) break;
    }
    std::string where =
        name + ":" + std::to_string(lineIndex + 1) + ": column " + std::to_string(column);
    // Only lines below the header get a column name; from there on lines[1] surely exists.
    if (lineIndex >= 2) {
        const std::vector<std::string> header = SplitFields(lines[1]);
        if (column <= header.size()) where += " (\"" + header[column - 1] + "\")";
    }
    char byte[8];
    // Without the cast a signed char such as 0xE9 would widen to a negative int and print as
    // 0xFFFFFFE9, cut off by the buffer.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[bad]));
    throw CsvResourceError(where + ": not UTF-8 text (byte " + byte + ")");
}

// Needs a running Engine for its resources and locale. A missing file and one that cannot be read
// give different messages, and the name passed on carries the extension found.
CsvSheet CSVReader::ReadSheet(const std::string& file) {
    engine::Engine& e = engine::Engine::Current();
    auto found = e.resources().Find(file, {".csv", ".txt"});
    if (!found)
        throw CsvResourceError("table " + file + " is missing: looked for " +
                               e.resources().Expected(file, ".csv").string());
    auto text = engine::Resources::ReadFile(*found);
    if (!text) throw CsvResourceError("table " + file + " cannot be read: " + found->string());
    return Decode(file + found->extension().string(), *text, e.locale());
}

CsvTable CSVReader::Read(const std::string& file) { return ReadSheet(file).rows; }
