#pragma once

#include <string>
#include <string_view>

namespace airport {

class Node;
struct ValueType;

// Designer-set values written as the JSON that scene files hold, for the inspection tools: numbers
// in their shortest exact form, rotations as Euler degrees, references as paths ("Airport/Desk",
// "Airport/Desk#DeskManager", a template's name). `owner` is the node whose component holds the
// value: inside a template, references into the same template are written relative to its root.
void AppendValueJson(std::string& out, const ValueType& type, const void* value, const Node& owner);

// A JSON text, quoted and escaped.
void AppendJsonText(std::string& out, std::string_view text);
// A JSON number; JSON has no NaN or infinity, so those are written as null.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, float value);

}  // namespace airport
