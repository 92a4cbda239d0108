// The QWK packet class. Open turns CONTROL.DAT into the host information file (area table), makes sure
// every conference with messages has an .NDX index, and writes the area index; headers and texts are then
// read straight from MESSAGES.DAT through the index entry of each message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/qwk/addressedblocks.h"
#include "formats/qwk/conferenceset.h"
#include "formats/qwk/control.h"
#include "formats/qwk/headers.h"
#include "formats/qwk/records.h"
#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

class QwkPacket : public model::MailPacket {
 public:
  static constexpr uint32_t kEntryWindowSize = 256;

  QwkPacket() = default;
  ~QwkPacket() override;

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
  void SaveOfflineConfig() override;
  bool AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) override;
  void FillHeaderTable(model::HeaderTableState& table) override;

  // The name area-change messages go to (door.id's CONTROLNAME).
  char controlName[26] = {};

  // The index file of the area being read, and a window of its entries as block numbers.
  platform::File ndxFile;
  uint32_t ndxPosition = 0;  // the index position the file belongs to; 0 = none loaded
  uint32_t ndxCount = 0;     // entries that may be read
  std::vector<uint32_t> ndxBlocks;
  uint32_t ndxFirst = 1, ndxLast = 0;

 private:
  int OpenForReplies(const std::string& pathPrefix);
  void ReadDoorId();
  // CONTROL.DAT into the names, the packet information block and the host information file.
  int ReadControl(std::vector<std::string>& bulletinFiles);
  // Appends the conference's area record to the host information file.
  int AddConferenceArea(const qwk::Conference& conference);
  // Areas, named by their number, for the conferences that have messages but are not in CONTROL.DAT.
  int AddUnlistedConferences();
  void FillPacketInfo();
  void CollectBulletins(const std::vector<std::string>& controlFiles);
  void AddBulletin(const std::string& name);
  // Index files for the conferences that have messages but no index file (all of them when there are
  // none, or when the settings say to build them always). The headers are walked only when a conference
  // of CONTROL.DAT has no index file. The same pass marks the blocks addressed to the user or the alias.
  void PrepareIndexFiles(const std::string& user, const std::string& alias);
  // Marks the blocks the entries of a conference's index file point at, for the pass to look at.
  void WantIndexEntries(uint32_t conference);
  // The area index, with the personal counts, and each message's personal flag for the flags file.
  int WriteAreaIndex(const std::string& pathPrefix);

  // The header block at a 1-based block number; false when it does not lie wholly inside MESSAGES.DAT.
  bool ReadBlock(uint32_t block, qwk::MessageBlock& header);
  // The current area's index file; false when it cannot be read.
  bool LoadIndexFile();
  // The block number of message n of the current area, 0 when there is none.
  uint32_t EntryBlock(uint32_t n);
  // The header of message n of the current area and its block number; 0 when it cannot be read or the
  // block is no header.
  uint32_t ReadMessageBlock(uint32_t n, qwk::MessageBlock& header);
  void ForgetIndexFile();
  // HEADERS.DAT of a QWKE board, when the packet has one.
  void ReadLongHeaders();
  // The whole fields HEADERS.DAT gives for the message whose header is at block; null when none.
  const qwk::LongFields* LongFieldsAt(uint32_t block) const;
  // The header SelectMessage fills in for the header block at a block number, before the base part
  // tidies the subject; block null: a message whose header cannot be read.
  void FillHeader(const qwk::MessageBlock* block, uint32_t at, model::MessageHeader& header) const;
  // One of the name fields of message n into the current header: from the header table, else from its
  // block with HEADERS.DAT's whole field.
  enum class NameField { kFrom, kTo, kSubject };
  void LoadNameField(uint32_t n, NameField field);

  bool opened_ = false;
  bool replyBuilding_ = false;
  bool doorMixedCase_ = false;  // DOOR.ID says the door takes mixed case
  std::string dir_;  // the work directory the packet was unpacked in
  std::string infPath_;
  int64_t messagesSize_ = 0;
  qwk::ConferenceSet listed_;  // the conferences of CONTROL.DAT
  qwk::LongHeaders longHeaders_;
  qwk::AddressedBlocks addressed_;  // while opening
  std::string passUser_, passAlias_;  // the names the opening compared addressees with
  std::vector<uint8_t> personal_;  // by message across the area index: 1 a header addressed to the user
};

}  // namespace formats
