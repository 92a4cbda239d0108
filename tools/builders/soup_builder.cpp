#include "tools/builders/soup_builder.h"

#include <cstdio>

#include "platform/files.h"
#include "tools/builders/archive.h"

namespace builders {

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  platform::File file;
  return file.Open(path, "wb") && file.Write(bytes) && file.Flush();
}

std::string BigEndian32(uint32_t n) { return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)}; }

// A mailbox escapes body lines that would read as a separator.
std::string EscapedFromLines(const std::string& article) {
  std::string out;
  for (size_t at = 0; at < article.size();) {
    const size_t lf = article.find('\n', at);
    const size_t next = lf == std::string::npos ? article.size() : lf + 1;
    if (article.compare(at, 5, "From ") == 0) out += '>';
    out.append(article, at, next - at);
    at = next;
  }
  return out;
}

std::string MailboxAddress(const std::string& from) {
  const size_t open = from.find('<'), close = from.find('>');
  if (open != std::string::npos && close != std::string::npos && close > open)
    return from.substr(open + 1, close - open - 1);
  return from.substr(0, from.find(' '));
}

std::string Flat(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n') c = ' ';
  return text;
}

}  // namespace

std::string SoupArticle(const SoupMessage& m) {
  if (m.article) return *m.article;
  std::string out = "From: " + m.from + "\n";
  if (!m.newsgroups.empty()) out += "Newsgroups: " + m.newsgroups + "\n";
  if (!m.to.empty()) out += "To: " + m.to + "\n";
  out += "Subject: " + m.subject + "\n";
  out += "Date: " + m.date + "\n";
  if (!m.messageId.empty()) out += "Message-ID: " + m.messageId + "\n";
  if (!m.references.empty()) out += "References: " + m.references + "\n";
  if (m.lines) out += "Lines: " + std::to_string(*m.lines) + "\n";
  out += m.extraHeaders;
  return out + "\n" + m.body;
}

std::string SoupMessageBytes(char format, const SoupMessage& message) {
  const std::string article = SoupArticle(message);
  switch (format) {
    case 'u':
      return "#! rnews " + std::to_string(article.size()) + "\n" + article;
    case 'm':
      return "From " + MailboxAddress(message.from) + " Mon Jan  4 10:00:00 2027\n" + EscapedFromLines(article);
    case 'M':
      return "\x01\x01\x01\x01\n" + article + "\x01\x01\x01\x01\n";
    default:
      return BigEndian32(uint32_t(article.size())) + article;
  }
}

std::string SoupIndexLine(char indexLetter, uint64_t offset, const SoupMessage& m, uint64_t length) {
  std::string line = std::to_string(offset) + "\t" + Flat(m.subject) + "\t" + Flat(m.from) + "\t" + Flat(m.date);
  if (indexLetter == 'c') line += "\t" + m.messageId + "\t" + Flat(m.references);
  return line + "\t" + std::to_string(length) + "\t" + std::to_string(m.lines.value_or(0)) + "\n";
}

std::vector<std::string> WriteSoupPacket(const SoupPacket& packet, const std::string& dir) {
  std::vector<std::string> written;
  if (!packet.noAreasFile) {
    std::string areas;
    if (packet.areasFile) {
      areas = *packet.areasFile;
    } else {
      for (const SoupArea& area : packet.areas) areas += area.prefix + "\t" + area.name + "\t" + area.encoding + "\n";
    }
    if (!WriteFile(dir + "AREAS", areas)) return {};
    written.push_back(dir + "AREAS");
  }
  for (const SoupArea& area : packet.areas) {
    const char format = area.encoding.empty() ? 'u' : area.encoding[0];
    const char indexLetter = area.encoding.size() > 1 ? area.encoding[1] : 'n';
    std::string msg, idx;
    for (const SoupMessage& m : area.messages) {
      const std::string bytes = SoupMessageBytes(format, m);
      const uint64_t separator = (format == 'b' || format == 'B') ? 4 : bytes.find('\n') + 1;
      const uint64_t closing = format == 'M' ? 5 : 0;  // the MMDF line that ends the message
      const uint64_t at = msg.size() + (area.indexPastSeparator ? separator : 0);
      idx += SoupIndexLine(indexLetter, at, m, bytes.size() - separator - closing);
      msg += bytes;
    }
    if (area.messageFile) msg = *area.messageFile;
    if (!area.noMessageFile) {
      if (!WriteFile(dir + area.prefix + ".MSG", msg)) return {};
      written.push_back(dir + area.prefix + ".MSG");
    }
    if (area.indexFile) {
      if (!WriteFile(dir + area.prefix + ".IDX", idx)) return {};
      written.push_back(dir + area.prefix + ".IDX");
    }
  }
  return written;
}

bool ZipSoupPacket(const SoupPacket& packet, const std::string& scratchDir, const std::string& archive) {
  const std::vector<std::string> files = WriteSoupPacket(packet, scratchDir);
  if (files.empty()) return false;
  platform::RemoveFile(archive);
  return ZipFiles(archive, files);
}

bool WriteBenchSoup(const std::string& dir, int messages, int areas) {
  std::string list;
  for (int a = 0; a < areas; ++a) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%07d", a + 1);
    const std::string group = "bench.group" + std::to_string(a + 1);
    list += std::string(prefix) + "\t" + group + "\tun\n";
    platform::File out;
    if (!out.Open(dir + prefix + ".MSG", "wb")) return false;
    const int count = messages / areas + (a < messages % areas ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      SoupMessage m;
      m.from = "Poster " + std::to_string(i % 97) + " <poster" + std::to_string(i % 97) + "@example.org>";
      m.subject = "Article " + std::to_string(i + 1) + " of " + group;
      m.newsgroups = group;
      m.messageId = "<" + std::to_string(a) + "." + std::to_string(i) + "@bench.example.org>";
      if (i > 0) m.references = "<" + std::to_string(a) + "." + std::to_string(i - 1) + "@bench.example.org>";
      m.lines = 6;
      m.body = "This is the text of a benchmark article.\nIt has a few lines, as most articles do.\n\n"
               "> and a quote\nand an answer to it.\n-- \nsignature\n";
      if (!out.Write(SoupMessageBytes('u', m))) return false;
    }
    if (!out.Flush()) return false;
  }
  return WriteFile(dir + "AREAS", list);
}

}  // namespace builders
