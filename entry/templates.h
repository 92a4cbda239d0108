// Text templates: macros, each a name between two "@" ("@TO@", "@FROM.10C'*@", "@CR@"), replaced by
// values of the answered message, the reply, the packet, the area and the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace entry {

// What the templates take from the reader and the tagline chooser.
struct TemplateContext {
  std::string areaTag;    // the current area
  std::string areaTitle;  // as the reader shows it
  uint16_t flagWord = 0;  // the current message's flag word
  std::string lastTagline;
  // Chooses a tagline without adding it to a message (GETTAG); fileName is empty for the configured
  // tagline file. Nothing is chosen while it is empty.
  std::function<void(const std::string& fileName)> chooseTagline;
};
TemplateContext& Templates();

// The template with every macro replaced by its value. An unknown name stays with its "@"s, and so does
// an "@" whose name runs into a blank, a line end or the end of the template.
std::string ExpandTemplate(std::string_view templateText);

}  // namespace entry
