// Inside message entry: the state of one EnterMessage call, shared by the files that carry out its steps
// (area checks, header screen, starting text, after-edit menu, storing, copies). Nothing outside entry/
// includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/messageentry.h"
#include "model/mailpacket.h"

namespace entry {

// The per-message options of the header screen and the after-edit menu.
struct EntryOptions {
  bool signature = true;
  bool tagline = false;
  bool taglineSwitchedOff = false;  // by the user: stays off when the header screen comes back
  bool rot13 = false;
  bool removeQuoteSpaces = false;
  bool addToAddressBook = false;
  bool crosspost = false;
  bool carbonCopy = false;
  bool blindCarbonCopy = false;
  std::string includeFile;
  uint8_t pgp = 0;      // kPgp* below
  uint8_t netmail = 0;  // model::kChoice* bits
};

inline constexpr uint8_t kPgpAddKey = 0x01, kPgpSign = 0x02, kPgpSignEncrypt = 0x04, kPgpDecrypt = 0x08;

// Which copies of the first message are being made.
enum class CopyMode : uint8_t { None, CarbonCopies, Crossposts };

// How the header screen was left.
enum class HeaderExit : uint8_t {
  Done,         // the header is complete
  Cancelled,    // Esc on a first edit: nothing is written
  SkipArea,     // Esc while crossposting: this area gets no copy
  EndCopies,    // Esc while making carbon copies: no more addressees
  AreaChanged,  // Alt-A chose another area: the checks and the screen start again for it
};

// The option letters the header screen and the after-edit menu share.
enum class EntryOption : uint8_t {
  IncludeFile,
  Signature,
  Tagline,
  Rot13,
  AddToAddressBook,
  RemoveQuoteSpaces,
  Crosspost,
  CarbonCopy,
  BlindCarbonCopy,
  Pgp,
  AddressBookLookup,
};

struct Address {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

struct EntrySession {
  explicit EntrySession(model::MailPacket& p) : packet(p) {}

  model::MailPacket& packet;
  uint8_t mode = kEntryNewMessage;
  uint32_t replyTo = 0;     // the answered message, or in kEntryEditStored the stored reply
  std::string callAreaTag;  // the area the call was made for
  std::string areaTag;      // the area written in now (changed by Alt-A and while crossposting)
  std::string addressee;    // the addressee field; copied into the reply header when it is left
  bool isPrivate = false;
  bool toUser = false;
  uint32_t firstNewReply = 0;  // the first stored reply this call adds
  std::string answeredSender;
  std::string answeredSubject;  // as the header screen got it (cut and translated)
  bool subjectGiven = false;
  EntryOptions options;

  // The area written in, as the per-area checks found it.
  uint32_t area = 0;  // 0: not in the packet
  uint16_t attributes = 0;
  bool privateFixed = false;
  bool senderEditable = false;

  // A destination taken from a Hippo subject ("2:201/7 subject"), and the one an edited stored reply had.
  bool subjectAddress = false;
  Address subjectDestination;
  Address storedDestination;

  bool editingAgain = false;
  CopyMode copies = CopyMode::None;
  // The address book entry chosen for this message: its first line starts a new message.
  std::string addressBookFirstLine;
  // Quick keys of the members of a mailing list still waiting for their carbon copies.
  std::vector<std::string> mailingListKeys;

  // The message temp file's size and time before the editor ran, to tell an unchanged text.
  bool remembered = false;
  int64_t rememberedSize = -1;
  int64_t rememberedTime = 0;

  std::string tempFile;       // the message temp file
  bool keepTempFile = false;  // it holds a text that could not be stored

  // Area kinds of the area written in.
  bool Internet() const { return attributes & model::kAttrInternet; }
  bool Netmail() const { return attributes & model::kAttrNetmail; }
  bool Echo() const { return attributes & model::kAttrNetworked; }
  // An area with a FidoNet destination address: netmail, not Internet.
  bool AddressArea() const { return Netmail() && !Internet(); }
  bool EmailArea() const { return Netmail() && Internet(); }
  bool Newsgroup() const { return Internet() && !Netmail(); }
  bool EchoArea() const { return Echo() && !Netmail(); }
  bool FirstReplyEdit() const { return mode == kEntryReply && !editingAgain; }
};

// --- The steps, by file ---

// areachecks.cpp: looks the area up and sets what it allows. False when it is read-only (the user was
// told); while crossposting the message then names the area.
bool CheckArea(EntrySession& s);
// The destination address the header screen starts with.
void SetDefaultDestination(EntrySession& s);
// Takes a leading FidoNet address off a Hippo netmail subject (kept for the default destination).
void TakeSubjectAddress(EntrySession& s);
// Shows a message for two seconds or until a key.
void ShowBriefly(const std::string& text);

// headerscreen.cpp
HeaderExit RunHeaderScreen(EntrySession& s);
// Carries out an option letter, with the refusals; true when the option may have changed.
bool ApplyOption(EntrySession& s, EntryOption option);
// A check mark or a blank for a set or clear option.
uint8_t CheckMark(bool on);
// The hot letter (upper case) of a language text, the letter after its "~"; 0 when it has none.
char HotLetterOf(int text);
// A text centred on a frame row between columns x1 and x2 (a bottom title, a box title).
void PutFrameText(int x1, int x2, int y, const std::string& text, uint8_t attr);

// starttext.cpp
enum class StartResult : uint8_t {
  RunEditor,   // the text is ready in the message temp file (or there is none yet)
  SkipEditor,  // go straight to the cleaning
  HeaderOnly,  // an edited stored reply keeps its text: only the header is stored
};
StartResult PrepareStartingText(EntrySession& s);
// A yes/no question with language text 173; Enter says yes, Esc no.
bool AskEditText();
// The file's modification time, finer than seconds; -1 when it does not exist.
int64_t FileStamp(const std::string& path);

// aftereditmenu.cpp
enum class AfterEdit : uint8_t { Save, EditAgain, Discard };
AfterEdit RunAfterEditMenu(EntrySession& s);

// messageentry.cpp: fills the reply header and stores the text file textName (already in the reply work
// directory) with splitting; in kEntryEditStored the first message replaces its stored reply. False when
// nothing could be stored (the user was told, the text kept).
bool StoreMessage(EntrySession& s, const std::string& textName, bool updateStored);
// The reply text file name for the next message, or empty (with the message) when all are taken.
std::string ChooseReplyTextName();
// Keeps the text of a file that could not be stored where the end of the call leaves it alone, and says
// where it is.
void KeepUnstoredText(EntrySession& s, const std::string& path);
// Ends the program with a message on the terminal (a work file that must exist cannot be made).
[[noreturn]] void StopProgram(const std::string& message);
// The work directory's copy of the stored text for carbon copies and crossposts.
std::string CarbonCopyPath();

// carboncopy.cpp: the copies after the first message was stored.
void MakeCarbonCopies(EntrySession& s);
void MakeCrossposts(EntrySession& s);

// addressbookentry.cpp and pgpentry.cpp: the address book and PGP, which message entry reaches through these.
// A "!" or "%" quick key in the addressee field: true when an entry was found and filled in.
bool LookUpAddressQuickKey(EntrySession& s, const std::string& key, bool internet);
// The address book list of the header screen; true when an entry was chosen and filled in.
bool ChooseFromAddressBook(EntrySession& s);
// A new address book entry for the addressee after the message was stored.
void AddAddresseeToAddressBook(const std::string& name, bool internet);
// The next member of a mailing list becomes the addressee of the next carbon copy; false when none waits.
bool TakeNextListMember(EntrySession& s);
// Decrypts the answered message into a file; false when there is nothing to quote from it.
bool DecryptAnsweredMessage(const std::string& path);
void AppendPublicKey(const std::string& messageFile);
void SignOrEncrypt(const std::string& messageFile, uint8_t choices, const std::string& addressee);

}  // namespace entry
