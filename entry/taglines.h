// Taglines: the one-line sayings added after "... " at the end of a message, taken at random or from a
// list of a tagline file, typed by hand or handed over by an external tagline manager; and the
// signature file appended after the text.
#pragma once

#include <cstdint>
#include <string>

namespace entry {

enum TaglineUsage : uint8_t {
  kTaglineNone = 0,
  kTaglineRandom = 1,
  kTaglinePrompt = 2,
  kTaglineManual = 3,
  kTaglineExternal = 4,
};

struct TaglineSettings {
  uint8_t usage = kTaglinePrompt;
  std::string fileName;     // the tagline file
  std::string messageFile;  // where a tagline for the message is appended
};
// The usage and the tagline file of the resolved preferences (the file name expanded as a template)
// and the configured message temp file.
TaglineSettings CurrentTaglineSettings();

// Chooses a tagline by the usage. With add it is appended to the message file as "... " and the text
// (expanded as a template); without, the choice is always random and the tagline is only remembered for
// the TAG macro. Either way the expanded tagline becomes the TAG value.
void ChooseTagline(bool add);
void ChooseTagline(bool add, const TaglineSettings& settings);

// The window for typing a tagline: the text (empty after Esc) and whether its "add to the tagline
// file" box was checked.
bool EnterTagline(std::string& text);

// Lets the GETTAG macro choose a tagline (a given format names the tagline file for that choice).
void InstallTaglineMacro();

// Appends the signature file's lines to the message file (a line starting with character 26 ends it).
// False when either file cannot be opened.
bool AppendSignature(const std::string& messageFile, const std::string& signatureFile);
// The same with the resolved preference's signature file (expanded as a template).
bool AppendSignature(const std::string& messageFile);

}  // namespace entry
