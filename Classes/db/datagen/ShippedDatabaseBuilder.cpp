/*
 * Builds an SQLite database from a folder of text sources and packs it with a key. buildPlain runs
 * schema.sql, loads one .tsv file per table, then applies the rules of references.txt and the
 * caller's row checks, all inside one transaction. Each phase gathers its faults in a shared
 * Problems object and throws them together before the next phase starts, so later phases see only
 * fully loaded tables. The schema, once run, is read back from SQLite and decides which files,
 * headers and field kinds are accepted. RowLines remembers the source line of each inserted row,
 * so that a caller's check can be reported at that line.
 */
#include "db/datagen/ShippedDatabaseBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "db/DbFiles.h"
#include "db/codec/DatabasePacker.h"
#include "db/sqlite/CppSQLite3.h"

namespace fs = std::filesystem;

namespace {

// Caps the rows named in one message: with 12 dangling rows, 10 are listed and the message ends in
// "and 2 more".
constexpr size_t kMaxDanglingListed = 10;

// Decides how a field's text is parsed and bound, not what SQLite finally stores.
enum class Kind { Integer, Real, Text };

struct Column {
    std::string name;
    Kind kind = Kind::Text;
};

// The columns stand in the schema's order, which is also the order required of the .tsv header and
// of the bound parameters.
struct Table {
    std::string name;
    std::vector<Column> columns;
};

// Collects every problem of a phase, so that one run of the build shows them all.
class Problems {
public:
    void add(const std::string& where, const std::string& what) { m_lines.push_back(where + ": " + what); }
    bool empty() const { return m_lines.empty(); }
    // Throws one exception with a line per problem and does nothing when there are none. It is
    // called at the end of each phase.
    void throwIfAny() const
    {
        if (m_lines.empty()) {
            return;
        }
        std::string message;
        for (const std::string& line : m_lines) {
            message += line;
            message += '\n';
        }
        // Drops the break after the last line; the list is not empty here, so there is a character
        // to remove.
        message.pop_back();
        throw std::runtime_error(message);
    }

private:
    std::vector<std::string> m_lines;
};

// Binary mode keeps the bytes as they are on every platform; splitLines deals with the carriage
// returns.
std::string readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Accepts both LF and CRLF files. "a\r\nb\n" gives "a" and "b", and an empty text gives no lines
// at all. Blank lines in the middle are kept, because callers derive line numbers from the index.
std::vector<std::string> splitLines(std::string text)
{
    // A UTF-8 byte order mark would otherwise become part of the first column name and break the
    // header comparison.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // The <= lets a text that ends in a line break yield one last empty line, which is removed
    // after the loop.
    while (start <= text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // The final line break ends the last line; it starts no empty one.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// Keeps empty fields, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b". The result
// holds at least one field, even for an empty line.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type tab = line.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::vector<std::string> splitWords(const std::string& line)
{
    std::istringstream in(line);
    return std::vector<std::string>(std::istream_iterator<std::string>(in), std::istream_iterator<std::string>());
}

// Walks the text one code point at a time: the lead byte tells how many continuation bytes follow,
// and each adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to 0x20AC.
bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last continuation byte; a sequence cut off by the end of
        // the text is refused before it is read.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes. A code below the entry was written longer
        // than needed: C0 80 decodes to 0, under the 0x80 for two bytes. Surrogates and codes
        // above 0x10FFFF are refused as well.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The whole text must be the number: "12x", " 12", an empty text and a value beyond 64 bits all
// give nullopt.
std::optional<int64_t> parseInteger(const std::string& text)
{
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars does not accept a leading plus, so it is skipped first; a lone "+" then
    // leaves nothing to parse and is refused.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// std::from_chars ignores the locale, so the decimal separator is a point on every machine that
// runs the build.
std::optional<double> parseReal(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// SQLite's rules for the affinity of a declared type, folded to three kinds.
Kind kindOfDeclaredType(std::string type)
{
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    // The order of the tests matters, as it does in SQLite: INT wins over everything else, so
    // BIGINT is Integer. VARCHAR(20) falls through to Text.
    if (has("INT")) {
        return Kind::Integer;
    }
    // SQLite gives BLOB and untyped columns no text affinity; here they are read as text so that
    // their fields go through unescape.
    if (has("CHAR") || has("CLOB") || has("TEXT") || type.empty() || has("BLOB")) {
        return Kind::Text;
    }
    // Takes in SQLite's numeric affinity too, so a NUMERIC column is parsed as a real.
    return Kind::Real;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return "INTEGER";
    case Kind::Real: return "REAL";
    case Kind::Text: return "TEXT";
    }
    return "?";
}

// Doubles any quote inside the name, as SQL requires of a quoted identifier. Names cannot be bound
// as parameters, so each one put into a statement goes through here.
std::string quotedName(const std::string& name)
{
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) {
        out += out.empty() ? "" : ", ";
        out += name;
    }
    return out;
}

// Reads the tables back from the database after the schema has run, so no SQL has to be parsed
// here.
std::vector<Table> readTables(CppSQLite3DB& db)
{
    std::vector<Table> tables;
    {
        // SQLite's own tables, such as sqlite_sequence, are left out. The underscore is escaped
        // because LIKE would otherwise take it for any character.
        CppSQLite3Query q = db.execQuery(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY name;");
        for (; !q.eof(); q.nextRow()) {
            tables.push_back(Table{q.getStringField(0), {}});
        }
    }
    for (Table& table : tables) {
        // table_info lists the columns in the order they were declared, and the header check
        // relies on that.
        CppSQLite3Query q = db.execQuery(("PRAGMA table_info(" + quotedName(table.name) + ");").c_str());
        for (; !q.eof(); q.nextRow()) {
            table.columns.push_back(Column{q.getStringField("name"), kindOfDeclaredType(q.getStringField("type"))});
        }
    }
    return tables;
}

// Turns the escapes of a text field into their characters; nullopt when the
// field holds a sequence that is not one of them.
std::optional<std::string> unescape(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A backslash at the very end has no character to go with it.
        if (i + 1 == field.size()) {
            return std::nullopt;
        }
        switch (field[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Words the reason for a mismatch that loadTable has already found; it does not decide whether
// there is one.
std::string headerMismatch(const Table& table, const std::vector<std::string>& header)
{
    std::vector<std::string> expected;
    for (const Column& column : table.columns) {
        expected.push_back(column.name);
    }
    std::vector<std::string> missing;
    for (const std::string& name : expected) {
        if (std::find(header.begin(), header.end(), name) == header.end()) {
            missing.push_back(name);
        }
    }
    std::vector<std::string> unknown;
    std::set<std::string> seen;
    std::vector<std::string> repeated;
    for (const std::string& name : header) {
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            unknown.push_back("'" + name + "'");
        }
        if (!seen.insert(name).second) {
            repeated.push_back(name);
        }
    }
    std::string why;
    if (!missing.empty()) {
        why += "; missing: " + joined(missing);
    }
    if (!unknown.empty()) {
        why += "; not in the schema: " + joined(unknown);
    }
    if (!repeated.empty()) {
        why += "; repeated: " + joined(repeated);
    }
    // With nothing missing, unknown or repeated, the header holds the same names in another order.
    // Both lists then have equal length, which makes header[i] valid, and the first difference is
    // reported.
    if (why.empty()) {
        for (size_t i = 0; i < expected.size(); ++i) {
            if (header[i] != expected[i]) {
                why = "; column " + std::to_string(i + 1) + " is '" + header[i] + "' where the schema has '" +
                      expected[i] + "' (keep the schema's order)";
                break;
            }
        }
    }
    return "the header does not match table " + table.name + " of schema.sql" + why + "; the schema's columns: " +
           joined(expected);
}

// Where each loaded row came from: "tables/T.tsv:LINE" by table and rowid.
using RowLines = std::map<std::string, std::map<long long, std::string>>;

// Loads one file into its table. A bad encoding or header ends the load at once, since nothing
// after it could be read reliably; a bad row is noted and the next one is tried, so one run
// reports them all.
void loadTable(CppSQLite3DB& db, const Table& table, const fs::path& file, const std::string& where,
               Problems& problems, RowLines& rowLines)
{
    const std::string text = readWholeFile(file);
    // A NUL byte is valid UTF-8, so it needs its own test.
    if (text.find('\0') != std::string::npos || !isValidUtf8(text)) {
        problems.add(where, "is not UTF-8 text");
        return;
    }
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) {
        problems.add(where, "is empty: its first line must name the columns of " + table.name);
        return;
    }
    const std::vector<std::string> header = splitFields(lines[0]);
    // The size is compared first, so the loop does not run past either list.
    bool headerMatches = header.size() == table.columns.size();
    for (size_t i = 0; headerMatches && i < header.size(); ++i) {
        headerMatches = header[i] == table.columns[i].name;
    }
    if (!headerMatches) {
        problems.add(where + ":1", headerMismatch(table, header));
        return;
    }

    std::string sql = "INSERT INTO " + quotedName(table.name) + " (";
    std::string marks;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + quotedName(table.columns[i].name);
        marks += i == 0 ? "?" : ", ?";
    }
    sql += ") VALUES (" + marks + ");";
    // Compiled once and executed again for each row.
    CppSQLite3Statement insert = db.compileStatement(sql.c_str());

    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string at = where + ":" + std::to_string(n + 1);
        if (lines[n].empty()) {
            continue;
        }
        const std::vector<std::string> fields = splitFields(lines[n]);
        if (fields.size() != table.columns.size()) {
            problems.add(at, std::to_string(fields.size()) + " fields where the header names " +
                                 std::to_string(table.columns.size()) + " columns");
            continue;
        }
        // Every field is examined even after one is refused, so that all faults of the row are
        // reported. A row is executed only if each parameter was bound anew, so no value of an
        // earlier row can slip in.
        bool rowOk = true;
        for (size_t i = 0; i < fields.size(); ++i) {
            const Column& column = table.columns[i];
            const std::string& field = fields[i];
            // SQLite numbers its parameters from 1.
            const int param = static_cast<int>(i) + 1;
            const auto refuse = [&](const std::string& why) {
                problems.add(at, "column " + column.name + " (" + kindName(column.kind) + "): " + why);
                rowOk = false;
            };
            // Tested before the kind, so NULL is written the same way in every column. A text that
            // really is a backslash and an N is written \\N with two backslashes, which unescape
            // turns back.
            if (field == "\\N") {
                insert.bindNull(param);
                continue;
            }
            // An empty text field is a valid value here, the empty string; for numbers an empty
            // field is refused.
            if (column.kind == Kind::Text) {
                const std::optional<std::string> value = unescape(field);
                if (!value) {
                    refuse("'" + field + "' holds a backslash that is not \\t, \\n, \\r, \\\\ or a whole \\N");
                } else {
                    insert.bind(param, *value);
                }
                continue;
            }
            if (field.empty()) {
                refuse("the field is empty; write \\N for NULL");
                continue;
            }
            if (column.kind == Kind::Integer) {
                const std::optional<int64_t> value = parseInteger(field);
                if (!value) {
                    refuse("'" + field + "' is not an integer");
                } else {
                    insert.bind(param, static_cast<long long>(*value));
                }
                continue;
            }
            const std::optional<double> value = parseReal(field);
            if (!value) {
                refuse("'" + field + "' is not a number");
            } else {
                insert.bind(param, *value);
            }
        }
        if (!rowOk) {
            insert.reset();
            continue;
        }
        try {
            insert.execDML();
            // lastRowId must be read straight after the insert, as the next one changes it. The
            // entry lets buildPlain turn the rowid of a failed check into a file and line.
            rowLines[table.name][static_cast<long long>(db.lastRowId())] = at;
        } catch (const CppSQLite3Exception& e) {
            // A constraint of the schema, such as a duplicate key, ends up here as a problem of
            // this one line, and loading goes on.
            problems.add(at, e.errorMessage());
        }
    }
}

// One line of references.txt: each value in fromTable.fromColumn must occur in toTable.toColumn,
// except NULLs, sentinels and rows that the conditions leave out.
struct Reference {
    std::string where;
    std::string fromTable;
    std::string fromColumn;
    std::string toTable;
    std::string toColumn;
    // The rule holds for the rows that meet every condition.
    struct Condition {
        std::string column;
        // True for "=", false for "!=".
        bool equal = true;
        std::variant<long long, std::string> value;
    };
    std::vector<Condition> when;
    // Values that stand for no reference. These defaults apply unless the rule has its own
    // sentinels list, which replaces them.
    std::vector<long long> sentinels{0, -1};
};

// Needs exactly one dot with text on both sides: "A.b" is split, while "A", ".b", "A." and "A.b.c"
// are refused. The outputs are left untouched on failure.
bool splitQualified(const std::string& word, std::string& table, std::string& column)
{
    const std::string::size_type dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size() || word.find('.', dot + 1) != std::string::npos) {
        return false;
    }
    table = word.substr(0, dot);
    column = word.substr(dot + 1);
    return true;
}

// The pointer leads into the caller's vector and holds only as long as that vector is not changed.
// The comparison is case-sensitive.
const Table* findTable(const std::vector<Table>& tables, const std::string& name)
{
    for (const Table& table : tables) {
        if (table.name == name) {
            return &table;
        }
    }
    return nullptr;
}

bool hasColumn(const Table& table, const std::string& name)
{
    return std::any_of(table.columns.begin(), table.columns.end(),
                       [&](const Column& column) { return column.name == name; });
}

// The words of a rule; a text between single quotes ('' for a quote inside)
// is one word, kept with its quotes so that it stays apart from a number.
std::optional<std::vector<std::string>> ruleWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '\'') {
            word += '\'';
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The doubled quote must be tested before the single one, or the text would end at
                // its first inner quote. 'it''s' is read as one word, it's, within its outer
                // quotes.
                if (line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
                    word += '\'';
                    i += 2;
                } else if (line[i] == '\'') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                return std::nullopt;
            }
            word += '\'';
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Returns the rules that could be read and whose tables and columns exist; every other rule
// becomes a problem. The names are checked here so that checkReference can build its SQL without
// meeting an unknown table or column.
std::vector<Reference> parseReferences(const std::string& text, const std::vector<Table>& tables,
                                       Problems& problems)
{
    std::vector<Reference> rules;
    const std::vector<std::string> lines = splitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        Reference rule;
        rule.where = "references.txt:" + std::to_string(n + 1);
        const auto bad = [&](const std::string& why) {
            problems.add(rule.where, why + " (a rule reads: Table.column -> Table.column [when column = value "
                                           "[and column != value ...]] [sentinels v ...])");
        };
        const std::optional<std::vector<std::string>> parsed = ruleWords(lines[n]);
        if (!parsed) {
            bad("a text value lacks its closing quote");
            continue;
        }
        const std::vector<std::string>& words = *parsed;
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (words.size() < 3 || words[1] != "->" || !splitQualified(words[0], rule.fromTable, rule.fromColumn) ||
            !splitQualified(words[2], rule.toTable, rule.toColumn)) {
            bad("cannot read the rule");
            continue;
        }
        size_t i = 3;
        bool ok = true;
        // Each round takes four words: "when" or "and", the column, the operator and the value. In
        // "A.x -> B.y when k = 3 sentinels 0" the round starts at word 3 and leaves i at 7, on
        // "sentinels".
        if (i < words.size() && words[i] == "when") {
            do {
                if (i + 4 > words.size() || (words[i + 2] != "=" && words[i + 2] != "!=")) {
                    bad("'when' needs: when column = value [and column != value ...]");
                    ok = false;
                    break;
                }
                Reference::Condition condition;
                condition.column = words[i + 1];
                condition.equal = words[i + 2] == "=";
                const std::string& word = words[i + 3];
                // ruleWords kept the outer quotes, so '3' becomes a text here and 3 a number. They
                // are cut off now.
                if (word.size() >= 2 && word.front() == '\'') {
                    condition.value = word.substr(1, word.size() - 2);
                } else if (const std::optional<int64_t> number = parseInteger(word)) {
                    condition.value = static_cast<long long>(*number);
                } else {
                    bad("the value of 'when' is neither an integer nor a text between single quotes");
                    ok = false;
                    break;
                }
                rule.when.push_back(std::move(condition));
                i += 4;
            } while (i < words.size() && words[i] == "and");
        }
        // The break above leaves only the inner loop; this skips the rule, whose problem has
        // already been noted.
        if (!ok) {
            continue;
        }
        if (i < words.size()) {
            if (words[i] != "sentinels") {
                bad("unexpected '" + words[i] + "'");
                continue;
            }
            // The list replaces the defaults: after "sentinels 5" the values 0 and -1 are checked
            // like any other. The bare word with no values leaves only NULL exempt.
            rule.sentinels.clear();
            for (++i; i < words.size(); ++i) {
                const std::optional<int64_t> number = parseInteger(words[i]);
                if (!number) {
                    bad("sentinel '" + words[i] + "' is not an integer");
                    ok = false;
                    break;
                }
                rule.sentinels.push_back(static_cast<long long>(*number));
            }
        }
        if (!ok) {
            continue;
        }
        const Table* from = findTable(tables, rule.fromTable);
        const Table* to = findTable(tables, rule.toTable);
        if (from == nullptr || to == nullptr) {
            problems.add(rule.where, "no table " + (from == nullptr ? rule.fromTable : rule.toTable) + " in schema.sql");
            continue;
        }
        std::string missing;
        if (!hasColumn(*from, rule.fromColumn)) {
            missing = rule.fromTable + "." + rule.fromColumn;
        } else if (!hasColumn(*to, rule.toColumn)) {
            missing = rule.toTable + "." + rule.toColumn;
        } else {
            // Conditions are tested on the referring row, so their columns must belong to the from
            // table.
            for (const Reference::Condition& condition : rule.when) {
                if (!hasColumn(*from, condition.column)) {
                    missing = rule.fromTable + "." + condition.column;
                    break;
                }
            }
        }
        if (!missing.empty()) {
            problems.add(rule.where, "no column " + missing + " in schema.sql");
            continue;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Finds the dangling rows with a single query and reports them as one problem under the rule's own
// line in references.txt. Names are quoted into the SQL, while values are bound.
void checkReference(CppSQLite3DB& db, const Reference& rule, Problems& problems)
{
    const std::string fromColumn = "f." + quotedName(rule.fromColumn);
    std::string sql = "SELECT f.rowid, " + fromColumn + " FROM " + quotedName(rule.fromTable) + " f WHERE " + fromColumn +
                      " IS NOT NULL";
    if (!rule.sentinels.empty()) {
        sql += " AND " + fromColumn + " NOT IN (";
        for (size_t i = 0; i < rule.sentinels.size(); ++i) {
            sql += i == 0 ? "?" : ", ?";
        }
        sql += ")";
    }
    for (const Reference::Condition& condition : rule.when) {
        // IS NOT also holds for NULL, so "k != 3" covers rows where k is NULL; a plain != would
        // drop them without notice.
        sql += " AND f." + quotedName(condition.column) + (condition.equal ? " = ?" : " IS NOT ?");
    }
    sql += " AND NOT EXISTS (SELECT 1 FROM " + quotedName(rule.toTable) + " t WHERE t." + quotedName(rule.toColumn) + " = " +
           fromColumn + ") ORDER BY f.rowid;";

    CppSQLite3Statement check = db.compileStatement(sql.c_str());
    // The parameters are bound in the order their marks were written: first the sentinels, then
    // the conditions.
    int param = 1;
    for (const long long sentinel : rule.sentinels) {
        check.bind(param++, sentinel);
    }
    for (const Reference::Condition& condition : rule.when) {
        if (const auto* number = std::get_if<long long>(&condition.value)) {
            check.bind(param++, *number);
        } else {
            check.bind(param++, std::get<std::string>(condition.value));
        }
    }
    std::vector<std::string> dangling;
    size_t total = 0;
    {
        CppSQLite3Query q = check.execQuery();
        for (; !q.eof(); q.nextRow()) {
            // Counting goes on past the cap, so that the message can tell how many more there are.
            if (++total <= kMaxDanglingListed) {
                dangling.push_back(rule.fromTable + " row " + std::string(q.getStringField(0)) + " holds " + q.getStringField(1));
            }
        }
    }
    check.reset();
    if (total == 0) {
        return;
    }
    std::string message = rule.fromTable + "." + rule.fromColumn + " -> " + rule.toTable + "." + rule.toColumn +
                          ": dangling id, no " + rule.toTable + " row has it: " + joined(dangling);
    if (total > dangling.size()) {
        message += " and " + std::to_string(total - dangling.size()) + " more";
    }
    problems.add(rule.where, message);
}

// Expects a single integer; blank lines and lines starting with # are skipped. A second number,
// extra words on the line or a value outside 32 bits throws with the line number.
int readVersion(const fs::path& file)
{
    const std::vector<std::string> lines = splitLines(readWholeFile(file));
    std::optional<int> version;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> words = splitWords(lines[n]);
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        const std::optional<int64_t> number = words.size() == 1 ? parseInteger(words[0]) : std::nullopt;
        if (version || !number || *number < INT32_MIN || *number > INT32_MAX) {
            throw std::runtime_error("version.txt:" + std::to_string(n + 1) +
                                     ": expected the one 32-bit integer of the file's user_version");
        }
        version = static_cast<int>(*number);
    }
    if (!version) {
        throw std::runtime_error("version.txt: holds no version number");
    }
    return *version;
}

}  // namespace

// Leaves either a complete file at plainPath or none once the build has begun, and reports failure
// by throwing. The phases run in a fixed order: schema, rows, references, then the caller's
// checks.
void ShippedDatabaseBuilder::buildPlain(const std::string& sourceDir, const std::string& plainPath,
                                        const std::vector<ShippedRowCheck>& checks)
{
    const fs::path source(sourceDir);
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        throw std::runtime_error(sourceDir + ": no such source folder");
    }
    const std::string schema = readWholeFile(source / "schema.sql");
    const int version = readVersion(source / "version.txt");

    // A file from an earlier run would still hold its tables, and the schema would fail on them.
    // It is removed only after the schema and version have been read, so a fault in those leaves
    // the earlier file in place.
    dbfiles::removeQuietly(plainPath);
    try {
        CppSQLite3DB db;
        db.open(plainPath.c_str());
        // Schema, rows and version are committed together, which also spares a disk write per row.
        // schema.sql must therefore not begin or end a transaction itself.
        db.execDML("BEGIN;");
        try {
            db.execDML(schema.c_str());
        } catch (const CppSQLite3Exception& e) {
            // Rethrown as another type so that the message names schema.sql; the outer
            // CppSQLite3Exception handler would put plainPath in front instead.
            throw std::runtime_error("schema.sql: " + std::string(e.errorMessage()));
        }
        const std::vector<Table> tables = readTables(db);
        if (tables.empty()) {
            throw std::runtime_error("schema.sql: creates no table");
        }

        Problems problems;
        RowLines rowLines;
        const fs::path tableDir = source / "tables";
        std::set<std::string> files;
        // Without a tables folder the set stays empty, and each table is then reported as missing
        // its file.
        if (fs::is_directory(tableDir, ec)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(tableDir)) {
                if (entry.path().extension() == ".tsv") {
                    files.insert(entry.path().stem().string());
                }
            }
        }
        // Catches a file whose name matches no table, which the loop over the tables would never
        // open.
        for (const std::string& name : files) {
            if (findTable(tables, name) == nullptr) {
                problems.add("tables/" + name + ".tsv", "names no table of schema.sql");
            }
        }
        for (const Table& table : tables) {
            const std::string where = "tables/" + table.name + ".tsv";
            if (files.count(table.name) == 0) {
                problems.add(where, "is missing: every table of schema.sql needs its file (a header alone "
                                    "for no rows)");
                continue;
            }
            loadTable(db, table, tableDir / (table.name + ".tsv"), where, problems, rowLines);
        }
        // Must come before the references: a row that was refused would otherwise show up again as
        // a dangling id in every row that points to it.
        problems.throwIfAny();

        const fs::path referencesFile = source / "references.txt";
        // The file is optional. Its rules run once all tables are filled, because a row may refer
        // to a table that is loaded later.
        if (fs::exists(referencesFile, ec)) {
            const std::vector<Reference> rules = parseReferences(readWholeFile(referencesFile), tables, problems);
            for (const Reference& rule : rules) {
                checkReference(db, rule, problems);
            }
            problems.throwIfAny();
        }
        for (const ShippedRowCheck& check : checks) {
            for (const ShippedRowProblem& problem : check(db)) {
                // Falls back to the file name alone when the check gives a table or rowid that was
                // not loaded from a line.
                std::string where = "tables/" + problem.table + ".tsv";
                const auto table = rowLines.find(problem.table);
                if (table != rowLines.end()) {
                    const auto line = table->second.find(problem.rowid);
                    if (line != table->second.end()) {
                        where = line->second;
                    }
                }
                problems.add(where, problem.what);
            }
        }
        problems.throwIfAny();

        CppSQLite3Buffer pragma;
        db.execDML(pragma.format("PRAGMA user_version=%d;", version));
        db.execDML("COMMIT;");
        db.close();
    } catch (const CppSQLite3Exception& e) {
        // db belongs to the try block, so it has been destroyed and the file closed by the time it
        // is removed.
        dbfiles::removeQuietly(plainPath);
        throw std::runtime_error(plainPath + ": " + e.errorMessage());
    } catch (...) {
        dbfiles::removeQuietly(plainPath);
        throw;
    }
}

// Builds the plain file and packs it into outputPath. With an empty keepPlainPath the plain file
// is temporary, named after the output: "game.db" gives "game.db.plain".
void ShippedDatabaseBuilder::build(const std::string& sourceDir, const std::string& outputPath,
                                   const std::string& key, const std::string& keepPlainPath,
                                   const std::vector<ShippedRowCheck>& checks)
{
    const std::string plainPath = keepPlainPath.empty() ? outputPath + ".plain" : keepPlainPath;
    buildPlain(sourceDir, plainPath, checks);
    try {
        DatabasePacker::packDatabase(plainPath, outputPath, key);
    } catch (...) {
        // A plain file the caller asked to keep stays even when packing fails; the temporary one
        // is removed on both ways out. A failure inside buildPlain needs no handling here, as it
        // cleans up after itself.
        if (keepPlainPath.empty()) {
            dbfiles::removeQuietly(plainPath);
        }
        throw;
    }
    if (keepPlainPath.empty()) {
        dbfiles::removeQuietly(plainPath);
    }
}
