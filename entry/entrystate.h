// Message entry's state object: what the templates take from the reader, the quoting in progress and the
// two flags that outlive one EnterMessage call. Templates, Quoting and ReplyInAnotherArea reach their part.
#pragma once

#include "entry/messageentry.h"
#include "entry/quoting.h"
#include "entry/templates.h"

namespace entry {

struct MessageEntryState {
  TemplateContext templates;
  QuoteState quoting;
  bool replyInAnotherArea = false;
  bool choosingTagline = false;  // a GETTAG tagline is being expanded: no second choice starts
};

MessageEntryState& MessageEntry();
// No template context, no quoting, neither flag set.
void ResetMessageEntry();

}  // namespace entry
