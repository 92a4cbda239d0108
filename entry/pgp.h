// PGP through GnuPG: the keys of a message into the key ring, the user's public key appended to a
// message, clear-signing, signing and encrypting, and decrypting the answered message before it is
// quoted. gpg runs with the user's terminal, so that it asks for the passphrase itself; the program never
// sees it. Its input and output files lie in a private directory of the work directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace entry {

struct EntrySession;

// The GnuPG home (pgpPath when set, else GnuPG's own) and the user id the operations sign with.
struct PgpSettings {
  std::string home;    // empty: gpg's default home
  std::string userId;  // empty: gpg's default key
};
PgpSettings CurrentPgpSettings();

// The argument lists; a user id or a recipient is one argument however many blanks it holds.
std::vector<std::string> PgpImportArgs(const PgpSettings& s, const std::string& input);
std::vector<std::string> PgpExportArgs(const PgpSettings& s, const std::string& userId, const std::string& output);
std::vector<std::string> PgpClearSignArgs(const PgpSettings& s, const std::string& input, const std::string& output);
std::vector<std::string> PgpSignEncryptArgs(const PgpSettings& s, const std::string& recipient,
                                            const std::string& input, const std::string& output);
std::vector<std::string> PgpDecryptArgs(const PgpSettings& s, const std::string& input, const std::string& output);

// The private directory of the PGP files (made when missing, only the user may enter it).
std::string PgpWorkDir();
// Where the decrypted answered message is written for quoting.
std::string PgpDecryptedPath();

// The operations. Each tells the user when gpg could not be run or failed, and then changes nothing.
// PgpAddKeys: the keys in the shown message (its text lines) go into the key ring.
bool PgpAddKeys();
// Asks for a user id and appends its public key block to the message file.
bool PgpAppendPublicKey(const std::string& messageFile);
// Replaces the message file by its clear-signed text.
bool PgpSign(const std::string& messageFile);
// Asks for the recipient (starting with addressee) and replaces the message file by the signed and
// encrypted text.
bool PgpSignAndEncrypt(const std::string& messageFile, const std::string& addressee);
// The shown (answered) message decrypted into path.
bool PgpDecryptAnswered(const std::string& path);

// The PGP menu of message entry: toggles the choices (kPgp* of entry/entrysession.h).
void ChoosePgpOptions(EntrySession& s);

}  // namespace entry
