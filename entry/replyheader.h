// The fields of the reply being written, edited or read that the templates show. Message entry and the
// outbound mail manager keep them current.
#pragma once

#include <string>

namespace entry {

struct ReplyHeaderFields {
  std::string from;
  std::string to;
  std::string subject;
  std::string dateText;
  std::string areaTag;
};
ReplyHeaderFields& CurrentReplyFields();

}  // namespace entry
