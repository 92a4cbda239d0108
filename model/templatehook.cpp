#include "model/templatehook.h"

namespace model {
namespace {

TemplateExpander& Installed() {
  static TemplateExpander expander = nullptr;
  return expander;
}

}  // namespace

void SetTemplateExpander(TemplateExpander expander) { Installed() = expander; }

std::string ExpandTemplateText(std::string_view templateText) {
  if (TemplateExpander expander = Installed()) return expander(templateText);
  return std::string(templateText);
}

}  // namespace model
