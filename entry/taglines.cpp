#include "entry/taglines.h"

#include <algorithm>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "entry/entrystate.h"
#include "entry/taglinechoice.h"
#include "entry/templates.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/process.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace entry {
namespace {

// A chain of "[ALTLIST]" files is followed this far (a file may name itself).
constexpr int kAltListSwitches = 16;
// What the tagline manager answers with.
constexpr const char* kManagerAnswer = "JH?.REP";
constexpr size_t kManagerAnswerLength = 75;
// A tagline from a file leaves this many columns of the screen to "... " and the margins.
constexpr int kTaglineMargin = 8;

// Appends a typed tagline as a line of its own, also after a last line without a line end.
void AddToTaglineFile(const std::string& fileName, const std::string& tagline) {
  if (fileName.empty()) return;
  bool needsLineEnd = false;
  {
    platform::File in;
    if (in.Open(fileName, "rb") && in.Size() > 0 && in.Seek(in.Size() - 1)) {
      char last = 0;
      needsLineEnd = in.Read(&last, 1) == 1 && last != '\r' && last != '\n';
    }
  }
  platform::File out(platform::ResolvePath(fileName), "ab");
  if (!out) return;
  out.Write((needsLineEnd ? "\r\n" : "") + tagline + "\r\n");
}

}  // namespace

std::optional<uint32_t> PickRandomTagline(TaglineSession& session) {
  for (int switches = 0; switches <= kAltListSwitches; ++switches) {
    const uint32_t count = session.file.SelectableCount();
    if (count == 0) {
      ui::InfoNotice(config::GetLanguageText(276), 2);
      return std::nullopt;
    }
    const std::optional<uint32_t> index = session.file.SelectableLine(uint32_t(session.random() % count));
    if (!index) return std::nullopt;
    if (session.file.Kind(*index) != TaglineKind::AltList) return index;
    TaglineFile next;
    if (!next.Open(TaglineFile::AltListName(session.file.ReadTaglineLine(*index)))) return std::nullopt;
    session.file = std::move(next);
  }
  return std::nullopt;
}

std::optional<std::string> RunTaglineManager() {
  {
    ui::ScreenGuard screen;
    ui::ClearScreen();
    const std::string command = platform::FieldText(config::Cfg().taglineManager);
    const size_t blank = command.find(' ');
    platform::RunProgram(command.substr(0, blank), blank == std::string::npos ? "" : command.substr(blank + 1),
                         false);
  }
  const std::vector<platform::DirEntry> answers = platform::FindFiles("", kManagerAnswer);
  if (answers.empty()) {
    ui::InfoNotice(config::GetLanguageText(261), 2);
    return std::nullopt;
  }
  std::string tagline;
  {
    platform::File in(answers.front().name, "rb");
    if (std::optional<std::string> line = platform::ReadLine(in, kManagerAnswerLength + 1)) tagline = *line;
  }
  platform::RemoveFile(answers.front().name);
  return tagline;
}

TaglineSettings CurrentTaglineSettings() {
  const config::PreferenceRecord& p = config::Preferences();
  TaglineSettings settings;
  settings.usage = p.taglineUsage <= kTaglineExternal ? p.taglineUsage : uint8_t(kTaglinePrompt);
  settings.fileName = ExpandTemplate(platform::FieldText(p.taglineFile));
  settings.messageFile = platform::FieldText(config::Cfg().tempMessageFile);
  return settings;
}

void ChooseTagline(bool add) { ChooseTagline(add, CurrentTaglineSettings()); }

void ChooseTagline(bool add, const TaglineSettings& settings) {
  // A tagline that holds GETTAG must not start another choice while it is expanded.
  bool& choosing = MessageEntry().choosingTagline;
  if (choosing) return;
  choosing = true;
  struct Done {
    bool& choosing;
    ~Done() { choosing = false; }
  } done{choosing};

  uint8_t usage = add ? settings.usage : uint8_t(kTaglineRandom);
  if (usage > kTaglineExternal) usage = kTaglinePrompt;
  if (usage == kTaglineNone) return;

  TaglineSession session;
  if ((usage == kTaglineRandom || usage == kTaglinePrompt) && !session.file.Open(settings.fileName)) return;
  session.random.seed(uint32_t(platform::Now()));

  std::optional<TaglineChoice> choice;
  switch (usage) {
    case kTaglineRandom:
      if (const std::optional<uint32_t> index = PickRandomTagline(session))
        choice = TaglineChoice{session.file.ReadTaglineLine(*index), true, false};
      break;
    case kTaglinePrompt:
      choice = RunTaglineList(session);
      break;
    case kTaglineManual: {
      TaglineChoice typed;
      typed.addToFile = EnterTagline(typed.text);
      choice = typed;
      break;
    }
    case kTaglineExternal:
      if (const std::optional<std::string> answer = RunTaglineManager()) choice = TaglineChoice{*answer, false, false};
      break;
  }
  if (!choice || choice->text.empty()) return;

  std::string tagline = choice->text;
  if (choice->fromFile) tagline.resize(std::min(tagline.size(), size_t(std::max(0, ui::Screen().columns - kTaglineMargin))));
  if (choice->addToFile)
    AddToTaglineFile(session.file.Name().empty() ? settings.fileName : session.file.Name(), tagline);

  const std::string expanded = ExpandTemplate(tagline);
  Templates().lastTagline = expanded;
  if (!add) return;
  platform::File message(platform::ResolvePath(settings.messageFile), "ab");
  if (message) message.Write("\r\n... " + expanded + "\r\n");
}

void InstallTaglineMacro() {
  Templates().chooseTagline = [](const std::string& fileName) {
    TaglineSettings settings = CurrentTaglineSettings();
    if (!fileName.empty()) settings.fileName = fileName;
    ChooseTagline(false, settings);
  };
}

}  // namespace entry
