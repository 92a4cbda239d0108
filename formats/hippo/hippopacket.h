// The Hippo packet class. Open reads the board's one text file (".hd") once, from start to end, and turns
// it into the shapes of the model: a header file of MessageHeader records ("idx"), a text file ("dat"),
// the area index ("mix") and an area table, which is the board's own area list (kept in the data
// directory from the packet that last carried one) or, without one, made up from the messages' area names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

namespace hippo {

// What the reading learnt of one area named by the messages, in the order the names first appear (the
// made-up area numbers 1, 2, ...).
struct NamedArea {
  std::string name;
  uint32_t messages = 0;
  uint32_t personal = 0;
  uint32_t first = 0;  // its first message in the header file, once the file is in area order
};

}  // namespace hippo

class HippoPacket : public model::MailPacket {
 public:
  static constexpr uint32_t kHeaderWindowSize = 64;
  // Headers written at once while opening: few large writes.
  static constexpr uint32_t kHeaderFlushCount = 256;

  HippoPacket() = default;
  ~HippoPacket() override;

  int Open(const std::string& pathPrefix) override;
  void Close() override;
  bool SelectMessage(uint32_t n) override;
  uint32_t GetMessageNumber(uint32_t n) override;
  const char* GetMessageFrom(uint32_t n) override;
  const char* GetMessageTo(uint32_t n) override;
  const char* GetMessageSubject(uint32_t n) override;
  std::optional<std::string> WriteAnsiFile() override;
  void LoadReplies() override;
  void SaveReplies() override;
  void LoadOfflineConfig() override;
  void SaveOfflineConfig() override;
  const char* CommonAreaKind() const override;
  bool AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) override;

  // 1 when the area table is the board's area list, 0 when it was made up from the messages.
  uint8_t hippoAreaTypes = 0;
  // The header file ("idx"): one MessageHeader per message, area by area.
  platform::File headerFile;

 private:
  struct Reading;
  int OpenForReplies(const std::string& pathPrefix);
  int ReadCommands(Reading& reading);
  // The lines of a command's header up to its "Lines:", each given to take as key and value; false when
  // the header ends without one (the file ends, or the next command starts).
  template <typename Take>
  bool ReadHeader(Reading& reading, Take take, uint32_t& count);
  // A command whose header and lines are passed over.
  void ReadLines(Reading& reading, platform::File* out, uint64_t* bytes);
  // count lines to out, each with lineEnd (out null: passed over); bytes grows by what was written.
  void CopyLines(Reading& reading, uint32_t count, platform::File* out, uint64_t* bytes, std::string_view lineEnd);
  bool FlushHeaders(Reading& reading);
  void ReadMessage(Reading& reading);
  void ReadInfo(Reading& reading);
  void ReadBulletin(Reading& reading);
  void ReadNewFiles(Reading& reading);
  // The header file in area order, the area index, and the area table; an Open result code.
  int SettleAreas(Reading& reading);
  void FillPacketInfo(const std::string& firstAddress);
  // Shows the window about an area the saved area list does not hold.
  void ShowAreaNotFound(const std::string& name);
  // The "Join" and "Resign" commands of AREAS.DAT; any: whether there is one.
  std::string AreaChangeCommands(bool& any);
  // Takes a reply file into the new reply store and its area changes into AREAS.DAT; false when
  // something of it could not be kept.
  bool ImportReplyFile(const std::string& path);
  int SortHeaders(Reading& reading);
  int WriteAreaIndex(Reading& reading, const std::vector<std::string>& numbers);

  // Message n of the current area through the window (kept by the messages' places in the header file);
  // null when the header file does not hold it.
  const model::MessageHeader* FetchHeader(uint32_t n);
  // The header of message n, or an empty one, into the current header; false when there is none.
  bool TakeHeader(uint32_t n);

  bool opened_ = false;
  bool replyBuilding_ = false;
  std::string dir_;
  std::string prefix_;
  int64_t datSize_ = 0;
  uint32_t headerCount_ = 0;
  std::vector<model::MessageHeader> window_;
  // By place in the header file: 1 for a message addressed to passUser_ or passAlias_, the names the
  // opening compared with; not known when the board's "UserName" changed the name after some messages.
  std::vector<uint8_t> personal_;
  std::string passUser_, passAlias_;
  bool personalKnown_ = false;
  uint32_t windowFirst_ = 1, windowLast_ = 0;  // global header numbers
};

}  // namespace formats
