/*
 * Parses a JSON text into the flat entry array and text buffer of a JsonDocument, and words single
 * values for messages. The constructor runs nlohmann's event parser, which calls
 * JsonDocumentBuilder for each value, key and bracket in the order of the text. The builder
 * appends entries, counts them in the innermost open array or object, and fixes a container's end
 * when it closes. An error is stored in the document, which makes Root() invalid even if some
 * entries were already added.
 */
#include "platform/scene/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <limits>

namespace airport {

// Fills a document from nlohmann's event parser, which reads the text without building a tree.
class JsonDocumentBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit JsonDocumentBuilder(JsonDocument& document) : document_(document) {}

  bool null() override {
    Add(JsonValue::Kind::Null);
    return true;
  }
  bool boolean(bool value) override {
    Add(JsonValue::Kind::Bool).boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    Add(JsonValue::Kind::Integer).integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    // 9223372036854775807 still fits an Integer; 9223372036854775808 becomes a Float and may lose
    // its last digits.
    if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      Add(JsonValue::Kind::Integer).integer = static_cast<std::int64_t>(value);
    else
      Add(JsonValue::Kind::Float).number = static_cast<double>(value);
    return true;
  }
  bool number_float(number_float_t value, const string_t&) override {
    Add(JsonValue::Kind::Float).number = value;
    return true;
  }
  bool string(string_t& value) override {
    JsonDocument::Entry& entry = Add(JsonValue::Kind::String);
    entry.text = {Text(value), static_cast<std::uint32_t>(value.size())};
    return true;
  }
  bool binary(binary_t&) override { return false; }  // never in a JSON text
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool key(string_t& value) override {
    // Kept until the value that follows is added. Add uses it at once, even for an object, so keys
    // nested inside may overwrite it.
    keyOffset_ = Text(value);
    keyLength_ = static_cast<std::uint32_t>(value.size());
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    std::string_view what = error.what();
    // nlohmann's message without its "[json.exception.<kind>] " and "parse error at <place>: " lead.
    if (const std::size_t bracket = what.find("] "); bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
    // Other messages, such as those about number overflow, have no place in front, so a colon in
    // them is left alone.
    if (what.starts_with("parse error"))
      if (const std::size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    document_.error_ = what;
    // The parser counts characters read, so position 2 means the byte at offset 1.
    document_.errorOffset_ = position == 0 ? 0 : position - 1;
    return false;
  }

private:
  std::uint32_t Text(const std::string& value) {
    const auto offset = static_cast<std::uint32_t>(document_.texts_.size());
    document_.texts_ += value;
    return offset;
  }

  JsonDocument::Entry& Add(JsonValue::Kind kind) {
    // The entry is appended before the parent is looked up, because growing the array may move it.
    // For the same reason the returned reference is good only until the next Add.
    JsonDocument::Entry& entry = document_.entries_.emplace_back();
    entry.kind = kind;
    // Right for a value without children; Close moves it for containers. In [1,[2,3],4] the inner
    // list is entry 2 with end 5, so Next() goes straight to the 4.
    entry.end = static_cast<std::uint32_t>(document_.entries_.size());
    if (!open_.empty()) {
      JsonDocument::Entry& parent = document_.entries_[open_.back()];
      ++parent.size;
      if (parent.kind == JsonValue::Kind::Object) {
        entry.keyOffset = keyOffset_;
        entry.keyLength = keyLength_;
      }
    }
    return entry;
  }

  bool Open(JsonValue::Kind kind) {
    // Added before it is pushed, or the container would count itself as its own parent.
    Add(kind);
    open_.push_back(static_cast<std::uint32_t>(document_.entries_.size() - 1));
    return true;
  }

  bool Close() {
    const std::uint32_t index = open_.back();
    open_.pop_back();
    JsonDocument::Entry& entry = document_.entries_[index];
    entry.end = static_cast<std::uint32_t>(document_.entries_.size());
    return true;
  }

  JsonDocument& document_;
  std::vector<std::uint32_t> open_;  // the arrays and objects not yet closed
  std::uint32_t keyOffset_ = 0, keyLength_ = 0;
};

JsonDocument::JsonDocument(std::string_view text) {
  // Values hold 32-bit places: a text of 4 GB or more is not a scene.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    error_ = "the file is too large";
    return;
  }
  // The parser takes a NUL byte for the end of the text and would never see what follows it; no
  // JSON text holds one.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error_ = "unexpected NUL byte";
    errorOffset_ = nul;
    return;
  }
  // A guess that only saves reallocations; both buffers grow if it is too low.
  entries_.reserve(text.size() / 8);
  texts_.reserve(text.size() / 2);
  JsonDocumentBuilder builder(*this);
  // The result is not needed, since parse_error has put any failure into the document.
  nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
}

// --- JsonValue ---

std::string JsonValue::Describe() const {
  // Room enough for the longest 64-bit integer (20 characters) and the longest shortest-form
  // double (24).
  std::array<char, 32> digits{};
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return GetBool() ? "true" : "false";
    case Kind::Integer: {
      const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), GetInteger());
      return std::string(digits.data(), written.ptr);
    }
    case Kind::Float: {
      const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), GetNumber());
      return std::string(digits.data(), written.ptr);
    }
    case Kind::String: return "a text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
  }
  return "a value";
}

}  // namespace airport
