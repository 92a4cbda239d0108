// The OMEN board's lists: the skip, word skip and trash lists (.pst) in the reply work directory and the
// board's remembered lists (<board id>.dat) in the data directory, read by the list editors, written
// back and sent with the replies.
#include <cstring>
#include <utility>

#include "formats/formattable.h"
#include "formats/omen/lists.h"
#include "packets/omenmenu.h"
#include "platform/textutil.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/omen_fixture.h"

namespace {

using formats::omen::ListKind;
constexpr ListKind kKinds[] = {ListKind::kSkip, ListKind::kWordSkip, ListKind::kTrash};

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const char* dir : {"reply/", "data/"}) {
    seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
        [](const fuzz::Place& place) {
          builders::WriteOmenPacket(testsupport::SampleOmenPacket(), place.work);
          if (!fuzz::OpenCurrentPacket(formats::kOmen, "omenab")) return;
          formats::omen::SaveList(ListKind::kSkip, {"1", "General", "12340"});
          formats::omen::SaveList(ListKind::kWordSkip, {"spam", "FOR SALE"});
          formats::omen::SaveList(ListKind::kTrash, {"Olli Rantanen"});
          fuzz::CloseCurrentPacket();
        },
        dir)));
  }
  // The board's remembered lists: 100 skip, 100 word skip and 50 trash slots of 73 bytes.
  std::string dat(formats::omen::kDatSize, '\0');
  for (auto [slot, text] : {std::pair{0, "General"}, {1, "12340"}, {100, "spam"}, {200, "Olli Rantanen"}})
    dat.replace(size_t(slot) * formats::omen::kSlotSize, std::strlen(text), text);
  seeds.push_back(fuzz::EncodeContainer({{"ab.dat", dat}}));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(omenlists, "SKIPAB.PST", "WORDSKIP.PST", "TRASHAB.PST", "ab.dat") {
  builders::WriteOmenPacket(testsupport::SampleOmenPacket(), place.work);
  for (const fuzz::FuzzFile& f : files) {
    const bool remembered = platform::UpperAscii(f.name).ends_with(".DAT");
    fuzz::LayOut({f}, remembered ? place.data : place.replyWork);
  }
  if (!fuzz::OpenCurrentPacket(formats::kOmen, "omenab")) return;
  for (ListKind kind : kKinds) formats::omen::LoadList(kind);
  for (ListKind kind : kKinds) {
    fuzz::Press("\x1b");
    packets::EditBoardList(kind);
  }
  formats::omen::SendRememberedLists();
  model::CurrentPacket()->SaveReplies();
  fuzz::CloseCurrentPacket();
}
