// The files of the Blue Wave reply side: all in the reply work directory, named after the packet's base
// name, so that closing the packet packs them into the reply packet.
#pragma once

#include <string>
#include <string_view>

#include "config/configrecord.h"
#include "model/openpacket.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace formats::bluewave {

inline constexpr std::string_view kUploadExtension = ".UPL";       // the upload file (the reply work file)
inline constexpr std::string_view kUploadIndexExtension = ".UPI";  // old upload index
inline constexpr std::string_view kOlcExtension = ".OLC";          // offline configuration, text
inline constexpr std::string_view kPdqExtension = ".PDQ";          // offline configuration, records
inline constexpr std::string_view kOlcCopyExtension = ".OL~";      // the .OLC as it was when editing began

// The reply work directory's file of that extension: the name it has there in any letter case, else the
// name to create.
inline std::string ReplyWorkPath(std::string_view extension) {
  return platform::ResolvePath(platform::FieldText(config::Cfg().replyWorkDir) + model::PacketState().packetBaseName +
                               std::string(extension));
}

}  // namespace formats::bluewave
