#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace airport {

class JsonDocument;
class JsonValueIterator;

// One value of a JsonDocument: a light handle, valid while the document lives.
class JsonValue {
public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };

  JsonValue() = default;  // no value: !Valid()

  Kind GetKind() const;  // accessors are defined below JsonDocument
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsBool() const { return GetKind() == Kind::Bool; }
  bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Float; }
  bool IsInteger() const { return GetKind() == Kind::Integer; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }

  bool GetBool() const;
  // Integers beyond the range of a 64-bit signed number are Floats.
  std::int64_t GetInteger() const;
  double GetNumber() const;  // an Integer or a Float
  std::string_view GetString() const;

  // Arrays and objects: the number of elements or members, and each in the order written.
  std::size_t Size() const;
  JsonValue First() const;
  JsonValue Next() const;  // the value after this one inside the same array or object
  // Object members: the key of this value inside its object.
  std::string_view Key() const;
  // The first member with this key, or a null handle (!Valid()).
  JsonValue Find(std::string_view key) const;
  // Walks the elements of an array or the members of an object: for (JsonValue v : array).
  JsonValueIterator begin() const;
  JsonValueIterator end() const;

  bool Valid() const { return document_ != nullptr; }

  // The value as a designer would call it in a message: "a text", "3.5", "a list", ...
  std::string Describe() const;

private:
  friend class JsonDocument;
  JsonValue(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}
  const JsonDocument* document_ = nullptr;
  std::uint32_t index_ = 0;
};

class JsonValueIterator {
public:
  JsonValue operator*() const { return value_; }
  JsonValueIterator& operator++() {
    value_ = value_.Next();
    --left_;
    return *this;
  }
  bool operator!=(const JsonValueIterator& other) const { return left_ != other.left_; }

private:
  friend class JsonValue;
  JsonValueIterator(JsonValue value, std::size_t left) : value_(value), left_(left) {}
  JsonValue value_;
  std::size_t left_;
};

inline JsonValueIterator JsonValue::begin() const { return {First(), Size()}; }
inline JsonValueIterator JsonValue::end() const { return {{}, 0}; }

// A parsed JSON text held as one flat array of values in document order and one buffer of texts:
// a few allocations for the whole document instead of several per value, so that a scene of
// thousands of nodes parses in a few milliseconds.
class JsonDocument {
public:
  // Parses the text; on failure Root() is not valid and Error() tells why, at ErrorOffset().
  explicit JsonDocument(std::string_view text);

  JsonValue Root() const { return entries_.empty() || !error_.empty() ? JsonValue() : JsonValue(this, 0); }
  const std::string& Error() const { return error_; }
  std::size_t ErrorOffset() const { return errorOffset_; }

private:
  friend class JsonValue;
  friend class JsonDocumentBuilder;

  struct Entry {
    JsonValue::Kind kind = JsonValue::Kind::Null;
    std::uint32_t size = 0;     // arrays and objects: elements or members
    std::uint32_t end = 0;      // the index just past this value's subtree
    std::uint32_t keyOffset = 0, keyLength = 0;
    struct Span {
      std::uint32_t offset, length;
    };
    union {
      bool boolean;
      std::int64_t integer;
      double number;
      Span text;
    };
    Entry() : integer(0) {}
  };

  std::vector<Entry> entries_;
  std::string texts_;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

// --- JsonValue accessors, inline: the loader calls them for every value ---

inline JsonValue::Kind JsonValue::GetKind() const { return document_->entries_[index_].kind; }
inline bool JsonValue::GetBool() const { return document_->entries_[index_].boolean; }
inline std::int64_t JsonValue::GetInteger() const { return document_->entries_[index_].integer; }

inline double JsonValue::GetNumber() const {
  const JsonDocument::Entry& entry = document_->entries_[index_];
  return entry.kind == Kind::Integer ? static_cast<double>(entry.integer) : entry.number;
}

inline std::string_view JsonValue::GetString() const {
  const JsonDocument::Entry& entry = document_->entries_[index_];
  return {document_->texts_.data() + entry.text.offset, entry.text.length};
}

inline std::size_t JsonValue::Size() const { return document_->entries_[index_].size; }

inline JsonValue JsonValue::First() const { return Size() == 0 ? JsonValue() : JsonValue(document_, index_ + 1); }

inline JsonValue JsonValue::Next() const {
  const std::uint32_t next = document_->entries_[index_].end;
  return next < document_->entries_.size() ? JsonValue(document_, next) : JsonValue();
}

inline std::string_view JsonValue::Key() const {
  const JsonDocument::Entry& entry = document_->entries_[index_];
  return {document_->texts_.data() + entry.keyOffset, entry.keyLength};
}

inline JsonValue JsonValue::Find(std::string_view key) const {
  for (const JsonValue member : *this)
    if (member.Key() == key) return member;
  return {};
}

}  // namespace airport
