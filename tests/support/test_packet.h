// A packet of no format, for tests of the model's own operations: the test opens its files and sets up
// the windows as a format's Open would.
#pragma once

#include "model/mailpacket.h"

namespace testsupport {

class TestPacket : public model::MailPacket {
 public:
  using MailPacket::AreaFile;
  using MailPacket::CountIndexRecords;
  using MailPacket::IndexFile;
  using MailPacket::MessageFile;
  using MailPacket::SetAreaLayout;
  using MailPacket::StartAreaWindow;
  using MailPacket::TextWindow;
};

}  // namespace testsupport
