// Templates: savemsg.tpl and saverep.tpl, expanded as the header of a saved message and of a saved reply
// (the message of an open packet, a stored reply), every macro with its values.
#include <filesystem>

#include "entry/templates.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "model/templatehook.h"
#include "platform/fileutil.h"
#include "reader/savemessage.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/fuzz/startrun.h"
#include "tests/support/bluewave_fixture.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::EncodeContainer({{"savemsg.tpl", fuzz::ReadFileBytes(fuzz::SourcePath("data/savemsg.tpl"))},
                                 {"saverep.tpl", fuzz::ReadFileBytes(fuzz::SourcePath("data/saverep.tpl"))}}),
          fuzz::EncodeContainer({{"savemsg.tpl", "@FROM.10C'*@ @TO.-5R@ @SUBJ@ @AT@ @LAT@ @AREA@ @D@ @T@ @CR@"
                                                 "@FFROM@ @LTO@ @MSGNUM@ @TAG@ @GETTAG@ @BBS@ @SYSOP@ @PID@ @@ @X"},
                                 {"saverep.tpl", "@RFROM@ @RTO@ @RSUBJ@ @RDATE@ @RAREA@ @N@ @FN@ @LN@ @FORMAT@"}})};
}

// Opens the sample packet as the current one with its first message shown.
bool OpenShownMessage(const fuzz::Place& place) {
  builders::WriteBlueWavePacket(testsupport::SampleBwPacket(), place.work);
  model::MailPacket* packet = fuzz::OpenCurrentPacket(formats::kBlueWave, "MYBBS");
  if (!packet) return false;
  entry::TemplateContext& context = entry::Templates();
  context.areaTag = "MAIN";
  context.areaTitle = "Main Board";
  context.lastTagline = "A tagline";
  return packet->SelectArea("1") && packet->SelectMessage(1) && packet->LoadText();
}

}  // namespace

COR_FUZZ_TARGET(templates, "savemsg.tpl", "saverep.tpl") {
  fuzz::LayOut(files, place.home);
  model::SetTemplateExpander(&entry::ExpandTemplate);
  if (!OpenShownMessage(place)) return;
  for (const fuzz::FuzzFile& f : files) entry::ExpandTemplate(f.bytes);
  // The message saved under its default name, then the reply.
  uint16_t flagWord = 0;
  fuzz::Press("\r\r");
  reader::SaveToFile(false, 1, flagWord);
  model::ReplyHeader& h = model::CurrentReplyHeader();
  h.from = "Demo User";
  h.to = "Marta Lindqvist";
  h.subject = "Re: Welcome";
  h.dateText = "12 Mar 24 08:00:00";
  h.areaTag = "MAIN";
  h.fileName = "00001.MSG";
  fuzz::LayOut({{h.fileName, "The reply.\r\n"}}, place.replyWork);
  fuzz::Press("\r\r");
  reader::SaveToFile(true, 0, flagWord);
  model::SetTemplateExpander(nullptr);
  fuzz::CloseCurrentPacket();
}
