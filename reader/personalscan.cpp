// The personal-mail scan and the reply-marked list: every area's messages with the personal bit (or the
// Reply mark) gathered into cor_pers.idx, which the reader then reads as view -1 (or -2).
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "platform/endian.h"
#include "reader/messagereader.h"
#include "reader/readerstate.h"
#include "reader/search.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

struct ScanTexts {
  int title, progress, count;
};

struct ScanResult {
  uint32_t found = 0, unread = 0;
  bool failed = false;
};

// Steps 1 to 3 of both lists: the window with the progress, and the records of the messages whose flag
// word passes.
ScanResult GatherMessages(model::MailPacket& packet, const ScanTexts& texts, uint16_t flagBit, bool noteUnread) {
  ScanResult result;
  const int c = ui::Screen().columns / 2;
  const int w = config::LongestText(85, 87) / 2;
  ui::OpenWindow(c - w - 4, 6, c + w + 4, 11, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 GetLanguageText(texts.title));
  int shownPercent = -1;
  const uint32_t areas = packet.facts.areaCount;
  for (uint32_t k = 1; k <= areas; ++k) {
    const int percent = int(uint64_t(k) * 100 / areas);
    if (percent != shownPercent) {
      shownPercent = percent;
      ui::ClearBox(c - w - 3, 8, c + w + 3, 8, GetColour(ColourEntry::DialogText));
      ui::PutCentred(8, config::FormatLanguageText(texts.progress, percent), GetColour(ColourEntry::DialogHotText));
    }
    const std::string number = AreaNumberOf(k);
    if (number.empty() || !packet.SelectArea(number.c_str())) continue;
    const uint32_t count = packet.GetMessageCount(number.c_str());
    for (uint32_t l = 1; l <= count; ++l) {
      const uint16_t flags = packet.GetMessageFlags(l);
      if ((flags & flagBit) == 0) continue;
      ++result.found;
      const bool unread = noteUnread && (flags & model::kMsgRead) == 0;
      if (unread) ++result.unread;
      packet.SelectMessage(l);
      ui::ClearBox(c - w - 3, 9, c + w + 3, 9, GetColour(ColourEntry::DialogText));
      ui::PutCentred(9, config::FormatLanguageText(texts.count, unsigned(result.found)),
                     GetColour(ColourEntry::DialogText));
      IndexRecord record{};
      record.area = k;
      record.message = l;
      record.unread = unread ? 1 : 0;
      record.header = model::CurrentHeader();
      if (!AppendIndexRecord(record)) {
        result.failed = true;
        return result;
      }
    }
  }
  return result;
}

void WriteFailed() {
  ui::ErrorBox("Error writing to file, out of disk space?");
  DropIndexFile();
}

// The three choices after a scan; 0 all, 1 only the unread ones, 2 nothing.
int ChooseWhatToRead(const ScanResult& scan) {
  ui::ScreenGuard guard;
  const int c = ui::Screen().columns / 2;
  const int w = config::LongestText(89, 94) / 2 + 3;
  const uint8_t text = GetColour(ColourEntry::DialogText), hot = GetColour(ColourEntry::DialogHotText);
  int chosen = 0;
  auto draw = [&] {
    ui::OpenWindow(c - w, 6, c + w, 15, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                   GetLanguageText(89));
    ui::PutCentred(8, config::FormatLanguageText(90, unsigned(scan.found)), text);
    ui::PutCentred(9, config::FormatLanguageText(91, unsigned(scan.unread)), text);
    for (int i = 0; i < 3; ++i) {
      const uint8_t attr = i == chosen ? GetColour(ColourEntry::DialogBar) : hot;
      ui::ClearBox(c - w + 1, 11 + i, c + w - 1, 11 + i, attr);
      ui::PutCentred(11 + i, GetLanguageText(92 + i), attr);
    }
  };
  guard.Draw(draw);
  auto step = [&](int by) {
    do chosen = (chosen + 3 + by) % 3;
    while (chosen == 1 && scan.unread == 0);
  };
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Extended() && key.scan == ui::scan::Up)
      step(-1);
    else if (key.Extended() && key.scan == ui::scan::Down)
      step(1);
    else if (!key.Extended() && key.ch == ui::kEnter)
      return chosen;
    else if (!key.Extended() && key.ch == ui::kEsc)
      return 2;
    draw();
  }
}

// Keeps only the records of messages that were unread, in their order.
void KeepUnread(uint32_t unread) {
  IndexFileState& index = IndexFile();
  const uint32_t count = IndexRecordCount();
  uint32_t kept = 0;
  for (uint32_t n = 1; n <= count; ++n) {
    std::optional<IndexRecord> record = ReadIndexRecord(n);
    if (!record || record->unread != 1) continue;
    ++kept;
    uint8_t bytes[sizeof(IndexRecord)];
    platform::RecordToBytes(*record, bytes);
    if (!index.file.Seek(int64_t(kept - 1) * int64_t(sizeof bytes)) || !index.file.Write(bytes, sizeof bytes)) break;
  }
  index.file.Truncate(int64_t(std::min(kept, unread)) * int64_t(sizeof(IndexRecord)));
}

}  // namespace

void PersonalMailScan() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !CreateIndexFile(kPersonalIndexName)) return;
  model::PacketState().personalScanDone = true;
  ScanResult scan;
  {
    ui::ScreenGuard guard;
    scan = GatherMessages(*packet, {85, 86, 87}, model::kMsgPersonal, true);
  }
  if (scan.failed) return WriteFailed();
  if (scan.found == 0) {
    ui::NoticeBox(GetLanguageText(88), 2, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                  GetColour(ColourEntry::ErrorHotText));
  } else {
    const int choice = ChooseWhatToRead(scan);
    if (choice == 1) KeepUnread(scan.unread);
    if (choice != 2) ReadMessages(kPersonalView);
  }
  DropIndexFile();
}

void ReplyMarkedList() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !CreateIndexFile(kPersonalIndexName)) return;
  ScanResult scan;
  {
    ui::ScreenGuard guard;
    scan = GatherMessages(*packet, {95, 96, 97}, model::kMarkReply, false);
  }
  if (scan.failed) return WriteFailed();
  if (scan.found == 0)
    ui::NoticeBox(GetLanguageText(98), 2, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                  GetColour(ColourEntry::DialogHotText));
  else
    ReadMessages(kReplyMarkedView);
  DropIndexFile();
}

}  // namespace reader
