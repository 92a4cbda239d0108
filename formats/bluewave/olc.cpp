// The .OLC file: an INI-style text of "key = value" lines under "[Global Mail Host Configuration]",
// followed by one "[tag]" section per area the host is to scan.
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/bluewave/offlineconfig.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"

namespace formats::bluewave {
namespace {

constexpr size_t kLineSize = 512;  // lines of up to 511 characters

using platform::Trimmed;

// Keys and values match ignoring the case of A-Z only.
bool SameWord(std::string_view a, std::string_view b) { return platform::SameIgnoringAsciiCase(a, b); }

bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && SameWord(text.substr(0, word.size()), word);
}

bool IsYes(std::string_view value) {
  return SameWord(value, "YES") || SameWord(value, "ON") || SameWord(value, "TRUE");
}

bool IsGlobalHeading(std::string_view line) {
  return SameWord(line, "[Global Mail Host Information]") || SameWord(line, "[Global Mail Host Configuration]");
}

// "500K" gives 500. The K is taken off only when it is there, so a bare "500" stays 500.
int32_t PacketSizeValue(std::string_view value) {
  if (!value.empty() && (value.back() < '0' || value.back() > '9')) value.remove_suffix(1);
  int32_t size = 0;
  size_t i = 0;
  const bool negative = !value.empty() && value[0] == '-';
  if (negative) i = 1;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    size = size < 100000000 ? size * 10 + (value[i] - '0') : size;
  return negative ? -size : size;
}

uint8_t PasswordTypeOf(std::string_view word) {
  if (SameWord(word, "DOOR")) return kPasswordDoor;
  if (SameWord(word, "READER")) return kPasswordReader;
  if (SameWord(word, "BOTH")) return kPasswordBoth;
  return kPasswordNone;
}

struct Counters {
  size_t filters = 0, keywords = 0, macros = 0;
};

void TakeSetting(OlcContents& olc, Counters& count, std::string_view key, std::string_view value,
                 std::string_view storedPassword) {
  PdqHeader& h = olc.header;
  const bool yes = IsYes(value);
  auto setOption = [&](uint16_t bit) {
    if (yes) h.flags = uint16_t(h.flags | bit);
  };
  if (SameWord(key, "FILTER")) {
    if (count.filters < kFilterCount) platform::SetFieldText(h.filters[count.filters++], value);
  } else if (SameWord(key, "KEYWORD")) {
    if (count.keywords < kKeywordCount) platform::SetFieldText(h.keywords[count.keywords++], value);
  } else if (SameWord(key, "MACRO")) {
    if (count.macros < kMacroCount) {
      const size_t m = count.macros++;
      if (StartsWithWord(value, "AUTO,")) {
        olc.extras.autoMacros[m] = 1;
        value.remove_prefix(5);
      }
      platform::SetFieldText(h.macros[m], value);
    }
  } else if (SameWord(key, "MENUHOTKEYS")) {
    setOption(kOptionHotKeys);
  } else if (SameWord(key, "EXPERTMENUS")) {
    setOption(kOptionExpertMenus);
  } else if (SameWord(key, "EXTENDEDINFO")) {
    setOption(kOptionExtendedInfo);
  } else if (SameWord(key, "NUMERICEXTENSIONS")) {
    setOption(kOptionNumericExtensions);
  } else if (SameWord(key, "DOORGRAPHICS")) {
    setOption(kOptionDoorGraphics);
  } else if (SameWord(key, "SKIPUSERMSGS")) {
    if (!yes) h.flags = uint16_t(h.flags | kOptionOwnMessages);
  } else if (SameWord(key, "AREACHANGES")) {
    if (yes) {
      h.flags = uint16_t(h.flags | kOptionAreaChanges);
      olc.areaChanges = true;
      olc.areaTags.clear();  // only the areas listed from here on are wanted
    }
  } else if (SameWord(key, "NEWFILELIST")) {
    // The writer says "ANSI" for the colour list; "COLOR" is taken as well.
    if (yes || SameWord(value, "TEXT"))
      olc.extras.fileListType = 1;
    else if (SameWord(value, "COLOR") || SameWord(value, "COLOUR") || SameWord(value, "ANSI"))
      olc.extras.fileListType = 2;
    else
      olc.extras.fileListType = 0;
  } else if (SameWord(key, "MAXPACKETSIZE")) {
    olc.extras.maxPacketSize = PacketSizeValue(value);
  } else if (SameWord(key, "PASSWORD")) {
    const size_t comma = value.find(',');
    h.passwordType = PasswordTypeOf(Trimmed(value.substr(0, comma)));
    if (comma == std::string_view::npos)
      platform::SetFieldText(h.password, storedPassword);
    else
      platform::SetFieldText(h.password, StoredForm(value.substr(comma + 1)));
  }
}

bool WriteLine(platform::File& file, const std::string& line) { return file.Write(line) && file.Write("\r\n"); }

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

OlcContents ReadOlc(platform::File& file, std::string_view storedPassword) {
  OlcContents olc;
  Counters count;
  bool global = false, seenHeading = false;
  while (std::optional<std::string> read = platform::ReadLine(file, kLineSize)) {
    const std::string_view line = Trimmed(*read);
    if (line.empty()) continue;
    if (IsGlobalHeading(line)) {
      seenHeading = global = true;
      continue;
    }
    if (!seenHeading) continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // An area's section: its own lines (its "Scan = ALL") say nothing the host's settings need.
      olc.areaTags.emplace_back(line.substr(1, line.size() - 2));
      global = false;
      continue;
    }
    const size_t equals = line.find('=');
    if (!global || equals == std::string_view::npos) continue;
    TakeSetting(olc, count, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), storedPassword);
  }
  return olc;
}

bool WriteOlc(platform::File& file, const PdqHeader& header, const OlcExtras& extras, bool configChanged,
              const std::vector<std::string>& scannedTags) {
  const uint16_t flags = header.flags;
  auto option = [&](const char* key, bool on) { return std::string(key) + " = " + OnOff(on); };
  static const char* const kFileListWords[] = {"NO", "TEXT", "ANSI"};
  char size[32];
  std::snprintf(size, sizeof size, "MaxPacketSize = %iK", int(extras.maxPacketSize));

  std::string password = "Password = OFF";
  if (header.passwordType >= kPasswordDoor && header.passwordType <= kPasswordBoth) {
    static const char* const kTypeWords[] = {"", "DOOR", "READER", "BOTH"};
    password = std::string("Password = ") + kTypeWords[header.passwordType] + "," +
               ClearForm(platform::FieldText(header.password));
  }

  bool ok = WriteLine(file, "[Global Mail Host Configuration]") &&
            WriteLine(file, option("MenuHotKeys", flags & kOptionHotKeys)) &&
            WriteLine(file, option("ExpertMenus", flags & kOptionExpertMenus)) &&
            WriteLine(file, option("AreaChanges", configChanged)) &&
            WriteLine(file, option("SkipUserMsgs", !(flags & kOptionOwnMessages))) &&
            WriteLine(file, option("ExtendedInfo", flags & kOptionExtendedInfo)) &&
            WriteLine(file, option("NumericExtensions", flags & kOptionNumericExtensions)) &&
            WriteLine(file, std::string("NewFileList = ") + kFileListWords[extras.fileListType <= 2 ? extras.fileListType : 0]) &&
            WriteLine(file, size) && WriteLine(file, option("DoorGraphics", flags & kOptionDoorGraphics)) &&
            WriteLine(file, password);
  for (const auto& filter : header.filters)
    if (ok && filter[0]) ok = WriteLine(file, "Filter = " + platform::FieldText(filter));
  for (const auto& keyword : header.keywords)
    if (ok && keyword[0]) ok = WriteLine(file, "Keyword = " + platform::FieldText(keyword));
  for (size_t m = 0; m < kMacroCount; ++m)
    if (ok && header.macros[m][0])
      ok = WriteLine(file, std::string(extras.autoMacros[m] ? "Macro = Auto," : "Macro = ") +
                               platform::FieldText(header.macros[m]));
  if (configChanged)
    for (const std::string& tag : scannedTags)
      if (ok) ok = WriteLine(file, "") && WriteLine(file, "[" + tag + "]") && WriteLine(file, "Scan = ALL");
  return ok && file.Flush();
}

}  // namespace formats::bluewave
