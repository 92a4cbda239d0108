#include "entry/entrystate.h"

#include "platform/stateslot.h"

namespace entry {
namespace {
using Slot = platform::StateSlot<MessageEntryState>;
}  // namespace

MessageEntryState& MessageEntry() { return Slot::Get(); }
void ResetMessageEntry() { Slot::Reset(); }

TemplateContext& Templates() { return MessageEntry().templates; }
QuoteState& Quoting() { return MessageEntry().quoting; }
bool& ReplyInAnotherArea() { return MessageEntry().replyInAnotherArea; }

}  // namespace entry
