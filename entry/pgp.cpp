#include "entry/pgp.h"

#include <sys/stat.h>

#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "entry/cleaning.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/process.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

constexpr const char* kInputName = "cor_pgp.tmp";
constexpr const char* kOutputName = "cor_pgp.asc";
constexpr int kUserIdLength = 50;

std::vector<std::string> Base(const PgpSettings& s) {
  std::vector<std::string> args = {"gpg"};
  if (!s.home.empty()) {
    args.push_back("--homedir");
    args.push_back(s.home);
  }
  return args;
}

void AddSigner(std::vector<std::string>& args, const PgpSettings& s) {
  if (s.userId.empty()) return;
  args.push_back("-u");
  args.push_back(s.userId);
}

std::string InputPath() { return PgpWorkDir() + kInputName; }
std::string OutputPath() { return PgpWorkDir() + kOutputName; }

// How a run of gpg went. NotStarted has been told to the user already.
enum class GpgRun : uint8_t { NotStarted, Failed, Done };

// Runs gpg under the banner.
GpgRun RunGpg(const std::vector<std::string>& args) {
  const int status = platform::RunArgv(args, false, GetLanguageText(180), GetColour(ColourEntry::DialogHotText));
  if (status == 127) {
    ui::ErrorBox("Error running gpg!");
    return GpgRun::NotStarted;
  }
  return status == 0 ? GpgRun::Done : GpgRun::Failed;
}

// An error window, unless gpg could not be started (which was shown already).
void GpgFailed(GpgRun run, const std::string& message) {
  if (run != GpgRun::NotStarted) ui::ErrorBox(message);
}

bool WriteShownMessage(const std::string& path) {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return false;
  platform::File out(path, "wb");
  if (!out) return false;
  char buffer[256];
  for (uint32_t n = 1; n <= packet->message.lineCount; ++n) {
    const char* line = packet->GetTextLine(buffer, n);
    if (!out.Write(std::string(line ? line : "") + "\r\n")) return false;
  }
  return out.Flush();
}

// A window with a 50-character field; empty when the user gave nothing (and was told so).
std::string AskFor(int title, const std::string& start) {
  std::string text = start.substr(0, kUserIdLength);
  ui::EditLineResult result;
  {
    ui::ScreenGuard guard;
    const int c = ui::Screen().columns / 2;
    guard.Draw([&] {
      ui::OpenWindow(c - 28, 10, c + 28, 14, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                     GetLanguageText(title));
    });
    result = ui::EditLine(c - 25, 12, kUserIdLength, kUserIdLength, text, 0, GetColour(ColourEntry::InputField),
                          GetColour(ColourEntry::InputField), GetColour(ColourEntry::DialogHotText));
  }
  if (result == ui::kEditEsc || text.empty()) {
    ui::InfoNotice(GetLanguageText(182), 2);
    return {};
  }
  return text;
}

// The output of a run over the message file: only a fresh, non-empty output replaces the text.
bool TakeOutput(const std::string& messageFile, GpgRun run, const char* what) {
  const std::string output = OutputPath();
  const bool made = run == GpgRun::Done && platform::FileSize(output) > 0;
  if (made && platform::CopyFile(output, messageFile)) {
    platform::RemoveFile(output);
    return true;
  }
  platform::RemoveFile(output);
  GpgFailed(run, std::string("GnuPG failed: the message was not ") + what + ", its text is as it was");
  return false;
}

// The text gpg signs has the CR LF line ends it is stored with: a line end changed afterwards would
// break the signature.
bool PrepareInput(const std::string& messageFile) {
  platform::RemoveFile(OutputPath());
  std::string text;
  if (ReadWholeFile(messageFile, text) && WriteWholeFile(InputPath(), NormaliseLineEnds(text, false))) return true;
  ui::ErrorBox("Could not create file " + InputPath());
  return false;
}

}  // namespace

PgpSettings CurrentPgpSettings() {
  PgpSettings s;
  s.home = platform::FieldText(config::Cfg().pgpPath);
  while (s.home.size() > 1 && s.home.back() == '/') s.home.pop_back();
  s.userId = platform::FieldText(config::Cfg().pgpUserId);
  return s;
}

std::vector<std::string> PgpImportArgs(const PgpSettings& s, const std::string& input) {
  std::vector<std::string> args = Base(s);
  args.insert(args.end(), {"--import", input});
  return args;
}

std::vector<std::string> PgpExportArgs(const PgpSettings& s, const std::string& userId, const std::string& output) {
  std::vector<std::string> args = Base(s);
  args.insert(args.end(), {"--armor", "--output", output, "--export", userId});
  return args;
}

std::vector<std::string> PgpClearSignArgs(const PgpSettings& s, const std::string& input, const std::string& output) {
  std::vector<std::string> args = Base(s);
  args.insert(args.end(), {"--output", output, "--clearsign"});
  AddSigner(args, s);
  args.push_back(input);
  return args;
}

std::vector<std::string> PgpSignEncryptArgs(const PgpSettings& s, const std::string& recipient,
                                            const std::string& input, const std::string& output) {
  std::vector<std::string> args = Base(s);
  args.insert(args.end(), {"--output", output, "--sign", "--encrypt", "--armor", "-r", recipient});
  AddSigner(args, s);
  args.push_back(input);
  return args;
}

std::vector<std::string> PgpDecryptArgs(const PgpSettings& s, const std::string& input, const std::string& output) {
  std::vector<std::string> args = Base(s);
  args.insert(args.end(), {"--decrypt", "-o", output, input});
  return args;
}

std::string PgpWorkDir() {
  const std::string dir = platform::FieldText(config::Cfg().workDir) + "pgp/";
  ::mkdir(dir.c_str(), 0700);
  ::chmod(dir.c_str(), 0700);
  return dir;
}

std::string PgpDecryptedPath() { return PgpWorkDir() + "decrypted.txt"; }

bool PgpAddKeys() {
  const std::string input = InputPath();
  if (!WriteShownMessage(input)) {
    ui::ErrorBox("Could not create file " + input);
    return false;
  }
  const GpgRun run = RunGpg(PgpImportArgs(CurrentPgpSettings(), input));
  platform::RemoveFile(input);
  if (run != GpgRun::Done) GpgFailed(run, "GnuPG found no key to add in this message");
  return run == GpgRun::Done;
}

bool PgpAppendPublicKey(const std::string& messageFile) {
  const std::string id = AskFor(181, CurrentPgpSettings().userId);
  if (id.empty()) return false;
  const std::string output = OutputPath();
  platform::RemoveFile(output);
  const GpgRun run = RunGpg(PgpExportArgs(CurrentPgpSettings(), id, output));
  std::string key;
  if (run != GpgRun::Done || !ReadWholeFile(output, key) || key.empty()) {
    platform::RemoveFile(output);
    GpgFailed(run, "GnuPG has no public key for " + id);
    return false;
  }
  platform::RemoveFile(output);
  std::string text;
  ReadWholeFile(messageFile, text);
  return WriteWholeFile(messageFile, text + "\r\n" + key);
}

bool PgpSign(const std::string& messageFile) {
  if (!PrepareInput(messageFile)) return false;
  const GpgRun run = RunGpg(PgpClearSignArgs(CurrentPgpSettings(), InputPath(), OutputPath()));
  platform::RemoveFile(InputPath());
  return TakeOutput(messageFile, run, "signed");
}

bool PgpSignAndEncrypt(const std::string& messageFile, const std::string& addressee) {
  const std::string recipient = AskFor(183, addressee);
  if (recipient.empty()) return false;
  if (!PrepareInput(messageFile)) return false;
  const GpgRun run = RunGpg(PgpSignEncryptArgs(CurrentPgpSettings(), recipient, InputPath(), OutputPath()));
  platform::RemoveFile(InputPath());
  return TakeOutput(messageFile, run, "encrypted");
}

bool PgpDecryptAnswered(const std::string& path) {
  const std::string input = InputPath();
  platform::RemoveFile(path);
  if (!WriteShownMessage(input)) {
    ui::ErrorBox("Could not create file " + input);
    return false;
  }
  const GpgRun run = RunGpg(PgpDecryptArgs(CurrentPgpSettings(), input, path));
  platform::RemoveFile(input);
  if (run == GpgRun::Done && platform::FileSize(path) >= 0) return true;
  platform::RemoveFile(path);
  GpgFailed(run, "GnuPG could not decrypt the message; it is quoted as it is");
  return false;
}

}  // namespace entry
