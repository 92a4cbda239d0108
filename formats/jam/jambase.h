// The JAM packet class. Every base of the configuration file is one area; headers and texts are read
// straight from the base's files, the user's read position lives in its .jlr, the Saved flag in a file
// of our own beside the configuration, and new messages are written into the bases under their lock.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/jam/jam.h"
#include "formats/jam/records.h"
#include "model/mailpacket.h"
#include "platform/files.h"

namespace formats {

class JamBase : public model::MailPacket {
 public:
  // One base of the configuration.
  struct Area {
    std::string path;  // without extension
    char type = 'L';
    jam::FidoAddress address;
    uint32_t count = 0;   // live messages (the .jdx records that are not removed)
    uint32_t unread = 0;  // live messages after the user's last-read position
  };

  JamBase() = default;
  ~JamBase() override;

  int Open(const std::string& configPath) override;
  void Close() override;
  uint32_t FindAreaIndex(const char* areaNumber) override;
  uint32_t GetMessageCount(const char* areaNumber) override;
  uint32_t GetPersonalCount(const char* areaNumber) override;
  uint32_t GetUnreadCount(const char* areaNumber) override;
  bool SelectArea(const char* areaNumber) override;
  bool SelectMessage(uint32_t n) override;
  uint32_t GetMessageNumber(uint32_t n) override;
  const char* GetMessageFrom(uint32_t n) override;
  const char* GetMessageTo(uint32_t n) override;
  const char* GetMessageSubject(uint32_t n) override;
  uint16_t GetMessageFlags(uint32_t n) override;
  void SetMessageFlags(uint32_t n, uint16_t flags) override;
  void FlushMessageFlags() override;
  void AddReply() override;

  const std::vector<Area>& Areas() const { return areas_; }
  const jam::Config& Configuration() const { return config_; }

 private:
  // What a walk of a base's .jdx found.
  struct IndexScan {
    uint32_t records = 0;
    std::vector<uint32_t> skipped;  // 1-based .jdx positions of removed or unreadable messages, ascending
  };
  // The user's .jlr record of a base.
  struct LastReadState {
    int64_t record = -1;  // its place in the .jlr; -1 none
    jam::LastRead value{};
  };

  int ReadConfiguration(const std::string& configPath);
  int WriteAreaFiles();
  void FillPacketInfo();
  // Count, unread and skipped positions of a base from its files.
  static IndexScan ScanIndex(platform::File& jdx, int64_t jhrSize);
  static LastReadState ReadLastRead(platform::File& jlr, uint32_t userCrc);
  static jam::BaseHeader ReadBaseHeader(platform::File& jhr);
  void CountArea(Area& area, const IndexScan& scan, const jam::BaseHeader& header, const jam::LastRead& lastRead);

  // The current area's four files (the .jdt is the message file); false when they cannot be had.
  bool EnsureAreaFiles();
  void CloseAreaFiles();
  // The .jdx position of live message n of the current area; 0 when there is none.
  uint32_t IndexPosition(uint32_t n) const;
  // The .jdx position of the user's last-read message in the current area.
  uint32_t LastReadPosition() const;
  // Reads the .jdx record and header of message n (unless held); false when they cannot be read or the
  // header is not a JAM header of revision 1.
  bool ReadHeader(uint32_t n);
  // Walks the held header's subfields; each wanted id's text (at most limit characters) goes to its
  // place. The walk stays inside the subfield length and the .jhr.
  struct Wanted {
    uint16_t id;
    char* text;
    size_t limit;
  };
  void ReadSubfields(std::initializer_list<Wanted> wanted);
  // length bytes of the .jhr at an offset, through the header window; false when they are not all there.
  bool ReadHeaderBytes(int64_t at, void* out, size_t length);
  // The .jdx record at a 1-based position, through the index window; false when the file does not hold it.
  bool ReadIndexRecord(uint32_t position, uint8_t (&record)[sizeof(jam::IndexRecord)]);
  bool AddressedToMe();

  // The Saved flags of our own file.
  void LoadSavedFlags();
  bool WriteSavedFlags() const;
  bool IsSaved(uint32_t n) const;
  uint32_t MessageNumberAt(uint32_t position) const { return baseHeader_.baseMsgNum + position - 1; }

  // AddReply's steps.
  std::string MessageText(const std::string& textPath, const Area& area, bool echo) const;
  bool WriteMessage(const Area& area, const std::string& text);
  uint32_t NextSerial(uint32_t lastInBase);

  bool opened_ = false;
  std::string configPath_;
  std::string infPath_;
  jam::Config config_;
  std::vector<Area> areas_;
  uint32_t userCrc_ = 0;
  std::string user_, alias_;

  uint32_t current_ = 0;  // 1-based area, 0 none
  bool filesTried_ = false, filesOpen_ = false;
  platform::File jhr_, jdx_, jlr_;
  int64_t jhrSize_ = 0, jdtSize_ = 0;
  jam::BaseHeader baseHeader_{};
  IndexScan scan_;
  LastReadState lastRead_;
  int64_t flagged_ = -1;  // the highest message shown as read since the area was selected

  // Windows over the .jhr and the .jdx: a walk over the messages reads each file in large pieces.
  static constexpr size_t kHeaderWindow = 1 << 16;
  static constexpr uint32_t kIndexWindowRecords = 8192;
  std::vector<uint8_t> window_;
  int64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  std::vector<uint8_t> indexWindow_;
  uint32_t indexFirst_ = 0, indexCount_ = 0;  // 1-based .jdx position of its first record, records held
  uint32_t held_ = 0;  // the message whose .jdx record and header are held; 0 none
  uint32_t heldOffset_ = 0;
  jam::IndexRecord heldIndex_{};
  jam::MessageHeader heldHeader_{};
  uint32_t selected_ = 0;  // the message whose whole header is in MessageHeader
  char field_[100] = {};   // what GetMessageFrom, GetMessageTo and GetMessageSubject return

  std::set<std::pair<std::string, uint32_t>> saved_;  // base path and message number
  uint32_t lastSerial_ = 0;
};

}  // namespace formats
