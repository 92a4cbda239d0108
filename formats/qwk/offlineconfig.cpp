// Area changes of a QWK packet: the door takes them as private messages to its control name, in the
// conference concerned, whose subject (and text) is "ADD" or "DROP". They are stored as replies like any
// other, so they travel in the reply file and the user sees them among the replies.
#include <string>

#include "formats/qwk/qwkpacket.h"
#include "formats/qwk/replyfile.h"
#include "model/areachanges.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace formats {

namespace {

// The text every message of the kind shares; made when the first of them is stored. Made again when it
// is there already, so that records stored earlier keep their text.
class SharedText {
 public:
  SharedText(const char* fileName, const char* text) : fileName_(fileName), text_(text) {}
  // False when the file cannot be written; it is tried once.
  bool Ready() {
    if (!tried_) {
      tried_ = true;
      platform::File out;
      made_ = out.Open(model::ReplyTextPath(fileName_), "wb") && out.Write(text_) && out.Flush();
    }
    return made_;
  }
  const char* FileName() const { return fileName_; }

 private:
  const char* fileName_;
  std::string text_;
  bool tried_ = false, made_ = false;
};

}  // namespace

void QwkPacket::SaveOfflineConfig() {
  model::AreaChangeFile& changes = model::AreaChanges();
  SharedText add(qwk::kAddFileName, "ADD\r\n"), drop(qwk::kDropFileName, "DROP\r\n");
  model::ReplyHeader& h = model::CurrentReplyHeader();
  const model::ReplyHeader saved = h;
  for (uint32_t area = 1; area <= facts.areaCount; ++area) {
    const uint8_t change = changes.Get(area);
    if (change != model::kAreaAdd && change != model::kAreaDrop) continue;
    SharedText& text = change == model::kAreaAdd ? add : drop;
    if (!text.Ready()) break;
    h = model::ReplyHeader{};
    h.areaTag = GetAreaTag(area);
    h.from = platform::FieldText(facts.userName);
    h.to = platform::FieldText(controlName);
    h.subject = change == model::kAreaAdd ? "ADD" : "DROP";
    h.replyStatus = model::kReplyPrivate;
    h.fileName = text.FileName();
    AddReply();
  }
  h = saved;
}

}  // namespace formats
