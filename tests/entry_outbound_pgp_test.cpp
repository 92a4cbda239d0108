// The outbound mail manager (sort orders, deletion marks kept or deleted, moving) and PGP through GnuPG
// (the argument lists, and signing, encrypting, adding keys and decrypting with a throw-away key ring).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "entry/cleaning.h"
#include "entry/pgp.h"
#include "model/replies.h"
#include "platform/process.h"
#include "reader/outbound.h"
#include "reader/outboundview.h"
#include "tests/support/entry_fixture.h"

namespace {

using testsupport::EntryTest;

class OutboundTest : public EntryTest {
 protected:
  void StoreReply(const std::string& tag, const std::string& to, const std::string& subject) {
    model::ReplyHeader h;
    h.from = "Demo User";
    h.to = to;
    h.subject = subject;
    h.areaTag = tag;
    h.fileName = model::ReplyTextFileName(model::FirstFreeReplyNumber());
    std::ofstream(model::ReplyTextPath(h.fileName), std::ios::binary) << subject << "\r\n";
    model::CurrentReplyHeader() = h;
    Packet().AddReply();
  }
  std::vector<std::string> Subjects(const std::vector<uint16_t>& order) {
    std::vector<std::string> subjects;
    for (const uint16_t r : order) subjects.push_back(Stored(r).subject);
    return subjects;
  }
  void RunManager() {
    try {
      reader::ManageOutboundMail(0);
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "the manager waited for more keys";
    }
  }
};

TEST_F(OutboundTest, SortOrders) {
  StoreReply("B", "zed", "beta");
  StoreReply("a", "Anna", "gamma");
  StoreReply("a", "bob", "Alpha");
  using V = std::vector<std::string>;
  EXPECT_EQ(Subjects(reader::SortStoredReplies(0)), (V{"beta", "gamma", "Alpha"}));
  EXPECT_EQ(Subjects(reader::SortStoredReplies(1)), (V{"gamma", "Alpha", "beta"}));
  EXPECT_EQ(Subjects(reader::SortStoredReplies(2)), (V{"Alpha", "gamma", "beta"}));
  EXPECT_EQ(Subjects(reader::SortStoredReplies(3)), (V{"Alpha", "beta", "gamma"}));
}

TEST_F(OutboundTest, KeptRepliesLoseTheirMarksDeletedOnesGo) {
  for (const char* s : {"a one", "b two", "c three"}) StoreReply("LOCAL", "All", s);
  Ext(ui::scan::Delete);
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);
  Key(ui::kEsc);
  Ext(ui::scan::Down);  // keep them
  Key(ui::kEnter);
  RunManager();
  ASSERT_EQ(Packet().replies.count, 3u);
  for (uint32_t r = 1; r <= 3; ++r) EXPECT_FALSE(Stored(r).replyStatus & model::kReplyInactive) << r;

  Ext(ui::scan::Delete);
  Ext(ui::scan::Down);
  Ext(ui::scan::Delete);
  Key(ui::kEsc);
  Key(ui::kEnter);  // delete them
  RunManager();
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).subject, "c three");
}

TEST_F(OutboundTest, ViewerShowsTheTextAndMovesAReplyKeepingItsAddressee) {
  StoreReply("LOCAL", "Somebody", "first");
  console().RecordScreens(true);
  Key(ui::kEnter);  // the viewer
  Key('M');
  Ext(ui::scan::Down);  // the next area in the picker
  Key(ui::kEnter);
  Key(ui::kEsc);
  Key(ui::kEsc);
  RunManager();
  EXPECT_TRUE(console().SawText("first"));
  EXPECT_NE(Stored(1).areaTag, "LOCAL");
  EXPECT_EQ(Stored(1).to, "Somebody");
}

TEST_F(OutboundTest, EditingAgainFromTheViewerRewritesTheReply) {
  StoreReply("LOCAL", "Somebody", "first");
  Key(ui::kEnter);  // the viewer
  Key('E');         // message entry on the stored reply
  Keys("New Person");
  Ext(ui::scan::F10);
  Key(ui::kEsc);  // the text stays as it is
  Key(ui::kEsc);
  Key(ui::kEsc);
  RunManager();
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).to, "New Person");
  EXPECT_EQ(StoredText(1), "first\r\n");
}

TEST_F(OutboundTest, TheAreaBeingReadIsCurrentAgainAfterTheViewer) {
  StoreReply("CHAT", "All", "elsewhere");
  ASSERT_TRUE(Packet().SelectArea("1"));
  Key(ui::kEnter);  // the viewer makes CHAT current
  Key(ui::kEsc);
  Key(ui::kEsc);
  RunManager();
  ASSERT_NE(Packet().CurrentAreaRecord(), nullptr);
  EXPECT_EQ(platform::FieldText(Packet().CurrentAreaRecord()->areaNumber), "1");
}

TEST(PgpArgsTest, EachOperationsArgumentsWithOneArgumentPerUserId) {
  const entry::PgpSettings s{"/home/u/.gnupg", "Demo User <demo@example.org>"};
  using V = std::vector<std::string>;
  EXPECT_EQ(entry::PgpImportArgs(s, "in"), (V{"gpg", "--homedir", "/home/u/.gnupg", "--import", "in"}));
  EXPECT_EQ(entry::PgpExportArgs(s, "Demo User", "out"),
            (V{"gpg", "--homedir", "/home/u/.gnupg", "--armor", "--output", "out", "--export", "Demo User"}));
  EXPECT_EQ(entry::PgpClearSignArgs(s, "in", "out"), (V{"gpg", "--homedir", "/home/u/.gnupg", "--output", "out",
                                                        "--clearsign", "-u", "Demo User <demo@example.org>", "in"}));
  EXPECT_EQ(entry::PgpSignEncryptArgs(s, "Bob von Builder", "in", "out"),
            (V{"gpg", "--homedir", "/home/u/.gnupg", "--output", "out", "--sign", "--encrypt", "--armor", "-r",
               "Bob von Builder", "-u", "Demo User <demo@example.org>", "in"}));
  EXPECT_EQ(entry::PgpDecryptArgs(entry::PgpSettings{}, "in", "out"), (V{"gpg", "--decrypt", "-o", "out", "in"}));
}

// A key ring of its own with a key without passphrase, made for the test.
class PgpTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    home_ = tmp.dir() + "gnupg";
    std::filesystem::create_directories(home_);
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
    ASSERT_EQ(Gpg({"--quick-gen-key", "Test User <test@example.org>", "default", "default", "never"}), 0);
    platform::SetFieldText(config::Cfg().pgpPath, home_ + "/");
    platform::SetFieldText(config::Cfg().pgpUserId, "Test User <test@example.org>");
    platform::SetFieldText(config::Cfg().workDir, tmp.dir());
  }
  void TearDown() override {
    platform::RunArgv({"gpgconf", "--homedir", home_, "--kill", "all"}, true);
    EntryTest::TearDown();
  }
  int Gpg(std::vector<std::string> args) {
    std::vector<std::string> argv = {"gpg", "--homedir",       home_,     "--batch", "--passphrase",
                                     "",    "--pinentry-mode", "loopback"};
    argv.insert(argv.end(), args.begin(), args.end());
    return platform::RunArgv(argv, true);
  }
  std::string Read(const std::string& path) {
    std::string text;
    entry::ReadWholeFile(path, text);
    return text;
  }
  // A file as a message from a board holds it: CR LF line ends.
  void ToCrLf(const std::string& path) {
    std::string text, out;
    entry::ReadWholeFile(path, text);
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    entry::WriteWholeFile(path, out);
  }
  std::string home_;
};

TEST_F(PgpTest, ClearSignedTextVerifiesAndAFailedRunLeavesTheText) {
  const std::string message = tmp.file("message.txt");
  entry::WriteWholeFile(message, "Signed words\r\n");
  ASSERT_TRUE(entry::PgpSign(message));
  EXPECT_NE(Read(message).find("BEGIN PGP SIGNED MESSAGE"), std::string::npos);
  EXPECT_EQ(Gpg({"--verify", message}), 0);

  // A signer the key ring does not know: gpg fails, the text stays as it was, even with the output of an
  // earlier run left behind.
  entry::WriteWholeFile(message, "Plain words\r\n");
  entry::WriteWholeFile(entry::PgpWorkDir() + "cor_pgp.asc", "-----BEGIN PGP SIGNED MESSAGE-----\r\nstale\r\n");
  platform::SetFieldText(config::Cfg().pgpUserId, "Nobody Known");
  Key(' ');  // the error
  EXPECT_FALSE(entry::PgpSign(message));
  EXPECT_EQ(Read(message), "Plain words\r\n");
}

TEST_F(PgpTest, WithoutGpgTheErrorSaysSoAndTheTextStays) {
  const std::string message = tmp.file("message.txt");
  entry::WriteWholeFile(message, "Words\r\n");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", tmp.dir().c_str(), 1);  // no gpg there
  console().RecordScreens(true);
  Key(' ');  // the one error window
  const bool signedIt = entry::PgpSign(message);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(signedIt);
  EXPECT_TRUE(console().SawText("Error running gpg!"));
  EXPECT_EQ(console().PendingInput(), 0u);
  EXPECT_EQ(Read(message), "Words\r\n");
}

TEST_F(PgpTest, ThePublicKeyBlockIsAppended) {
  const std::string message = tmp.file("message.txt");
  entry::WriteWholeFile(message, "My key:\r\n");
  Key(ui::kEnter);  // the user id as the settings have it
  ASSERT_TRUE(entry::PgpAppendPublicKey(message));
  const std::string text = Read(message);
  EXPECT_EQ(text.rfind("My key:\r\n\r\n-----BEGIN PGP PUBLIC KEY BLOCK-----", 0), 0u) << text;
  // No user id: nothing is run and the text stays.
  entry::WriteWholeFile(message, "Plain\r\n");
  Key(ui::kEsc);
  Key(' ');  // the notice
  EXPECT_FALSE(entry::PgpAppendPublicKey(message));
  EXPECT_EQ(Read(message), "Plain\r\n");
}

TEST_F(PgpTest, EncryptedTextDecryptsToTheMessage) {
  const std::string message = tmp.file("message.txt");
  entry::WriteWholeFile(message, "Secret words\r\n");
  Keys("Test User");  // the recipient, blanks and all
  Key(ui::kEnter);
  ASSERT_TRUE(entry::PgpSignAndEncrypt(message, ""));
  EXPECT_NE(Read(message).find("BEGIN PGP MESSAGE"), std::string::npos);
  const std::string out = tmp.file("out.txt");
  ASSERT_EQ(Gpg({"--output", out, "--decrypt", message}), 0);
  EXPECT_EQ(Read(out), "Secret words\r\n");
  // Decrypting the shown message: its text is the encrypted message.
  ToCrLf(message);
  ASSERT_TRUE(Packet().LoadTextFile(message));
  const std::string decrypted = entry::PgpDecryptedPath();
  EXPECT_EQ(decrypted.find(platform::FieldText(config::Cfg().replyWorkDir)), std::string::npos);
  ASSERT_TRUE(entry::PgpDecryptAnswered(decrypted));
  EXPECT_NE(Read(decrypted).find("Secret words"), std::string::npos);
}

TEST_F(PgpTest, AnEncryptedMessageIsDecryptedBeforeItIsQuoted) {
  const std::string plain = tmp.file("plain.txt"), encrypted = tmp.file("encrypted.asc");
  entry::WriteWholeFile(plain, "Secret words\n");
  ASSERT_EQ(
      Gpg({"--armor", "--trust-model", "always", "--encrypt", "-r", "test@example.org", "--output", encrypted, plain}),
      0);
  // The board's packet holds the encrypted message.
  builders::BwPacket p = testsupport::EntryBwPacket();
  p.areas[0].messages.push_back(testsupport::BwMsg("Olli Rantanen", "Demo User", "Secret", Read(encrypted)));
  Packet().Close();
  model::CurrentPacket().reset();
  std::filesystem::remove(Work(p.baseName + ".xti"));
  ASSERT_EQ(Open(p), model::kOpenOk);
  model::CurrentPacket() = std::move(packet);
  Packet().OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{});
  Show("1", 5);
  constexpr uint8_t kAltG = 34;
  Ext(kAltG);  // the PGP menu: decrypt the answered message
  Key('d');
  Key(ui::kEnter);
  Ext(ui::scan::F10);
  EditorTypes("");
  SaveFromMenu();
  EXPECT_TRUE(Enter(ReplyToShown("MAIN")));
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_NE(StoredText(1).find("Secret words"), std::string::npos) << StoredText(1);
  EXPECT_EQ(StoredText(1).find("BEGIN PGP MESSAGE"), std::string::npos) << StoredText(1);
  EXPECT_FALSE(std::filesystem::exists(entry::PgpDecryptedPath()));
  for (const auto& f : std::filesystem::directory_iterator(replyDir))
    EXPECT_EQ(f.path().filename().string().find("cor_pgp"), std::string::npos) << f.path();
}

TEST_F(PgpTest, KeysInAMessageGoIntoTheKeyRing) {
  // A second key ring exports its key; the message holding it is added to ours.
  const std::string other = tmp.dir() + "other";
  std::filesystem::create_directories(other);
  std::filesystem::permissions(other, std::filesystem::perms::owner_all);
  const std::string block = tmp.file("key.asc");
  ASSERT_EQ(platform::RunArgv({"gpg", "--homedir", other, "--batch", "--passphrase", "", "--pinentry-mode", "loopback",
                               "--quick-gen-key", "Other Person <other@example.org>", "default", "default", "never"},
                              true),
            0);
  ASSERT_EQ(
      platform::RunArgv({"gpg", "--homedir", other, "--armor", "--output", block, "--export", "Other Person"}, true),
      0);
  platform::RunArgv({"gpgconf", "--homedir", other, "--kill", "all"}, true);
  ToCrLf(block);
  ASSERT_TRUE(Packet().LoadTextFile(block));
  EXPECT_NE(Gpg({"--list-keys", "other@example.org"}), 0);
  ASSERT_TRUE(entry::PgpAddKeys());
  EXPECT_EQ(Gpg({"--list-keys", "other@example.org"}), 0);
}

}  // namespace
