// The flags file: one 2-byte flag word per message of the packet, numbered across the whole packet, read
// through a window of 256 words and written through at once.
#include <algorithm>
#include <string_view>

#include "model/mailpacket.h"
#include "model/removebytes.h"

namespace model {

using platform::FieldText;

namespace {

constexpr uint32_t kFlagWindow = 256;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

int MailPacket::CreateFlagsFile() {
  platform::File out;
  if (!out.Open(flags_.path, "wb")) return kOpenCannotCreate;
  const std::string user = FieldText(facts.userName);
  const std::string alias = FieldText(facts.aliasName);

  uint8_t block[kFlagWindow * 2];
  for (uint32_t area = 1; area <= facts.areaCount; ++area) {
    char number[sizeof AreaRecord::areaNumber];
    std::copy_n(GetArea(area)->areaNumber, sizeof number, number);
    number[sizeof number - 1] = 0;
    if (!SelectArea(number)) continue;
    const uint32_t count = GetMessageCount(number);
    if (count == 0) continue;
    // Areas are walked in area order, but flag words go by index order: each area writes at its place.
    if (!out.Seek(int64_t(selection.firstMessage) * 2)) return kOpenWriteFailed;
    size_t filled = 0;
    for (uint32_t n = 1; n <= count; ++n) {
      platform::PutU16(block + filled, AddressedToUser(n, user, alias) ? kMsgPersonal : 0);
      filled += 2;
      if (filled == sizeof block) {
        if (!out.Write(block, filled)) return kOpenWriteFailed;
        filled = 0;
      }
    }
    if (filled && !out.Write(block, filled)) return kOpenWriteFailed;
  }
  if (!out.Flush()) return kOpenWriteFailed;
  return kOpenOk;
}

bool IsUserOrAlias(std::string_view to, std::string_view user, std::string_view alias) {
  return !to.empty() && ((!user.empty() && SameNameIgnoringCase(to, user)) ||
                         (!alias.empty() && SameNameIgnoringCase(to, alias)));
}

bool MailPacket::AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) {
  SelectMessage(n);
  return IsUserOrAlias(FieldText(CurrentHeader().to), user, alias);
}

bool MailPacket::ReadFlagWord(uint32_t g, uint16_t& word) {
  word = 0;
  if (g == 0) return false;
  if (g < flags_.first || g > flags_.last) {
    if (!flags_.file || !flags_.file.Seek(int64_t(g - 1) * 2)) return false;
    uint8_t bytes[kFlagWindow * 2];
    const uint32_t read = uint32_t(flags_.file.Read(bytes, sizeof bytes) / 2);
    if (read == 0) return false;
    if (flags_.cache.size() < kFlagWindow) flags_.cache.resize(kFlagWindow);
    for (uint32_t i = 0; i < read; ++i) flags_.cache[i] = platform::GetU16(bytes + 2 * i);
    flags_.first = g;
    flags_.last = g + read - 1;
  }
  word = flags_.cache[g - flags_.first];
  return true;
}

uint16_t MailPacket::GetMessageFlags(uint32_t n) {
  uint16_t word = 0;
  ReadFlagWord(selection.firstMessage + n, word);
  return word;
}

void MailPacket::SetMessageFlags(uint32_t n, uint16_t flags) {
  const uint32_t g = selection.firstMessage + n;
  if (g == 0) return;
  if (g >= flags_.first && g <= flags_.last) flags_.cache[g - flags_.first] = flags;
  uint8_t bytes[2];
  platform::PutU16(bytes, flags);
  // A failed write is not reported: the word simply keeps its old value in the file.
  if (flags_.file.Seek(int64_t(g - 1) * 2) && flags_.file.Write(bytes, sizeof bytes)) flags_.file.Flush();
}

void MailPacket::FlushMessageFlags() {
  flags_.file.Close();
  flags_.file.Open(flags_.path, "r+b");
}

void MailPacket::RemoveMessageFlags(uint32_t n) {
  const uint32_t g = selection.firstMessage + n;
  if (g > 0) RemoveFileRange(flags_.file, int64_t(g - 1) * 2, 2);
  flags_.first = 65535;
  flags_.last = 0;
}

uint32_t MailPacket::GetUnreadCount(const char* areaNumber) {
  if (!SelectArea(areaNumber)) return 0;
  const AreaIndexRecord* record = GetIndexRecord(selection.currentIndex);
  const uint32_t count = record ? uint32_t(record->messageCount) : 0;
  uint32_t unread = 0;
  for (uint32_t g = selection.firstMessage + 1; g <= selection.firstMessage + count; ++g) {
    uint16_t word;
    if (!ReadFlagWord(g, word)) break;  // the file ends here
    if (!(word & kMsgRead)) ++unread;
  }
  return unread;
}

}  // namespace model
