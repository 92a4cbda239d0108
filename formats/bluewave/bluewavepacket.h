// The Blue Wave packet class. The model has the Blue Wave shapes, so the packet is read in place: the .INF
// holds the area table, the .MIX is the area index, the .DAT holds the texts; only the message records
// of the .FTI need a window of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/bluewave/offlineconfig.h"
#include "formats/bluewave/records.h"
#include "model/mailpacket.h"
#include "platform/filewindow.h"
#include "model/offlinedoor.h"
#include "platform/files.h"

namespace formats {

class BlueWavePacket : public model::MailPacket, public model::OfflineDoor {
 public:
  static constexpr uint32_t kRecordWindowSize = 64;

  BlueWavePacket() = default;
  ~BlueWavePacket() override;

  int Open(const std::string& pathPrefix) override;
  void Close() override;
  bool SaveInfo(const std::string& path) override;
  bool SelectArea(const char* areaNumber) override;
  uint32_t GetMessageCount(const char* areaNumber) override;
  bool SelectMessage(uint32_t n) override;
  void StoreTextPointer(uint32_t n) override;
  void RemoveMessage(uint32_t n) override;
  uint32_t GetMessageNumber(uint32_t n) override;
  const char* GetMessageFrom(uint32_t n) override;
  const char* GetMessageTo(uint32_t n) override;
  const char* GetMessageSubject(uint32_t n) override;
  std::optional<std::string> WriteAnsiFile() override;
  void LoadReplies() override;
  void SaveReplies() override;
  void LoadOfflineConfig() override;
  void SaveOfflineConfig() override;
  bool AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) override;
  void FillHeaderTable(model::HeaderTableState& table) override;

  model::OfflineDoor* Door() override;

  // The door's offline configuration (door.cpp).
  bool HasKeptConfig() override;
  void DropConfig() override;
  void BeginEditing() override;
  bool Changed() override;
  void EndEditing() override;
  model::DoorSettings Settings() override;
  bool StoreSettings(const model::DoorSettings& settings) override;

  // SaveOfflineConfig that may keep the .PDQ of a host above version 2 as the working copy of the
  // settings while the offline configuration menu runs (the menu's screens read and write it); the
  // last save of the menu drops it.
  void WriteOfflineConfig(bool keepWorkingPdq);
  // The settings the offline configuration's screens start from: the .PDQ's header, else the packet
  // information block's.
  bluewave::PdqHeader CurrentPdqHeader();
  // Writes the header at the start of the .PDQ; a missing .PDQ is made first, with the .OLC extras
  // taken from the packet information block. False when it cannot be written.
  bool StorePdqHeader(const bluewave::PdqHeader& header);

  platform::File recordFile;                     // the .FTI
  std::vector<bluewave::FtiRecord> recordCache;  // messages recordCacheFirst..recordCacheLast of the area
  uint32_t recordCacheFirst = 65535, recordCacheLast = 0;  // empty: 65535, 0
  // What only the .OLC carries (new-files list type, largest packet, automatic macros), from
  // LoadOfflineConfig until SaveOfflineConfig.
  bluewave::OlcExtras offlineExtras;

 private:
  void ForgetRecordWindow() override;
  int OpenFiles(const std::string& pathPrefix);
  void TakeHeaderFields(const std::string& pathPrefix);
  void CollectBulletins();
  void AddBulletin(const std::string& dir, const std::string& name);
  void WriteUploadIndex();
  bluewave::InfHeader Info() const;
  // The tags of the areas the host is to scan: those to be added, and the active ones not to be dropped.
  std::vector<std::string> ScannedAreaTags();
  // Opens the .PDQ for update, or makes it from the packet information block; its header in header.
  bool OpenPdq(platform::File& file, bluewave::PdqHeader& header);

  // Byte offset of message n of the current area in the .FTI.
  int64_t RecordOffset(uint32_t n) const;
  // Reads up to count records from message start on into recordCache; how many were read.
  uint32_t ReadRecords(uint32_t start, uint32_t count);
  // Message n through the 64-record window; null when the .FTI does not hold it.
  const bluewave::FtiRecord* FetchRecord(uint32_t n);
  // Message n alone, as the window's only record; null when the .FTI does not hold it.
  bluewave::FtiRecord* ReadSingleRecord(uint32_t n);
  // The header SelectMessage fills in for a record (null: none), before the base part tidies the subject.
  void FillHeader(const bluewave::FtiRecord* record, uint16_t area, model::MessageHeader& header) const;
  // The text range clipped to the .DAT, so no text ever reaches past its end.
  void ClipText(uint32_t& offset, uint32_t& length) const;

  bool opened_ = false;
  bool replyBuilding_ = false;
  uint32_t messageRecordLength_ = bluewave::kFtiRecordSize;  // distance between .FTI records
  int64_t datSize_ = 0;
  int64_t ftiRecords_ = 0;  // records the .FTI held at opening
  std::string infPath_;
  std::vector<uint8_t> recordBytes_;  // raw window read, messageRecordLength_ per record
  // The .FTI as the flags file is made at opening.
  platform::FileWindow scanWindow_;
  int64_t scanStart_ = -1;
  const uint8_t* scanBytes_ = nullptr;
  size_t scanGot_ = 0;
};

}  // namespace formats
