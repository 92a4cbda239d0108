// The packet class: every format is read and answered through these operations. A format's Open turns
// its own files into area records, an area index, a flags file and, per message, a header and a byte
// range of a text file; everything above the formats sees only this class.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textlines.h"
#include "platform/filewindow.h"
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

// What the board's files say of the board, of the user there and of the packet; the format's Open fills
// it (the base part of Open takes the preferences' alias and clears what only Blue Wave hosts offer).
struct PacketFacts {
  char userName[36] = {};    // the user's name on the host
  char aliasName[36] = {};   // the user's alias on the host
  char sysopName[36] = {};   // the host's system operator
  char systemName[41] = {};  // the host system (BBS)
  uint32_t maxFileRequests = 0;     // most files the host takes in one file request
  uint8_t fromToLength = 35;        // most characters the host takes in a sender or addressee name
  uint8_t subjectLength = 71;       // most characters the host takes in a subject
  uint8_t mixedCase = 1;            // 1: the host takes lower case letters in headers
  uint8_t canForward = 0;           // 1: forwarding messages is allowed
  uint8_t knowsActiveAreas = 0;     // 1: the areas' active bit is meaningful, so the area-change screen
                                    // offers adding only inactive and dropping only active areas
  uint8_t canRequestFiles = 0;      // 1: file requests are allowed
  uint8_t canConfigureOffline = 0;  // 1: the offline configuration is available
  uint8_t colourFileList = 0;       // 1: the host's new-files list uses colour codes
  uint8_t netmailAllowed[7] = {};   // the netmail choices the host takes: crash, direct, immediate, hold,
                                    // kill/sent, file attach, file request
  uint32_t packetSerial = 0;        // copied into the packet's packets.inf record
  uint32_t areaCount = 0;           // area records of the packet
  uint8_t packetInfo[kPacketInfoSize] = {};  // the packet information block (model/infoblock.h)
  uint8_t bulletinCount = 0;                 // bulletin files found, at most 255
  std::vector<std::string> bulletinNames;    // their names
  std::vector<std::string> bulletinDates;    // their file times, as FormatFileDate makes them
};

// The current area and the selected message.
struct Selection {
  uint32_t currentIndex = 0;  // index position of the current area, 0 = none
  uint32_t firstMessage = 0;  // global number of the current area's first message, minus 1
  uint32_t textOffset = 0;    // where the selected message's text starts in the message file
  uint32_t textLength = 0;    // its length in bytes (after LoadTextFile: the file's)
};

// The loaded text as lines, and what its control lines and header block said.
struct MessageText {
  uint32_t textWidth = 79;     // columns the text is wrapped to
  uint32_t lineCount = 0;      // lines of the loaded text
  char charsetName[21] = {};   // from a "CHRS:" or "CHARSET:" control line; "UTF-8" for a UTF-8 text
  bool utf8Text = false;       // the text is UTF-8: its lines are read into code page 437 cells
  char replyId[80] = {};       // from the "MSGID:" control line; emptied by SelectMessage
  uint32_t originPoint = 0;    // from the "FMPT" control line
  char intlLine[80] = {};      // the "INTL" control line
  char originLine[256] = {};   // the " * Origin:" line
  // From an article's header block (a text of the row's articleHeaders).
  std::string newsgroups, messageId, references;
};

// The reply work file while it is open, and whether the offline configuration changed.
struct ReplyState {
  uint32_t count = 0;                             // stored replies
  uint8_t fileOpen = 0;                           // 1 from LoadReplies to SaveReplies
  uint8_t fileHeader[kReplyFileHeaderSize] = {};  // the work file's header (model/replies.h)
  std::string filePath;                           // the work file
  std::string tailFile;  // where a damaged last record went; empty when there was none
  // 1: the offline configuration or area list was changed since the packet was opened, so there is a
  // reply packet to send even without replies.
  uint8_t configChanged = 0;
  // 1: SaveReplies could not write the board's reply file and kept the store; closing packs nothing and
  // leaves the work directories as they are.
  uint8_t writeFailed = 0;
};

// The windows through which the packet's files are read, so that memory stays small whatever the packet's
// size: 32 area records, 128 index records, 256 flag words (and 4096 bytes of text, model/textwindow.h).
struct AreaWindow {
  platform::File file;            // the file that holds the area records
  std::vector<AreaRecord> cache;  // areas first..last
  uint32_t headerLength = 0;      // offset of the first area record in the file
  uint32_t recordLength = 80;     // distance between area records (at least 80)
  uint32_t size = 0;              // records per window: the smaller of areaCount and 32
  uint32_t first = 1, last = 0;
};
struct IndexWindow {
  platform::File file;                 // the area index
  std::vector<AreaIndexRecord> cache;  // positions first..last; empty when first is greater than last
  uint32_t first = 1, last = 0;
  uint32_t count = 0;                                // records of the index
  uint32_t recordLength = sizeof(AreaIndexRecord);  // distance between records
  char lastKey[6] = {};                              // the area number FindAreaIndex looked up last
  uint32_t lastPosition = 0;                         // and what it found
};
struct FlagWindow {
  std::string path;             // the flags file: the path prefix and "xti"
  platform::File file;          // open for update
  std::vector<uint16_t> cache;  // flag words of global message numbers first..last; empty is 65535, 0
  uint32_t first = 65535, last = 0;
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

  // Every entry of the reader's header table (sized to the current area's messages) as SelectMessage
  // would give the message. The base selects one message after another; a format reads its records in
  // one sweep.
  virtual void FillHeaderTable(HeaderTableState& table);

  // --- Hooks of single formats, beside the 44 ---
  // The kind every area shows on the area-change screen and in the area picker when the format gives its
  // areas none of their own (QWK conferences, Hippo areas made up from the messages); null: each area's
  // kind follows its attributes. The format's row says it unless the class knows better.
  virtual const char* CommonAreaKind() const;
  // The door's offline configuration, for a format whose boards take one (the row's kDoorMenu); null
  // otherwise.
  virtual OfflineDoor* Door();

  // Used by the Blue Wave purge of deleted messages. DeleteIndexRecord leaves the index's count as it
  // was; IndexRecordsRemoved then says how many records went.
  void RewriteIndexRecord(uint32_t position, const AreaIndexRecord& record);
  void DeleteIndexRecord(uint32_t position);
  void IndexRecordsRemoved(uint32_t count);
  // The index record at a position (through the index window); null outside the index.
  const AreaIndexRecord* GetIndexRecord(uint32_t position);
  // The area (1-based) whose area number is areaNumber, 0 if none.
  uint32_t FindAreaByNumber(const char* areaNumber);
  // The area record of the current area (the one selection.currentIndex names), null when there is none.
  const AreaRecord* CurrentAreaRecord();
  // From the base part of Open until Close.
  bool PacketIsOpen() const { return packetOpen_; }

  // The reply work file, for the formats' LoadReplies and SaveReplies. OpenReplyStore opens the file at
  // path for update, or creates it with newHeader when it is missing or too short for a header; it sets
  // the reply state. A last record cut short is not counted: its bytes are appended to replies.tailFile
  // (data directory, the work file's base name + ".cut") and the work file is cut to whole records; when
  // they cannot be kept there they stay in place and nothing is appended.
  ReplyStoreOpen OpenReplyStore(const std::string& path, const ReplyFileHeader& newHeader);
  void CloseReplyStore();
  // Record r (1..replies.count) as stored; false when it cannot be read.
  bool ReadStoredReply(uint32_t r, StoredReply& record);
  // Appends a record as it stands (importing an old reply packet); replies.count grows once it is on disk.
  bool AppendStoredReply(const StoredReply& record);

  // --- The packet's records ---
  PacketFacts facts;
  Selection selection;
  MessageText message;
  ReplyState replies;

  // The selected message's text bytes as the message file holds them (without the Blue Wave leading
  // blank), no display lines built: for reading every text once, as the search does. False when the text
  // is not read that way (a text loaded from a file, articles with header blocks) or cannot be read.
  bool ReadStoredText(std::string& text);
  // The same through a window over the message file, kept by the caller for a walk over many texts: texts
  // met in file order cost one mapping of the file per window instead of a read each. The window must not
  // outlive the walk (the message file may change afterwards).
  struct StoredTextWindow {
    platform::FileWindow window;
    const uint8_t* bytes = nullptr;
    int64_t start = 0;
    size_t length = 0;
    bool toEnd = false;  // the window reaches the end of the file
  };
  bool ReadStoredText(std::string& text, StoredTextWindow& window);

  // The kind of line n of the loaded text (kLineText past its end).
  uint8_t GetLineKind(uint32_t n) const;
  // What the windows hold, for tests; the program reaches them only through the operations.
  const AreaWindow& AreaWindowState() const { return areas_; }
  const IndexWindow& IndexWindowState() const { return index_; }
  const FlagWindow& FlagWindowState() const { return flags_; }
  const TextState& TextWindowState() const { return text_; }
  const platform::File& MessageFileState() const { return messageFile_; }

 protected:
  // --- For the formats' Open and Close ---
  // The file that holds the area records: a header of headerLength bytes, then records recordLength
  // bytes apart (the first 80 of each are read). The window is empty after SetAreaLayout.
  platform::File& AreaFile() { return areas_.file; }
  void SetAreaLayout(uint32_t headerLength, uint32_t recordLength);
  uint32_t AreaHeaderLength() const { return areas_.headerLength; }
  // An empty area window of the smaller of areaCount and 32 records (std::bad_alloc when it cannot be had).
  void StartAreaWindow();
  // The area index; its records lie recordLength bytes apart (14, or more in a Blue Wave .MIX whose header
  // says so: each record's first 14 bytes are read, the rest is kept as it is).
  platform::File& IndexFile() { return index_.file; }
  void SetIndexRecordLength(uint32_t recordLength) { index_.recordLength = recordLength; }
  // The index's record count from its file's size (the base part of Open does it).
  void CountIndexRecords();
  // The file that holds the message texts.
  platform::File& MessageFile() { return messageFile_; }
  // Writes bytes offset..end of the message file to "TMP_ANSI." in the work directory (nothing of a range
  // that is empty or cannot be read); its path, or nothing when the file cannot be made.
  std::optional<std::string> WriteAnsiRange(int64_t offset, int64_t end);
  TextState& TextWindow() { return text_; }
  // Reply-building mode: the base part of Open does not run, so the format gets the text window, an
  // empty area key and an empty reply state here (std::bad_alloc when the window cannot be had).
  void StartReplyBuilding();
  // Reply-building mode for a format whose host information is the 1230-byte information block and its
  // 80-byte area records: the file at infPath opened for update as the area table, the block into
  // packetInfo, the four names and the area count from it, then StartReplyBuilding. An Open result code;
  // missing is the one for a file that is missing or shorter than the block.
  int OpenHostInformation(const std::string& infPath, int missing);
  // The format's own window of message records goes whenever the current area changes.
  virtual void ForgetRecordWindow() {}

  // The flag word of global message number g through the flag window; false when it cannot be read.
  bool ReadFlagWord(uint32_t g, uint16_t& word);
  // Writes a new flags file with the personal flags of every message; an Open result code.
  int CreateFlagsFile();
  // Whether message n of the current area is addressed to the user or the alias (ASCII letter case
  // ignored; an empty name is nobody), for the flags file. The base selects the message; a format reads
  // only the addressee, or answers from what its opening learnt.
  virtual bool AddressedToUser(uint32_t n, std::string_view user, std::string_view alias);
  // The first steps of every format's Close: the area file and its window go. In reply-building mode the
  // format opened only those, the text buffer and the reply store (the base part of Open never ran), so
  // they are all that is released; true then, and the format's Close is done.
  bool ReleaseAreasOrReplyBuilding(bool replyBuilding);

  // What the base SelectMessage does to the header a format filled: the subject is cut to its field and
  // loses a leading "RE:" when the preferences say so.
  static void TidySubject(MessageHeader& header);

 private:
  AreaWindow areas_;
  IndexWindow index_;
  FlagWindow flags_;
  TextState text_;  // line list and text window of the loaded message or file
  platform::File messageFile_;
  platform::File replyFile_;
  bool packetOpen_ = false;
};

// Whether an addressee is the user or the alias, ASCII letter case ignored; an empty name on either side
// is nobody, not everybody.
bool IsUserOrAlias(std::string_view to, std::string_view user, std::string_view alias);

// Takes a leading "RE:" (any letter case, and one blank after it) off a subject, when the preference
// "Strip RE: from subjects" asks for it.
void StripReplyPrefix(char* subject);

// The one current packet, from the factory (packets/) to closing.
std::unique_ptr<MailPacket>& CurrentPacket();

}  // namespace model
