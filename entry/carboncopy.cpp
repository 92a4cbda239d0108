// Copies of a stored message: carbon copies to further addressees (each copy then lists all of them,
// unless the copies are blind) and crossposts to further areas. The stored text waits in "CARBON.MSG".
#include <string>
#include <vector>

#include "config/language.h"
#include "entry/areapicker.h"
#include "entry/cleaning.h"
#include "entry/entrysession.h"
#include "entry/templates.h"
#include "model/replies.h"
#include "platform/files.h"
#include "platform/fileutil.h"

namespace entry {

using config::GetLanguageText;

namespace {

// Every reply this call added gets the list of all the others in front of the stored text.
void WriteCarbonCopyLists(EntrySession& s) {
  model::MailPacket& packet = s.packet;
  std::string stored;
  if (!ReadWholeFile(CarbonCopyPath(), stored)) StopProgram("Error opening file '" + CarbonCopyPath() + "'\n");

  struct Copy {
    uint32_t reply;
    std::string fileName;
  };
  std::vector<Copy> copies;
  for (uint32_t r = s.firstNewReply; r <= packet.replies.count; ++r)
    if (packet.ReadReply(r)) copies.push_back({r, model::CurrentReplyHeader().fileName});

  for (const Copy& copy : copies) {
    if (!model::IsPlainReplyFileName(copy.fileName)) continue;
    std::string text;
    bool first = true;
    for (const Copy& other : copies) {
      if (other.reply == copy.reply || !packet.ReadReply(other.reply)) continue;
      text += ExpandTemplate(GetLanguageText(first ? 299 : 300));
      first = false;
    }
    text += "\r\n" + stored;
    const std::string path = model::ReplyTextPath(copy.fileName);
    if (!WriteWholeFile(path, text)) StopProgram("Error creating file '" + path + "'\n");
  }
}

}  // namespace

void MakeCarbonCopies(EntrySession& s) {
  s.copies = CopyMode::CarbonCopies;
  for (;;) {
    if (!CheckArea(s)) break;
    SetDefaultDestination(s);
    TakeNextListMember(s);
    if (RunHeaderScreen(s) != HeaderExit::Done) break;
    const std::string name = ChooseReplyTextName();
    if (name.empty()) break;
    if (!platform::CopyFile(CarbonCopyPath(), model::ReplyTextPath(name)))
      StopProgram("Error creating file '" + model::ReplyTextPath(name) + "'\n");
    if (!StoreMessage(s, name, false)) break;
    ReplyInAnotherArea() = false;
  }
  if (s.options.carbonCopy) WriteCarbonCopyLists(s);
  platform::RemoveFile(CarbonCopyPath());
}

void MakeCrossposts(EntrySession& s) {
  AreaTags tags;
  if (!PickCrosspostAreas(tags)) {
    platform::RemoveFile(CarbonCopyPath());
    return;
  }
  s.copies = CopyMode::Crossposts;
  model::MailPacket& packet = s.packet;
  const uint32_t callArea = packet.FindAreaByTag(s.callAreaTag.c_str());
  std::string stored;
  if (!ReadWholeFile(CarbonCopyPath(), stored)) StopProgram("Error opening file '" + CarbonCopyPath() + "'\n");

  // The note on top of each copy names the area the message was written for.
  TemplateContext& context = Templates();
  const std::string areaTitle = context.areaTitle;
  context.areaTitle = callArea ? packet.GetAreaTitle(callArea) : s.callAreaTag;
  const std::string note = ExpandTemplate(GetLanguageText(298));
  context.areaTitle = areaTitle;

  for (const uint32_t area : tags.Tagged()) {
    if (area == callArea) continue;
    s.areaTag = packet.GetAreaTag(area);
    if (!CheckArea(s)) continue;
    SetDefaultDestination(s);
    if (RunHeaderScreen(s) != HeaderExit::Done) continue;
    const std::string name = ChooseReplyTextName();
    if (name.empty()) break;
    const std::string path = model::ReplyTextPath(name);
    if (!WriteWholeFile(path, note + "\r\n" + stored)) StopProgram("Error creating file '" + path + "'\n");
    if (!StoreMessage(s, name, false)) break;
    ReplyInAnotherArea() = false;
  }
  platform::RemoveFile(CarbonCopyPath());
  tags.Close();
}

}  // namespace entry
