// The packet class: every format is read and answered through these operations. A format's Open turns
// its own files into area records, an area index, a flags file and, per message, a header and a byte
// range of a text file; everything above the formats sees only this class.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textlines.h"
#include "platform/files.h"

namespace model {

class OfflineDoor;

// Open result codes.
enum OpenResult : int {
  kOpenOk = 0,
  kOpenMissingFiles = 1,
  kOpenNoMemory = 2,
  kOpenNoAreaList = 3,
  kOpenCannotCreate = 4,
  kOpenWriteFailed = 5,
};

class MailPacket {
 public:
  MailPacket() = default;
  virtual ~MailPacket();
  MailPacket(const MailPacket&) = delete;
  MailPacket& operator=(const MailPacket&) = delete;

  // The 44 operations, in slot order.
  virtual int Open(const std::string& pathPrefix);
  virtual void Close();
  virtual bool SaveInfo(const std::string& path);
  virtual void FetchArea(uint32_t area);
  virtual bool IsAreaActive(uint32_t area);
  virtual const AreaRecord* GetArea(uint32_t area);
  virtual std::string GetAreaTitle(uint32_t area);
  virtual std::string GetAreaTag(uint32_t area);
  virtual uint32_t FindAreaIndex(const char* areaNumber);
  virtual uint32_t FindAreaByTitle(const char* title);
  virtual uint32_t FindAreaByTag(const char* tag);
  virtual uint32_t GetMessageCount(const char* areaNumber);
  virtual uint32_t GetPersonalCount(const char* areaNumber);
  virtual uint32_t GetUnreadCount(const char* areaNumber);
  virtual bool SelectArea(const char* areaNumber);
  virtual bool SelectMessage(uint32_t n);
  virtual void StoreTextPointer(uint32_t n);
  virtual void RemoveMessage(uint32_t n);
  virtual uint32_t GetMessageNumber(uint32_t n);
  virtual const char* GetMessageFrom(uint32_t n);
  virtual const char* GetMessageTo(uint32_t n);
  virtual const char* GetMessageSubject(uint32_t n);
  virtual bool LoadText();
  virtual void FreeText();
  // Fills buffer (256 bytes) with line n of the loaded text and returns it; a null buffer only moves the
  // line cursor.
  virtual const char* GetTextLine(char* buffer, uint32_t n);
  virtual uint16_t GetMessageFlags(uint32_t n);
  virtual void SetMessageFlags(uint32_t n, uint16_t flags);
  virtual void FlushMessageFlags();
  virtual void RemoveMessageFlags(uint32_t n);
  virtual void LoadReplies();
  virtual void SaveReplies();
  virtual bool ReadReply(uint32_t r);
  // Writes the raw text of the selected message to "TMP_ANSI." in the work directory; its path, or nothing.
  virtual std::optional<std::string> WriteAnsiFile();
  virtual bool LoadTextFile(const std::string& path);
  virtual const char* GetFileLine(char* buffer, uint32_t n);
  virtual void WriteCarbonCopy(uint32_t r, const std::string& path);
  virtual void FreeTextFile();
  virtual uint16_t GetAreaAttributes(uint32_t area);
  virtual void AddReply();
  virtual void UpdateReply(uint32_t r);
  virtual void SetReplyInactive(uint32_t r, bool on);
  virtual void DeleteReply(uint32_t r);
  virtual void LoadOfflineConfig();
  virtual void SaveOfflineConfig();

  // --- Hooks of single formats, beside the 44 ---
  // The kind every area shows on the area-change screen and in the area picker when the format gives its
  // areas none of their own (QWK conferences, Hippo areas made up from the messages); null: each area's
  // kind follows its attributes. The format's row says it unless the class knows better.
  virtual const char* CommonAreaKind() const;
  // The door's offline configuration, for a format whose boards take one (the row's kDoorMenu); null
  // otherwise.
  virtual OfflineDoor* Door();

  // Used by the Blue Wave purge of deleted messages.
  void RewriteIndexRecord(uint32_t position, const AreaIndexRecord& record);
  void DeleteIndexRecord(uint32_t position);
  // The index record at a position (through the index window); null outside 1..indexCount.
  const AreaIndexRecord* GetIndexRecord(uint32_t position);
  // The area (1-based) whose area number is areaNumber, 0 if none.
  uint32_t FindAreaByNumber(const char* areaNumber);
  // The area record of the current area (the one currentIndex names), null when there is none.
  const AreaRecord* CurrentAreaRecord();
  // From the base part of Open until Close.
  bool PacketIsOpen() const { return packetOpen_; }

  // The reply work file, for the formats' LoadReplies and SaveReplies. OpenReplyStore opens the file at
  // path for update, or creates it with newHeader when it is missing or too short for a header; it sets
  // replyFileOpen, replyFileHeader and replyCount. A last record cut short is not counted: its bytes are
  // appended to replyTailFile (data directory, the work file's base name + ".cut") and the work file is
  // cut to whole records; when they cannot be kept there they stay in place and nothing is appended.
  ReplyStoreOpen OpenReplyStore(const std::string& path, const ReplyFileHeader& newHeader);
  void CloseReplyStore();
  // Record r (1..replyCount) as stored; false when it cannot be read.
  bool ReadStoredReply(uint32_t r, StoredReply& record);
  // Appends a record as it stands (importing an old reply packet); replyCount grows once it is on disk.
  bool AppendStoredReply(const StoredReply& record);

  // --- Members (the formats fill them in Open) ---
  TextState text;  // line list and text window of the loaded message or file
  uint32_t textLength = 0;
  uint32_t textOffset = 0;
  char userName[36] = {};
  char aliasName[36] = {};
  char sysopName[36] = {};
  char systemName[41] = {};
  char lastAreaKey[6] = {};
  uint32_t lastAreaIndex = 0;
  uint32_t textWidth = 79;
  uint32_t maxFileRequests = 0;
  uint8_t fromToLength = 35;
  uint8_t subjectLength = 71;
  uint8_t mixedCase = 1;
  uint8_t canForward = 0;
  uint8_t knowsActiveAreas = 0;
  uint8_t canRequestFiles = 0;
  uint8_t canConfigureOffline = 0;
  uint8_t colourFileList = 0;
  uint8_t netmailAllowed[7] = {};
  uint32_t packetSerial = 0;
  uint32_t areaCount = 0;
  uint32_t replyCount = 0;
  uint32_t currentIndex = 0;
  uint32_t firstMessage = 0;
  uint32_t lineCount = 0;
  char charsetName[21] = {};
  char replyId[80] = {};
  uint32_t originPoint = 0;
  char intlLine[80] = {};
  char originLine[256] = {};
  std::string flagsFilePath;
  platform::File flagsFile;
  std::vector<uint16_t> flagCache;
  uint32_t flagCacheFirst = 65535, flagCacheLast = 0;
  uint8_t configChanged = 0;
  platform::File indexFile;
  std::vector<AreaIndexRecord> indexCache;
  uint32_t indexCacheFirst = 1, indexCacheLast = 0;
  uint32_t indexCount = 0;
  // Distance between the area index's records: 14, or more in a Blue Wave .MIX whose header says so
  // (each record's first 14 bytes are read, the rest is kept as it is).
  uint32_t indexRecordLength = sizeof(AreaIndexRecord);
  uint8_t bulletinCount = 0;
  std::vector<std::string> bulletinNames;
  std::vector<std::string> bulletinDates;
  uint32_t recordCacheFirst = 65535, recordCacheLast = 0;
  platform::File areaFile;
  uint8_t packetInfo[kPacketInfoSize] = {};
  std::vector<AreaRecord> areaCache;
  uint32_t areaHeaderLength = 0;
  uint32_t areaRecordLength = 80;
  uint32_t areaCacheSize = 0;
  uint32_t areaCacheFirst = 1, areaCacheLast = 0;
  uint8_t replyFileOpen = 0;
  uint8_t replyFileHeader[256] = {};
  platform::File replyFile;
  std::string replyFilePath;
  std::string replyTailFile;  // where a damaged last record went; empty when there was none
  platform::File messageFile;
  // SOUP header values of the loaded message.
  std::string references, messageIdHeader, newsgroups;

 protected:
  // The flag word of global message number g through the flag window; false when it cannot be read.
  bool ReadFlagWord(uint32_t g, uint16_t& word);
  // Writes a new flags file with the personal flags of every message; an Open result code.
  int CreateFlagsFile();
  // The first steps of every format's Close: the area file and its window go. In reply-building mode the
  // format opened only those, the text buffer and the reply store (the base part of Open never ran), so
  // they are all that is released; true then, and the format's Close is done.
  bool ReleaseAreasOrReplyBuilding(bool replyBuilding);

  bool packetOpen_ = false;
};

// Takes a leading "RE:" (any letter case, and one blank after it) off a subject, when the preference
// "Strip RE: from subjects" asks for it.
void StripReplyPrefix(char* subject);

// The one current packet, from the factory (packets/) to closing.
std::unique_ptr<MailPacket>& CurrentPacket();

}  // namespace model
