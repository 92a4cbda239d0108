#include "entry/replyheader.h"

namespace entry {

ReplyHeaderFields& CurrentReplyFields() {
  static ReplyHeaderFields fields;
  return fields;
}

}  // namespace entry
