// The key decoder: terminal input bytes, whole and split into pieces as reads deliver them.
#include "platform/keydecode.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

std::vector<std::string> Seeds() {
  return {"abc\r\x1b", "\x1b[A\x1b[1;5B\x1bOP\x1b[15~\x1b[200~paste\x1b[201~", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80",
          "\x1b[M !!\x1b[<0;10;5M", "\x1b\x1b[D\x1bx\x7f\x08\t", "\x1b[1;2P\x1b[[A\x1b[5;3~\xff\xfe"};
}

}  // namespace

COR_FUZZ_TARGET(keydecoder, "keys") {
  (void)place;
  const std::string& bytes = files.empty() ? std::string() : files[0].bytes;
  platform::DecodeKeys(bytes);
  for (size_t piece : {size_t(1), size_t(3)}) {
    platform::KeyDecoder decoder;
    platform::KeyEvent key;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      decoder.Feed(std::string_view(bytes).substr(at, piece));
      while (decoder.Next(key)) {
      }
    }
    decoder.Expire();
    while (decoder.Next(key)) {
    }
  }
}
