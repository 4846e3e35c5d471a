/*
 * Forwards each static call to the preference store that the current world provides as a service,
 * holding no state of its own.
 */
#include "engine/storage/preferences.hpp"

#include "engine/core/world.hpp"
#include "engine/storage/preference_store.hpp"

namespace engine {

namespace {
// The service is looked up on every call rather than cached, so calls made after the current world
// changes reach the new world's store. Keeping the returned reference would tie a caller to the
// old one.
PreferenceStore& Store() { return World::Current().Service<PreferenceStore>(); }
}  // namespace

bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) { return Store().GetString(key, defaultValue); }
void Preferences::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
int Preferences::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Preferences::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void Preferences::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
bool Preferences::Save() { return Store().Save(); }

}  // namespace engine
