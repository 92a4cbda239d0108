// Writes the program's default key bindings as readmsg.kbd (the file shipped in data/).
//   writekbd [path]      default: readmsg.kbd
#include <cstdio>

#include "ui/keybindings.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : ui::kKeyFileName;
  if (!ui::WriteKeyBindings(ui::DefaultKeyBindings(), path)) {
    std::fprintf(stderr, "writekbd: cannot write %s\n", path);
    return 1;
  }
  std::printf("%s: %zu key bindings\n", path, ui::DefaultKeyBindings().size());
  return 0;
}
