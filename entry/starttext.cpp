// The text the editor starts with: the quote of a reply, the copy of a forwarded message, the first line
// of an address book entry, a stored reply edited again, and an included file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/cleaning.h"
#include "entry/entrysession.h"
#include "entry/pgp.h"
#include "entry/quoting.h"
#include "entry/templates.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetLanguageText;

namespace {

constexpr const char* kLineEnd = "\r\n";

// The lines before the quote: the address book entry's first line, the note on a reply in another area,
// the quote header, and the note on a changed subject; an empty line after the last three.
std::string QuoteHead(const EntrySession& s) {
  std::string head;
  if (!s.addressBookFirstLine.empty()) head += ExpandTemplate(s.addressBookFirstLine) + kLineEnd;
  bool noted = false;
  if (ReplyInAnotherArea()) {
    head += ExpandTemplate(GetLanguageText(297));
    noted = true;
  }
  const config::PreferenceRecord& prefs = config::Preferences();
  if (config::EntryPreference(config::kPrefQuoteHeader) &&
      !(config::EntryPreference(config::kPrefQuoteHeaderOnlyNotToYou) && s.toUser)) {
    head += ExpandTemplate(platform::FieldText(prefs.quoteHeader));
    noted = true;
  }
  const model::ReplyHeader& h = model::CurrentReplyHeader();
  if ((prefs.entryFlags2 & config::kPrefSubjectChangedHeader) && s.subjectGiven &&
      !platform::SameIgnoringAsciiCase(h.subject, s.answeredSubject)) {
    head += ExpandTemplate(GetLanguageText(301));
    noted = true;
  }
  if (noted) head += kLineEnd;
  return head;
}

void WriteQuoteFile(EntrySession& s) {
  model::MailPacket& packet = s.packet;
  bool fromFile = false;
  if (s.options.pgp & kPgpDecrypt) {
    const std::string decrypted = PgpDecryptedPath();
    if (DecryptAnsweredMessage(decrypted)) {
      packet.FreeText();
      fromFile = packet.LoadTextFile(decrypted);
      if (!fromFile) {
        packet.FreeTextFile();
        packet.LoadText();
        s.options.pgp &= uint8_t(~kPgpDecrypt);
      }
    }
  }

  {
    platform::File out(s.tempFile, "wb");
    if (!out) StopProgram("Error creating file '" + s.tempFile + "'\n");
    out.Write(QuoteHead(s));
    MakeQuotePrefix(s.answeredSender, QuoteStyleSetting());
    WriteQuote(out, s.options.removeQuoteSpaces, fromFile);
    out.Flush();
  }

  if (fromFile) {
    packet.FreeTextFile();
    platform::RemoveFile(PgpDecryptedPath());
    packet.LoadText();
  }
}

// The forward header, the answered message's lines and the closing line, each line as a copied line.
void WriteForwardFile(EntrySession& s) {
  platform::File out(s.tempFile, "wb");
  if (!out) StopProgram("Could not create file '" + s.tempFile + "'\n");
  std::string text;
  for (int t = 302; t <= 308; ++t) text += TreatCopiedLine(ExpandTemplate(GetLanguageText(t))) + kLineEnd;
  char buffer[256];
  for (uint32_t n = 1; n <= s.packet.message.lineCount; ++n) {
    const char* line = s.packet.GetTextLine(buffer, n);
    text += TreatCopiedLine(line ? line : "") + kLineEnd;
  }
  text += TreatCopiedLine(ExpandTemplate(GetLanguageText(309))) + kLineEnd;
  out.Write(text);
  out.Flush();
}

void WriteFirstLineFile(EntrySession& s) {
  platform::File out(s.tempFile, "wb");
  if (!out) StopProgram("Error creating file '" + s.tempFile + "'\n");
  out.Write(ExpandTemplate(s.addressBookFirstLine) + kLineEnd);
  out.Flush();
}

}  // namespace

int64_t FileStamp(const std::string& path) {
  // Finer than the seconds of the file times: an editor may save within the second it started.
  std::error_code error;
  const auto time = std::filesystem::last_write_time(platform::ResolvePath(path), error);
  return error ? -1 : int64_t(time.time_since_epoch().count());
}

bool AskEditText() {
  ui::ScreenGuard screen;
  const std::string question = GetLanguageText(173);
  const int c = ui::Screen().columns / 2;
  const int half = int(question.size()) / 2 + 3;
  ui::OpenWindow(c - half, 11, c + half, 13, config::GetColour(ColourEntry::DialogFrame),
                 config::GetColour(ColourEntry::DialogTitle), nullptr);
  ui::PutCentred(12, question, config::GetColour(ColourEntry::DialogText));
  const std::string answers = GetLanguageText(174);
  auto upper = [](int ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; };
  const int yes = answers.size() > 0 ? upper(uint8_t(answers[0])) : 'Y';
  const int no = answers.size() > 1 ? upper(uint8_t(answers[1])) : 'N';
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended()) continue;
    if (key.ch == ui::kEnter || upper(key.ch) == yes) return true;
    if (key.ch == ui::kEsc || upper(key.ch) == no) return false;
  }
}

StartResult PrepareStartingText(EntrySession& s) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  bool prepared = true;  // no question was answered with no
  bool runEditor = true;
  if (s.mode == kEntryEditStored && !s.editingAgain) {
    if (!AskEditText()) return StartResult::HeaderOnly;
    char name[32];
    std::snprintf(name, sizeof name, "%05lu.MSG", static_cast<unsigned long>(s.replyTo));
    s.packet.WriteCarbonCopy(s.replyTo, platform::FieldText(config::Cfg().replyWorkDir) + name);
    // A stored text that is gone leaves an empty text to write anew.
    platform::RemoveFile(s.tempFile);
    if (model::IsPlainReplyFileName(h.fileName)) platform::CopyFile(model::ReplyTextPath(h.fileName), s.tempFile);
  } else if (s.editingAgain) {
    if (!AskEditText()) return StartResult::SkipEditor;
    s.packet.WriteCarbonCopy(s.replyTo, s.tempFile);
  } else if (s.mode == kEntryNewMessage) {
    if (!s.addressBookFirstLine.empty()) WriteFirstLineFile(s);
  } else if (s.mode == kEntryForward) {
    WriteForwardFile(s);
    prepared = runEditor = AskEditText();
  } else {
    WriteQuoteFile(s);
  }

  const bool newMessage = s.mode == kEntryNewMessage;
  if (prepared) {
    if (!newMessage || s.editingAgain) {
      config::TranslateFile(s.tempFile, config::InboundTable());
      if (model::CurrentFormat().text.lfLineEnds) NormaliseLineEndsInFile(s.tempFile, false);
    }
    if (newMessage && !s.editingAgain && s.addressBookFirstLine.empty()) platform::RemoveFile(s.tempFile);
  }

  s.remembered = false;
  if (s.FirstReplyEdit() || (newMessage && !s.addressBookFirstLine.empty())) {
    s.remembered = true;
    s.rememberedSize = platform::FileSize(s.tempFile);
    s.rememberedTime = FileStamp(s.tempFile);
  }

  if (!s.options.includeFile.empty()) {
    std::string included;
    if (ReadWholeFile(s.options.includeFile, included)) AppendToFile(s.tempFile, included);
    if (!AskEditText()) return StartResult::SkipEditor;
    runEditor = true;
  }
  if (s.options.pgp & kPgpAddKey) AppendPublicKey(s.tempFile);
  return runEditor ? StartResult::RunEditor : StartResult::SkipEditor;
}

}  // namespace entry
