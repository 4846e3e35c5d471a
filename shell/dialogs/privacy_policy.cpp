/*
 * Keeps one process-wide host name, from which the privacy page's address is built. LoadFile
 * passes the setting it reads to SetHost, and SetHost stores it only when IsPlainHostName accepts
 * it, falling back to the default otherwise.
 */
#include "shell/dialogs/privacy_policy.hpp"

#include <cctype>
#include <optional>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

bool PrivacyPolicy::IsPlainHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelStart = 0;
  // Runs one step past the last character so that the final label is checked like those ended by a
  // dot. For "a.-b", i = 1 closes "a" and i = 4 closes "-b", which is refused for its leading
  // hyphen.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      const unsigned char c = static_cast<unsigned char>(host[i]);
      if (!std::isalnum(c) && c != '-') return false;
      continue;
    }
    const std::size_t length = i - labelStart;
    // Must come before the hyphen test: with a leading dot i is 0, and host[i - 1] would read
    // before the string.
    if (length == 0 || length > 63) return false;
    if (host[labelStart] == '-' || host[i - 1] == '-') return false;
    labelStart = i + 1;
  }
  return true;
}

bool PrivacyPolicy::SetHost(const std::string& host) {
  if (!IsPlainHostName(host)) {
    engine::Log::Error("Privacy policy host \"" + host + "\" is not a plain host name; using " + kDefaultHost);
    host_ = kDefaultHost;
    return false;
  }
  host_ = host;
  return true;
}

void PrivacyPolicy::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With an error code passed in, a failed check does not throw; it counts as a missing file and
  // leaves the host as it was.
  if (!std::filesystem::exists(file, ec)) return;
  std::string why;
  std::optional<std::string> text = engine::Files::ReadAllText(file.string(), &why);
  std::optional<engine::JsonValue> json = text ? engine::Json::Parse(*text, &why) : std::nullopt;
  if (!json || !json->is_object() || !json->contains("host") || !(*json)["host"].is_string()) {
    engine::Log::Error(file.string() + ": no text \"host\" can be read (" + (why.empty() ? "wrong shape" : why) + "); using the privacy host " + kDefaultHost);
    host_ = kDefaultHost;
    return;
  }
  SetHost((*json)["host"].get<std::string>());
}
