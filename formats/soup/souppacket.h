// The SOUP packet class. Open reads AREAS into the area table (".inf") and the area index (".mix"), and
// builds an index file (".IDX") for every area that came without one, in one pass over its message file;
// a message is then reached through a table of the current area's index line offsets. Replies keep their
// Internet header lines in a ".fld" file beside their text until SaveReplies makes the SOUP reply set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

class SoupPacket : public model::MailPacket {
 public:
  SoupPacket() = default;
  ~SoupPacket() override;

  int Open(const std::string& pathPrefix) override;
  void Close() override;
  bool SaveInfo(const std::string& path) override;
  bool SelectArea(const char* areaNumber) override;
  bool SelectMessage(uint32_t n) override;
  uint32_t GetMessageNumber(uint32_t n) override;
  const char* GetMessageFrom(uint32_t n) override;
  const char* GetMessageTo(uint32_t n) override;
  const char* GetMessageSubject(uint32_t n) override;
  void LoadReplies() override;
  void SaveReplies() override;
  void AddReply() override;
  void UpdateReply(uint32_t r) override;
  void DeleteReply(uint32_t r) override;
  bool AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) override;
  void FillHeaderTable(model::HeaderTableState& table) override;

  // Whether the selected message starts with its area's separator line (see soup.h).
  bool SelectedMessageHasSeparator();

  // The current area's index file and where each of its lines starts.
  platform::File idxFile;
  std::vector<uint32_t> idxOffsets;
  uint32_t idxPosition = 0;  // the index position the table belongs to; 0 = none

 private:
  // AREAS into the area table and the area index, with an index file for every area.
  int ReadAreas(platform::File& areasFile);
  // The index file of an area: counted when the packet brings it, else built; the number of messages and
  // the index letter the area keeps. -1: the index could not be created.
  int64_t PrepareIndex(const std::string& prefix, char& indexLetter, char format);
  // The index line of message n of the current area into line_; false when it cannot be read.
  bool ReadIndexLine(uint32_t n);
  // The offset table of the current area's index file, made when the area's first message is reached.
  bool LoadOffsets();
  void ForgetOffsets();
  // A letter of the current area's tag (index or format letter, areas.h); 0 when there is no area.
  char CurrentLetter(size_t at);
  // The header of message n of the current area from its index line.
  void FillHeader(uint32_t n, model::MessageHeader& header);
  // A REPLIES set of an earlier opening into the new store; each of its messages (binary, or a news
  // batch) gives a record, its header lines back in a ".fld" and its body alone in the message file.
  bool ImportReplySet(const std::string& repliesPath);
  bool ImportReply(const std::string& prefix, bool mail, bool batch);
  // Reply building: the host information in the data directory instead of the packet.
  int OpenForReplies(const std::string& pathPrefix);

  bool opened_ = false;
  bool replyBuilding_ = false;
  std::string dir_;      // the work directory
  std::string infPath_;  // the area table
  std::string line_;     // the index line read last
  int64_t messageSize_ = 0;
  uint32_t idSerial_ = 0;  // Message-IDs written in this opening
};

}  // namespace formats
