// The OMEN packet class. Open converts the board's newmsg file in one pass into a header file of
// MessageHeader records ("msgs.idx"), a text file ("msgs.dat") and an area index ("msgs.mix"); the system
// and bnames files give the area records, kept in the board's host information file in the data
// directory. Replies travel in the reply header file and one text file per reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

class OmenPacket : public model::MailPacket {
 public:
  OmenPacket() = default;
  ~OmenPacket() override;

  int Open(const std::string& pathPrefix) override;
  void Close() override;
  bool SelectMessage(uint32_t n) override;
  uint32_t GetMessageNumber(uint32_t n) override;
  const char* GetMessageFrom(uint32_t n) override;
  const char* GetMessageTo(uint32_t n) override;
  const char* GetMessageSubject(uint32_t n) override;
  std::optional<std::string> WriteAnsiFile() override;
  // A board takes at most 100 replies in one packet: a further one is refused with a notice.
  void AddReply() override;
  void LoadReplies() override;
  void SaveReplies() override;
  void LoadOfflineConfig() override;
  void SaveOfflineConfig() override;
  void FillHeaderTable(model::HeaderTableState& table) override;

 private:
  int OpenForReplies();
  // The system, info and bnames files into the facts and the area records.
  int ReadBoardFiles();
  // The newmsg file into msgs.idx, msgs.dat and msgs.mix, in one pass.
  int ConvertMessages();
  void CollectBulletins();
  // Header n of the current area into CurrentHeader(); false when it cannot be read.
  bool ReadHeader(uint32_t n);

  bool opened_ = false;
  bool replyBuilding_ = false;
  std::string dir_;
  platform::File headerFile_;  // msgs.idx
  uint32_t headerCount_ = 0;
  int64_t textSize_ = 0;
};

}  // namespace formats
