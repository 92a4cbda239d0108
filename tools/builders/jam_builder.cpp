#include "tools/builders/jam_builder.h"

#include <cstdio>

#include "formats/jam/jam.h"

namespace builders {
namespace {

void U16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void U32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

void Subfield(std::string& out, uint16_t id, const std::string& data) {
  if (data.empty()) return;
  U16(out, id);
  U16(out, 0);
  U32(out, uint32_t(data.size()));
  out += data;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

uint32_t JamNameCrc(const std::string& name) { return formats::jam::JamCrc(name); }

bool WriteJamBase(const JamBaseFiles& base, const std::string& path) {
  std::string jhr, jdx, jlr, jdt;
  uint32_t active = 0;
  for (const JamMessage& m : base.messages)
    if (!m.removed) ++active;
  jhr = std::string("JAM\0", 4);
  U32(jhr, base.dateCreated);
  U32(jhr, base.modCounter);
  U32(jhr, active);
  U32(jhr, 0xFFFFFFFF);
  U32(jhr, base.baseMsgNum);
  jhr.append(1000, '\0');

  for (size_t i = 0; i < base.messages.size(); ++i) {
    const JamMessage& m = base.messages[i];
    std::string fields;
    Subfield(fields, 2, m.from);
    Subfield(fields, 3, m.to);
    Subfield(fields, 6, m.subject);
    Subfield(fields, 4, m.msgId);
    Subfield(fields, 5, m.reply);
    Subfield(fields, 0, m.originAddress);
    Subfield(fields, 1, m.destAddress);
    for (const JamSubfield& extra : m.extra) Subfield(fields, extra.id, extra.data);

    const uint32_t headerOffset = uint32_t(jhr.size());
    jhr += std::string("JAM\0", 4);
    U16(jhr, 1);
    U16(jhr, 0);
    U32(jhr, uint32_t(fields.size()));
    U32(jhr, 0);  // times read
    U32(jhr, m.msgId.empty() ? 0xFFFFFFFF : JamNameCrc(m.msgId));
    U32(jhr, m.reply.empty() ? 0xFFFFFFFF : JamNameCrc(m.reply));
    U32(jhr, m.replyTo);
    U32(jhr, 0);
    U32(jhr, 0);
    U32(jhr, m.dateWritten);
    U32(jhr, m.dateWritten);  // received
    U32(jhr, m.dateWritten);  // processed
    U32(jhr, base.baseMsgNum + uint32_t(i));
    U32(jhr, m.attribute | (m.removed ? 0x80000000u : 0));
    U32(jhr, 0);
    U32(jhr, m.textOffset.value_or(uint32_t(jdt.size())));
    U32(jhr, uint32_t(m.text.size()));
    U32(jhr, 0xFFFFFFFF);
    U32(jhr, 0);
    jhr += fields;
    jdt += m.text;

    U32(jdx, m.indexCrc.value_or(JamNameCrc(m.to)));
    U32(jdx, m.removed ? 0xFFFFFFFF : headerOffset);
  }
  for (const JamLastReadRecord& r : base.lastRead) {
    U32(jlr, r.userCrc);
    U32(jlr, r.userId);
    U32(jlr, r.lastRead);
    U32(jlr, r.highRead);
  }
  bool ok = WriteFile(path + ".jhr", jhr) && WriteFile(path + ".jdx", jdx);
  if (base.withLastRead) ok = WriteFile(path + ".jlr", jlr) && ok;
  if (base.withTexts) ok = WriteFile(path + ".jdt", jdt) && ok;
  return ok;
}

std::string JamConfigText(const JamConfigFile& config) {
  std::string out = "**COR** message bases\r\n";
  out += "BBS " + config.bbs + "\r\n";
  out += "SYSOP " + config.sysop + "\r\n";
  if (!config.tag.empty()) out += "TAG " + config.tag + "\r\n";
  out += "ORIGIN " + config.origin + "\r\n";
  for (const std::string& a : config.addresses) out += "ADDRESS " + a + "\r\n";
  out += "AREAS.BBS\r\n";
  for (const std::string& line : config.extraLines) out += line + "\r\n";
  for (const JamConfigArea& area : config.areas) {
    out += area.name + " " + area.path + " " + area.type;
    if (area.addressNumber) out += " " + std::to_string(area.addressNumber);
    out += "\r\n";
  }
  return out;
}

bool WriteJamConfig(const JamConfigFile& config, const std::string& path) {
  return WriteFile(path, JamConfigText(config));
}

}  // namespace builders
