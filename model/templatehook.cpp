#include "model/templatehook.h"

#include "model/packetmodel.h"

namespace model {
namespace {
TemplateExpander& Installed() { return PacketModel().templateExpander; }
}  // namespace

void SetTemplateExpander(TemplateExpander expander) { Installed() = expander; }

std::string ExpandTemplateText(std::string_view templateText) {
  if (TemplateExpander expander = Installed()) return expander(templateText);
  return std::string(templateText);
}

}  // namespace model
