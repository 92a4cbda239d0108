#include "tests/fuzz/startrun.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "config/configfields.h"
#include "config/configrecord.h"
#include "config/startup.h"

namespace fuzz {
namespace {

constexpr const char* kShipped[][2] = {{"language.eng", "language.dat"}, {"colors.cfg", "colors.cfg"},
                                       {"readmsg.kbd", "readmsg.kbd"},   {"default.tag", "default.tag"},
                                       {"savemsg.tpl", "savemsg.tpl"},   {"saverep.tpl", "saverep.tpl"}};

// The configuration's long text fields (programs, directories, the PGP variable) as the installation's
// defaults have them.
void KeepInstallationPaths(std::string& bytes, const std::string& home) {
  config::ConfigRecord defaults{};
  config::SetConfigDefaults(defaults, home);
  const auto* raw = reinterpret_cast<const char*>(&defaults);
  for (const config::ConfigField& field : config::ConfigFields()) {
    if (field.width != 256 || !config::IsTextField(field) || field.offset >= bytes.size()) continue;
    const size_t n = std::min<size_t>(field.width, bytes.size() - field.offset);
    bytes.replace(field.offset, n, raw + field.offset, n);
  }
}

}  // namespace

void StartProgram(const Place& place, const std::vector<FuzzFile>& files) {
  std::vector<FuzzFile> laid = files;
  for (const auto& names : kShipped) {
    const std::string installed = names[1];
    if (std::none_of(laid.begin(), laid.end(), [&](const FuzzFile& f) { return f.name == installed; }))
      laid.push_back({installed, ReadFileBytes(SourcePath(std::string("data/") + names[0]))});
  }
  for (FuzzFile& f : laid)
    if (f.name == "CorDOS.CFG") KeepInstallationPaths(f.bytes, place.home);
  LayOut(laid, place.home);
  Press("\x1b\r\x1b\r");
  config::RunCorvalind({});
}

std::string ShippedSeed(const std::string& shippedName, const std::string& installedName) {
  return EncodeContainer({{installedName, ReadFileBytes(SourcePath("data/" + shippedName))}});
}

}  // namespace fuzz
