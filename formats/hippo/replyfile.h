// The Hippo reply file and the area change file, as SaveReplies writes them and LoadReplies reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats::hippo {

inline constexpr const char* kAreaChangesName = "AREAS.DAT";

// The reply file of the open packet: the reply work directory, the base name, ".hr".
std::string ReplyFilePath();
// AREAS.DAT in the work directory: one byte per area, 0 no change, 1 join, 2 resign.
std::string AreaChangesPath();
// Its bytes for areaCount areas (areas it does not reach: no change).
std::vector<uint8_t> ReadAreaChanges(uint32_t areaCount);
// Writes it; with no change in it, it is removed instead. False when it cannot be written.
bool WriteAreaChanges(const std::vector<uint8_t>& changes);

// What a "Post" command says of one reply.
struct PostFields {
  std::string area;  // the area's title
  bool destination = false;
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  bool isPrivate = false;
  uint32_t replyTo = 0;
  std::string subject, to;
};

// The command's lines up to its "Lines:" line, each ended CR LF.
std::string PostCommand(const PostFields& post, uint32_t lines);
// A "Join" (kAreaAdd) or "Resign" command for the area of that title.
std::string AreaCommand(uint8_t change, const std::string& title);

}  // namespace formats::hippo
