// The real program in a real terminal with GnuPG: a reply clear-signed on the way into the reply packet,
// with a throw-away key ring whose key has no passphrase.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "platform/endian.h"
#include "platform/process.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;

// Makes a key, points the settings at it, signs one reply through the PGP menu, and lets gpg judge
// the message taken from the finished reply packet.
TEST(WholeProgram, AClearSignedReplyVerifiesInTheReplyPacket) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  const std::string gnupg = home.file("gnupg");
  fs::create_directories(gnupg);
  // gpg complains about a home directory that others can open, so the directory is limited to its
  // owner.
  fs::permissions(gnupg, fs::perms::owner_all);
  // Batch mode, the empty passphrase and loopback entry keep gpg from asking anything, which would
  // hang the test. The arguments go as a list, so the user id stays one argument despite its
  // blanks.
  ASSERT_EQ(platform::RunArgv({"gpg", "--homedir", gnupg, "--batch", "--passphrase", "", "--pinentry-mode", "loopback",
                               "--quick-gen-key", "Demo User <demo@example.org>", "default", "default", "never"},
                              true),
            0);
  // The settings name the key ring and the user id (blanks and all).
  config::ConfigRecord record;
  {
    // The record is read whole, changed in two fields and written back, so the other settings
    // survive. The inner block closes the file before it is written again.
    std::ifstream in(home.file("CorDOS.CFG"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
  }
  platform::SetFieldText(record.pgpPath, gnupg + "/");
  platform::SetFieldText(record.pgpUserId, "Demo User <demo@example.org>");
  // The stream is a temporary and closes at the end of the statement, so the settings are on disk
  // before the program starts.
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, "MYBBS    SU1", "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();

  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "Main Board"));
  tmux.Keys("M-g");  // the PGP menu
  ASSERT_TRUE(tmux.WaitFor(ShownText(186))) << tmux.Screen();
  tmux.Keys("s");
  tmux.Keys("Enter");
  // The PGP menu must have given way to the header screen before F10 is sent to accept it.
  ASSERT_TRUE(tmux.WaitFor("Reply in Main Board")) << tmux.Screen();
  tmux.Keys("F10");
  ASSERT_NO_FATAL_FAILURE(testsupport::TypeInTheEditor(tmux, "Signed by me."));
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  // This wait has its own limit, which leaves room for the gpg run.
  ASSERT_TRUE(tmux.WaitFor("1/3  #101", 20000)) << tmux.Screen();
  // The signed working copy must not stay behind in the work directory.
  ASSERT_TRUE(tmux.WaitUntil([&] { return !fs::exists(home.file("work/pgp/cor_pgp.asc")); }));

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseAndQuit(tmux, "MYBBS.SU1"));

  const std::string text =
      testsupport::Capture("unzip -p " + testsupport::ShellQuote(home.file("upload/MYBBS.new")) + " 00001.MSG");
  EXPECT_NE(text.find("-----BEGIN PGP SIGNED MESSAGE-----"), std::string::npos) << text;
  EXPECT_NE(text.find("Signed by me."), std::string::npos) << text;
  const std::string signedFile = home.file("signed.txt");
  // Written in binary, as any changed byte in the signed text would make the check fail.
  std::ofstream(signedFile, std::ios::binary) << text;
  // The same key ring holds the public key, and gpg returns 0 only when the signature is good.
  EXPECT_EQ(platform::RunArgv({"gpg", "--homedir", gnupg, "--verify", signedFile}, true), 0) << text;
  // gpg starts an agent in the background for this key ring; it is stopped here so that it does
  // not outlive the temporary directory.
  platform::RunArgv({"gpgconf", "--homedir", gnupg, "--kill", "all"}, true);
}
