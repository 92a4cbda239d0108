// Message entry expands the text templates (the "@NAME@" macros). The few templates written below it,
// such as the Blue Wave upload header's version and tear texts, reach that expansion through this hook,
// which start-up installs; without it a template is taken as it is written.
#pragma once

#include <string>
#include <string_view>

namespace model {

using TemplateExpander = std::string (*)(std::string_view templateText);

void SetTemplateExpander(TemplateExpander expander);
// The template expanded by the installed expander, or as written when none is installed.
std::string ExpandTemplateText(std::string_view templateText);

}  // namespace model
