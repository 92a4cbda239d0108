// EnterMessage: the header screen, the text and the editor, the after-edit menu, and the completing and
// storing of the message, with the copies after it.
#include "entry/messageentry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/cleaning.h"
#include "entry/editor.h"
#include "entry/entrysession.h"
#include "entry/splitting.h"
#include "entry/taglines.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "platform/console.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/process.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace entry {

namespace {

using platform::FieldText;

constexpr const char* kAbandonedNothingSaved = "Changes thrown away, nothing saved";
constexpr const char* kAbandonedTextAsBefore = "Changes thrown away, the text is as before";

std::string DataDirectory() { return FieldText(config::Cfg().dataDir); }

// Renames, or across file systems copies and deletes; the source stays until the copy is whole.
bool MoveFile(const std::string& from, const std::string& to) {
  if (platform::RenameFile(from, to)) return true;
  if (!platform::CopyFile(from, to) || !platform::FilesIdentical(from, to)) {
    platform::RemoveFile(to);
    return false;
  }
  platform::RemoveFile(from);
  return true;
}

// How the editor was left; an external editor always counts as saved.
EditorExit RunEditor(EntrySession& s) {
  EditorExit exit = EditorExit::Saved;
  std::string command = FieldText(config::Preferences().editorCommand);
  if (command.empty()) command = FieldText(config::Cfg().messageEditor);
  const std::string directory = platform::CurrentDirectory();
  if (command == "!") {
    exit = RunInternalEditor(s.tempFile);
  } else {
    ui::ScreenGuard screen;
    ui::ClearScreen();
    const size_t blank = command.find(' ');
    const std::string program = command.substr(0, blank);
    std::string arguments = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    // The name is one word for the editor, blanks or not.
    const std::string name = s.tempFile.find(' ') == std::string::npos ? s.tempFile : "\"" + s.tempFile + "\"";
    arguments += arguments.empty() ? name : " " + name;
    platform::RunProgram(program, arguments, false);
  }
  platform::ChangeDirectory(directory);
  return exit;
}

// Nothing was written: the file is gone, or a text that started from something is exactly as it started.
bool TextUnchanged(const EntrySession& s) {
  const int64_t size = platform::FileSize(s.tempFile);
  if (size < 0) return true;
  const bool checked = s.FirstReplyEdit() || (s.mode == kEntryNewMessage && !s.addressBookFirstLine.empty());
  return checked && s.remembered && size == s.rememberedSize && FileStamp(s.tempFile) == s.rememberedTime;
}

bool TaglineWanted(const EntrySession& s) {
  return s.mode != kEntryEditStored && !FieldText(config::Preferences().taglineFile).empty() && s.options.tagline;
}

bool CopiesWanted(const EntrySession& s) {
  return s.options.crosspost || s.options.carbonCopy || s.options.blindCarbonCopy;
}

// Tagline, PGP, signature, translation, line ends and ROT13 on the message temp file.
void CompleteText(EntrySession& s) {
  const bool taglineLast = config::Cfg().miscFlags & config::kTaglineAfterSignature;
  if (TaglineWanted(s) && !taglineLast) ChooseTagline(true);
  if (s.options.pgp & (kPgpSign | kPgpSignEncrypt)) SignOrEncrypt(s.tempFile, s.options.pgp, s.addressee);
  if (s.mode != kEntryEditStored && s.options.signature) AppendSignature(s.tempFile);
  if (TaglineWanted(s) && taglineLast) ChooseTagline(true);
  MakeStoredForm(s.tempFile, model::CurrentFormat().text, s.options.rot13);
}

// The end of a call: the screen comes back with the guard, the message temp file goes.
bool Finish(EntrySession& s, bool written, bool addressBook) {
  if (!s.keepTempFile) platform::RemoveFile(s.tempFile);
  if (addressBook && s.options.addToAddressBook) AddAddresseeToAddressBook(s.addressee, s.EmailArea());
  return written;
}

bool RunEntry(EntrySession& s) {
  StartResult start = StartResult::RunEditor;
  for (;;) {
    if (!CheckArea(s)) {
      // Only a text edited once already (then moved to such an area with Alt-A) has anything to keep.
      if (s.editingAgain && platform::FileSize(s.tempFile) >= 0) KeepUnstoredText(s, s.tempFile);
      return false;
    }
    SetDefaultDestination(s);
    const HeaderExit exit = RunHeaderScreen(s);
    if (exit == HeaderExit::AreaChanged) continue;
    if (exit != HeaderExit::Done) return false;  // nothing was touched

    start = PrepareStartingText(s);
    if (start == StartResult::HeaderOnly) break;
    const EditorExit edited = start == StartResult::RunEditor ? RunEditor(s) : EditorExit::Saved;
    const bool abandoned = edited == EditorExit::Abandoned;
    if (TextUnchanged(s)) {
      Finish(s, false, true);
      ShowBriefly(abandoned ? kAbandonedNothingSaved : config::GetLanguageText(156));
      return false;
    }
    // The text goes on as it was before this edit: the user should know the changes are gone.
    if (abandoned) ShowBriefly(kAbandonedTextAsBefore);
    CleanTextFile(s.tempFile);
    if (config::EntryPreference(config::kPrefAutoSaveNew) || s.mode == kEntryEditStored) break;
    const AfterEdit choice = RunAfterEditMenu(s);
    if (choice == AfterEdit::Save) break;
    if (choice == AfterEdit::Discard) return Finish(s, false, true);
    s.editingAgain = true;
  }
  s.editingAgain = false;

  model::ReplyHeader& h = model::CurrentReplyHeader();
  std::string textName;
  if (start == StartResult::HeaderOnly) {
    textName = h.fileName;
  } else {
    CompleteText(s);
    textName =
        s.mode == kEntryEditStored && model::IsPlainReplyFileName(h.fileName) ? h.fileName : ChooseReplyTextName();
    if (textName.empty() || !MoveFile(s.tempFile, model::ReplyTextPath(textName))) {
      KeepUnstoredText(s, s.tempFile);
      return Finish(s, false, false);
    }
  }
  // A stored reply's own name comes from the reply work file: copies are made only of a file in the reply
  // work directory.
  if (!model::IsPlainReplyFileName(textName))
    s.options.crosspost = s.options.carbonCopy = s.options.blindCarbonCopy = false;
  if (CopiesWanted(s) && !platform::CopyFile(model::ReplyTextPath(textName), CarbonCopyPath()))
    StopProgram("Error creating file '" + CarbonCopyPath() + "'\n");
  if (!StoreMessage(s, textName, s.mode == kEntryEditStored)) {
    platform::RemoveFile(CarbonCopyPath());
    return Finish(s, false, false);
  }
  ReplyInAnotherArea() = false;

  if (s.options.carbonCopy || s.options.blindCarbonCopy) {
    MakeCarbonCopies(s);
    Finish(s, true, false);
    return true;
  }
  if (s.options.crosspost) MakeCrossposts(s);
  return Finish(s, true, true);
}

}  // namespace

std::string CarbonCopyPath() { return FieldText(config::Cfg().workDir) + "CARBON.MSG"; }

std::string ChooseReplyTextName() {
  const uint32_t n = model::FirstFreeReplyNumber(1);
  if (n == 0) {
    ui::ErrorBox("Too many replies! Max. 65535");
    return "";
  }
  return model::ReplyTextFileName(n);
}

void KeepUnstoredText(EntrySession& s, const std::string& path) {
  // The data directory outlives the packet: the work directories are cleared when it is closed.
  std::string keep = DataDirectory().empty() ? platform::CurrentDirectory() : DataDirectory();
  keep += "unsent.";
  platform::UniqueFileName(keep);
  std::string where = path;
  if (MoveFile(path, keep))
    where = keep;
  else if (path == s.tempFile)
    s.keepTempFile = true;
  ui::ErrorBox("The message could not be stored. Its text is kept in " + where);
}

void KeepTextOfAStoppedRun() {
  const std::string path = FieldText(config::Cfg().tempMessageFile);
  if (path.empty() || platform::FileSize(path) <= 0) return;
  std::string keep = (DataDirectory().empty() ? platform::CurrentDirectory() : DataDirectory()) + "unsent.";
  platform::UniqueFileName(keep);
  if (!MoveFile(path, keep)) return;
  ui::InfoNotice("A message text left when the program stopped is kept in " + keep, 10);
}

[[noreturn]] void StopProgram(const std::string& message) {
  ui::ClearScreen();
  platform::ActiveConsole().Shutdown();
  std::fputs(message.c_str(), stdout);
  std::fflush(stdout);
  std::exit(1);
}

bool StoreMessage(EntrySession& s, const std::string& textName, bool updateStored) {
  model::MailPacket& packet = s.packet;
  model::ReplyHeader& h = model::CurrentReplyHeader();
  const std::string from = h.from, subject = h.subject;
  h.to = s.addressee;
  config::TranslateString(h.from, config::OutboundTable());
  config::TranslateString(h.to, config::OutboundTable());
  config::TranslateString(h.subject, config::OutboundTable());
  h.areaTag = s.areaTag;
  h.replyStatus = 0;
  if (s.EmailArea())
    h.replyStatus |= model::kReplyInternet;
  else if (s.Netmail())
    h.replyStatus |= model::kReplyNetmail;
  if (s.isPrivate) h.replyStatus |= model::kReplyPrivate;
  h.netmailAttributes = s.options.netmail;
  h.fileName = textName;
  if (s.mode != kEntryEditStored) h.replyTo = s.replyTo;

  bool stored = false;
  if (updateStored) {
    // The edited reply keeps its place in the store, and its text file is already the new text.
    stored = packet.replies.fileOpen && s.replyTo >= 1 && s.replyTo <= packet.replies.count;
    if (stored) packet.UpdateReply(s.replyTo);
    stored = stored && packet.replies.fileOpen;
    if (!stored)
      ui::ErrorBox("The changed header could not be stored. The text is in " + model::ReplyTextPath(textName));
  } else {
    const bool lfOnly = model::CurrentFormat().text.lfLineEnds;
    stored = AddReplyWithSplitting(packet, config::Preferences().autoSplitLines, lfOnly).stored;
    if (!stored) KeepUnstoredText(s, model::ReplyTextPath(textName));
  }
  h.from = from;
  h.to = s.addressee;
  h.subject = subject;
  return stored;
}

bool EnterMessage(const EntryRequest& request) {
  auto& current = model::CurrentPacket();
  if (!current) return false;
  model::MailPacket& packet = *current;
  ui::ScreenGuard screen;

  EntrySession s(packet);
  s.mode = request.mode <= kEntryForward ? request.mode : uint8_t(kEntryNewMessage);
  s.replyTo = request.replyTo;
  s.callAreaTag = s.areaTag = request.areaTag;
  s.addressee = request.to.substr(0, model::kReplyToLength);
  s.isPrivate = request.isPrivate;
  s.toUser = request.toUser;
  s.tempFile = FieldText(config::Cfg().tempMessageFile);

  model::ReplyHeader& h = model::CurrentReplyHeader();
  if (s.mode == kEntryEditStored) {
    s.storedDestination = Address{h.destZone, h.destNet, h.destNode, h.destPoint};
    s.options.netmail = h.netmailAttributes;
  } else {
    h = model::ReplyHeader{};
  }
  std::string subject = request.subject.substr(0, packet.facts.subjectLength);
  config::TranslateString(subject, config::InboundTable());
  h.subject = subject;
  h.to = s.addressee;
  s.subjectGiven = !request.subject.empty();
  if (s.mode == kEntryReply || s.mode == kEntryForward) platform::SetFieldText(model::CurrentHeader().subject, subject);
  s.answeredSubject = subject;

  s.firstNewReply = packet.replies.count + 1;
  s.options.rot13 = model::TextOptions().rot13Display;
  s.options.removeQuoteSpaces = config::EntryPreference(config::kPrefQuoteRemoveSpaces);
  s.answeredSender = FieldText(model::CurrentHeader().from);
  TakeSubjectAddress(s);
  return RunEntry(s);
}

}  // namespace entry
