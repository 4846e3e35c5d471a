#pragma once
// The publisher's privacy-policy page: "https://" + host + "/privacy-policy". The host is a setting
// of the game (content/settings/privacy.json, "host"); a host that is not a plain host name is
// refused with an error naming it, and the default stays. Process-wide, reset by tests.

#include <filesystem>
#include <string>

class PrivacyPolicy {
 public:
  // A reserved example host: nothing real answers for it.
  static constexpr const char* kDefaultHost = "privacy.example.com";

  static const std::string& Host() { return host_; }
  static std::string Url() { return "https://" + host_ + "/privacy-policy"; }
  // Takes the host when it is a plain host name (letters, digits and inner hyphens in dot-separated
  // labels of at most 63 characters, 253 in all); otherwise an error naming it and the default.
  static bool SetHost(const std::string& host);
  // Reads "host" from a JSON settings file; a missing file keeps the default silently, a broken one
  // with an error naming the file.
  static void LoadFile(const std::filesystem::path& file);
  static bool IsPlainHostName(const std::string& host);
  static void Reset() { host_ = kDefaultHost; }

 private:
  static inline std::string host_ = kDefaultHost;
};
