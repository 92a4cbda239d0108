// The fields of the settings record as one table of rows: where each lies, how wide it is and its
// default. The defaults, the normalising after loading and the setup screens read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/configrecord.h"

namespace config {

enum class ConfigFieldKind : uint8_t {
  Number,       // a little-endian number of 1 or 2 bytes
  Text,         // zero-terminated text within the field
  Directory,    // text; the default is the start directory followed by the row's text, and after loading
                // the value ends in the separator
  Environment,  // text; the default is the value of the environment variable the row's text names
  Reserved,     // zero bytes
};

// A field's default: a text (a directory's name under the start directory, an environment variable's
// name) or a number; none is empty text or 0.
struct ConfigDefault {
  constexpr ConfigDefault() = default;
  constexpr ConfigDefault(const char* value) : text(value) {}
  constexpr ConfigDefault(int value) : number(uint16_t(value)) {}
  const char* text = nullptr;
  uint16_t number = 0;
};

struct ConfigField {
  const char* name;  // the member of ConfigRecord ("videoModes[2].ax" for a part of an array)
  uint16_t offset;
  uint16_t width;
  ConfigFieldKind kind;
  ConfigDefault value{};
  bool refilled = false;  // an empty text gets its default back after loading
};

// Every field and reserved run of the record, in record order, without gaps.
std::span<const ConfigField> ConfigFields();
// The row of a field by its name; nullptr when there is none.
const ConfigField* FindConfigField(std::string_view name);

bool IsTextField(const ConfigField& field);
std::string ConfigFieldText(const ConfigRecord& record, const ConfigField& field);
void SetConfigFieldText(ConfigRecord& record, const ConfigField& field, std::string_view text);
uint16_t ConfigFieldNumber(const ConfigRecord& record, const ConfigField& field);
void SetConfigFieldNumber(ConfigRecord& record, const ConfigField& field, uint16_t value);
// Puts the row's default into the field; directories are startDir followed by their names.
void SetConfigFieldDefault(ConfigRecord& record, const ConfigField& field, const std::string& startDir);

}  // namespace config
