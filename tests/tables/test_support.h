// Helpers for the table library's tests: running a table command line
// in-process, and
// strict little readers for what it writes (RFC 4180 CSV, JSON, XML), so
// the tests check the output by reading it back as a consumer would, not
// by comparing text. Each reader rejects what its format forbids and says
// where.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/command_line.h"
#include "tables/perforation_output.h"
#include "tables/table_command.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"

namespace nbl_table_test {

struct TableRun {
  TableRunOutcome outcome = TableRunOutcome::kCannotWrite;
  std::string out;
  std::string err;
};

// The program on these arguments; with `standardInput`, that is what it
// reads as standard input (a list of shots given as "-").
inline TableRun RunTable(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& standardInput = std::nullopt) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::istringstream in(standardInput.value_or(""));
  std::ostringstream out;
  std::ostringstream err;
  TableRun run;
  run.outcome = RunTableCommand(views, out, err, standardInput ? &in : nullptr);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The program on these arguments and --shots - with `list` as standard
// input.
inline TableRun RunWithList(const std::string& list, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--shots", "-"});
  return RunTable(arguments, list);
}

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The request the program reads from these arguments; throws FormatError
// when they are not a command line it runs.
inline TableRequest RequestOf(const std::vector<std::string>& arguments) {
  const ParsedCommandLine parsed =
      ParseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  if (parsed.action != CommandAction::kRun) throw FormatError("not run: " + parsed.error);
  return parsed.commandLine.request;
}

// The tables the program computes for these arguments.
inline TableSet ComputedTables(const std::vector<std::string>& arguments) {
  const nbl::Result<TableSet> set = ComputeTables(RequestOf(arguments));
  if (!set.ok()) throw FormatError("not computed: " + set.error().message);
  return set.value();
}

// The bytes a computed set is written as in one format: for a set a test
// has changed by hand.
inline std::string Written(const TableSet& set, OutputFormat format) {
  OutputText text(nullptr);
  WriteTableSet(text, set, format);
  return text.Text();
}
inline std::string Written(const PerforationSet& set, OutputFormat format) {
  OutputText text(nullptr);
  WritePerforation(text, set, format);
  return text.Text();
}

// Every table of `prepared` written part by part, as the program writes
// a long table, in one format.
inline std::string WrittenInParts(const PreparedTables& prepared, OutputFormat format) {
  const TableWriter writer(format, prepared.Request());
  OutputText text(nullptr);
  writer.Start(text);
  writer.RunStart(prepared, nullptr, text);
  for (std::size_t index = 0; index < prepared.TableCount(); ++index) {
    for (std::size_t part = 0; part < prepared.PartsPerTable(); ++part) {
      writer.Table(prepared, nullptr, index, prepared.ComputeTablePart(index, part).value(), text,
                   part > 0);
    }
  }
  writer.RunEnd(text);
  writer.End(text);
  return text.Text();
}

// ------------------------------------------------------------------- CSV

// A CSV file with a header row; each record maps the header's names to
// its fields.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> records;
};

// Reads RFC 4180: records end with CRLF (the last one too), fields are
// separated by commas, a field is either plain (no comma, quote, CR or LF)
// or quoted with inner quotes doubled. Every record has as many fields as
// the header. Throws FormatError otherwise.
inline CsvTable ReadCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> fields;
  std::string field;
  std::size_t at = 0;
  const auto fail = [&at](const std::string& what) {
    throw FormatError("CSV at byte " + std::to_string(at) + ": " + what);
  };
  while (at < text.size()) {
    field.clear();
    if (text[at] == '"') {
      ++at;
      while (true) {
        if (at >= text.size()) fail("unterminated quoted field");
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += text[at++];
      }
    } else {
      while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
        if (text[at] == '"') fail("quote inside a plain field");
        field += text[at++];
      }
    }
    fields.push_back(field);
    if (at < text.size() && text[at] == ',') {
      ++at;
      continue;
    }
    if (text.substr(at, 2) != "\r\n") fail("record does not end with CRLF");
    at += 2;
    rows.push_back(std::move(fields));
    fields.clear();
  }
  if (rows.empty()) throw FormatError("CSV without a header row");
  CsvTable table;
  table.header = rows.front();
  for (std::size_t index = 1; index < rows.size(); ++index) {
    if (rows[index].size() != table.header.size()) {
      throw FormatError("CSV record " + std::to_string(index) + " has " +
                        std::to_string(rows[index].size()) + " fields");
    }
    std::map<std::string, std::string>& record = table.records.emplace_back();
    for (std::size_t c = 0; c < table.header.size(); ++c) record[table.header[c]] = rows[index][c];
  }
  return table;
}

// ------------------------------------------------------------------ JSON

struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  std::string text;  // a number as written, or a string's value
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  [[nodiscard]] const JsonValue& operator[](std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return value;
    }
    throw FormatError("JSON object without key " + std::string(key));
  }
  [[nodiscard]] bool Has(std::string_view key) const {
    for (const auto& member : members) {
      if (member.first == key) return true;
    }
    return false;
  }
};

// A strict reader of one JSON document (RFC 8259): no trailing commas, no
// leading zeros, no NaN or Infinity, duplicate keys refused.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonValue ReadDocument() {
    JsonValue value = ReadValue();
    SkipSpace();
    if (at_ != text_.size()) Fail("text after the document");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("JSON at byte " + std::to_string(at_) + ": " + what);
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                  text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }
  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool IsDigit() const { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; }

  JsonValue ReadValue() {
    SkipSpace();
    if (at_ >= text_.size()) Fail("unexpected end");
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') return ReadObject();
    if (c == '[') return ReadArray();
    if (c == '"') {
      value.type = JsonValue::Type::kString;
      value.text = ReadString();
    } else if (TakeWord("true") || TakeWord("false")) {
      value.type = JsonValue::Type::kBool;
      value.boolean = c == 't';
    } else if (TakeWord("null")) {
      value.type = JsonValue::Type::kNull;
    } else {
      value.type = JsonValue::Type::kNumber;
      value.text = ReadNumber();
    }
    return value;
  }

  std::string ReadNumber() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (!IsDigit()) Fail("not a value");
    if (text_[at_] == '0') {
      ++at_;
      if (IsDigit()) Fail("leading zero");
    }
    while (IsDigit()) ++at_;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!IsDigit()) Fail("no digit after the point");
      while (IsDigit()) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!IsDigit()) Fail("no digit in the exponent");
      while (IsDigit()) ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  std::string ReadString() {
    ++at_;  // the opening quote
    std::string value;
    while (true) {
      if (at_ >= text_.size()) Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') return value;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        value += c;
        continue;
      }
      if (at_ >= text_.size()) Fail("unterminated escape");
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"': case '\\': case '/': value += escaped; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'u': at_ += 4; value += '?'; break;  // not needed here
        default: Fail("bad escape");
      }
    }
  }

  JsonValue ReadObject() {
    Expect('{');
    JsonValue object;
    object.type = JsonValue::Type::kObject;
    if (Take('}')) return object;
    do {
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '"') Fail("expected a key");
      std::string key = ReadString();
      if (object.Has(key)) Fail("duplicate key " + key);
      Expect(':');
      object.members.emplace_back(std::move(key), ReadValue());
    } while (Take(','));
    Expect('}');
    return object;
  }

  JsonValue ReadArray() {
    Expect('[');
    JsonValue array;
    array.type = JsonValue::Type::kArray;
    if (Take(']')) return array;
    do {
      array.items.push_back(ReadValue());
    } while (Take(','));
    Expect(']');
    return array;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

inline JsonValue ReadJson(std::string_view text) { return JsonReader(text).ReadDocument(); }

// ------------------------------------------------------------------- XML

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // entities resolved
  std::string text;  // character data directly inside, entities resolved
};

// Checks that the text is one well-formed XML document: an optional
// declaration, comments, exactly one root element, properly nested and
// closed tags, quoted attributes without duplicates, and '&' only in the
// five named or numeric character references. Returns every element in
// document order; throws FormatError otherwise.
class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  std::vector<XmlElement> ReadDocument() {
    if (text_.starts_with("<?xml")) {
      const std::size_t end = text_.find("?>");
      if (end == std::string_view::npos) Fail("unterminated declaration");
      at_ = end + 2;
    }
    SkipMisc();
    if (at_ >= text_.size() || text_[at_] != '<') Fail("no root element");
    ReadElement();
    SkipMisc();
    if (at_ != text_.size()) Fail("content after the root element");
    return std::move(elements_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("XML at byte " + std::to_string(at_) + ": " + what);
  }
  static bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == ':' || c == '.';
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                  text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  void SkipMisc() {
    while (true) {
      SkipSpace();
      if (!text_.substr(at_).starts_with("<!--")) return;
      const std::size_t end = text_.find("-->", at_ + 4);
      if (end == std::string_view::npos) Fail("unterminated comment");
      at_ = end + 3;
    }
  }
  std::string ReadName() {
    const std::size_t start = at_;
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    if (at_ == start) Fail("expected a name");
    return std::string(text_.substr(start, at_ - start));
  }
  // Character data up to `stop`, with references resolved.
  std::string ReadCharacters(char stop) {
    std::string value;
    while (at_ < text_.size() && text_[at_] != stop) {
      const char c = text_[at_];
      if (c == '<') Fail("'<' in character data");
      if (c != '&') {
        value += c;
        ++at_;
        continue;
      }
      const std::size_t end = text_.find(';', at_);
      if (end == std::string_view::npos) Fail("unterminated reference");
      const std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
      static const std::map<std::string_view, char> kNamed = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      if (const auto found = kNamed.find(name); found != kNamed.end()) {
        value += found->second;
      } else if (name.size() > 1 && name[0] == '#') {
        value += '?';
      } else {
        Fail("unknown reference &" + std::string(name) + ";");
      }
      at_ = end + 1;
    }
    return value;
  }

  void ReadElement() {
    ++at_;  // '<'
    const std::size_t index = elements_.size();
    elements_.push_back({ReadName(), {}, {}});
    while (true) {
      SkipSpace();
      if (at_ >= text_.size()) Fail("unterminated start tag");
      if (text_.substr(at_, 2) == "/>") {
        at_ += 2;
        return;
      }
      if (text_[at_] == '>') {
        ++at_;
        break;
      }
      std::string attribute = ReadName();
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '=') Fail("attribute without '='");
      ++at_;
      SkipSpace();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
        Fail("unquoted attribute value");
      }
      const char quote = text_[at_++];
      std::string value = ReadCharacters(quote);
      if (at_ >= text_.size()) Fail("unterminated attribute value");
      ++at_;
      if (!elements_[index].attributes.emplace(attribute, std::move(value)).second) {
        Fail("duplicate attribute " + attribute);
      }
    }
    // Content up to the matching end tag.
    while (true) {
      elements_[index].text += ReadCharacters('<');
      if (at_ >= text_.size()) Fail("element " + elements_[index].name + " not closed");
      if (text_.substr(at_).starts_with("<!--")) {
        SkipMisc();
        continue;
      }
      if (text_.substr(at_, 2) == "</") {
        at_ += 2;
        if (ReadName() != elements_[index].name) Fail("end tag does not match");
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != '>') Fail("unterminated end tag");
        ++at_;
        return;
      }
      ReadElement();
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<XmlElement> elements_;
};

inline std::vector<XmlElement> ReadXml(std::string_view text) {
  return XmlReader(text).ReadDocument();
}

// A decimal as nbl-table writes it, read back into single precision.
inline float ReadFloat(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) {
    throw FormatError("not a number: '" + text + "'");
  }
  return value;
}

}  // namespace nbl_table_test
