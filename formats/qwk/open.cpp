// Opening and closing a QWK packet: the door's facts, CONTROL.DAT, bulletins, the index files and the
// area index; then the base part, which makes the flags file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/qwk/qwk.h"
#include "formats/qwk/qwkpacket.h"
#include "model/openpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateQwkPacket() { return std::make_unique<QwkPacket>(); }

namespace {

// "work/MYBBS." gives "work/".
std::string DirectoryOfPrefix(const std::string& prefix) {
  const size_t slash = prefix.rfind(platform::kPathSeparator);
  return slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
}

}  // namespace

QwkPacket::~QwkPacket() { Close(); }

int QwkPacket::Open(const std::string& pathPrefix) {
  Close();
  opened_ = true;
  replyBuilding_ = model::PacketState().replyBuildMode;
  facts.fromToLength = 25;
  facts.subjectLength = 25;
  SetAreaLayout(model::kPacketInfoSize, sizeof(model::AreaRecord));
  ForgetIndexFile();
  if (replyBuilding_) return OpenForReplies(pathPrefix);

  facts.knowsActiveAreas = 0;
  facts.canConfigureOffline = 0;
  facts.canForward = 1;
  replies.count = 0;
  selection.currentIndex = 0;
  facts.mixedCase = (config::Cfg().packetFlags & config::kQwkAlwaysMixedCase) ? 1 : 0;
  dir_ = DirectoryOfPrefix(pathPrefix);

  // An empty packet may come without MESSAGES.DAT: it still has its conferences. Opening reads the file
  // in large pieces of its own, and afterwards header blocks are read one at a time and exactly, so the
  // file is read without a stream buffer.
  messagesSize_ = 0;
  if (MessageFile().Open(dir_ + "messages.dat", "rb")) {
    std::setvbuf(MessageFile().Handle(), nullptr, _IONBF, 0);
    messagesSize_ = std::max<int64_t>(MessageFile().Size(), 0);
  }

  doorMixedCase_ = false;
  ReadDoorId();
  ReadLongHeaders();
  std::vector<std::string> controlFiles;
  if (int result = ReadControl(controlFiles); result != model::kOpenOk) return result;
  try {
    StartAreaWindow();
    ndxBlocks.assign(kEntryWindowSize, 0);
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  CollectBulletins(controlFiles);
  // The personal counts and flags know the alias the preferences give this board.
  config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
  passUser_ = platform::FieldText(facts.userName);
  passAlias_ = platform::FieldText(config::Preferences().aliasName);
  PrepareIndexFiles(passUser_, passAlias_);
  if (int result = AddUnlistedConferences(); result != model::kOpenOk) return result;
  if (int result = WriteAreaIndex(pathPrefix); result != model::kOpenOk) return result;
  return MailPacket::Open(pathPrefix);
}

void QwkPacket::Close() {
  if (!opened_) return;
  opened_ = false;
  if (ReleaseAreasOrReplyBuilding(replyBuilding_)) return;
  MessageFile().Close();
  IndexFile().Close();
  ForgetIndexFile();
  longHeaders_.Clear();
  ndxBlocks.clear();
  ndxBlocks.shrink_to_fit();
  personal_ = {};
  messagesSize_ = 0;
  MailPacket::Close();
}

}  // namespace formats
