/*
 * Copies the build's application key into a newly made shared configuration before YorvoKit::init
 * receives it, so init sees the key.
 */
#include "shell/startup/yorvo_kit_app.hpp"

#include <memory>
#include <string>

#include "kit/config/yorvo_kit_build_settings.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/yorvo_kit.hpp"

void YorvoKitApp::init() {
  auto config = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
  config->appKey = std::string(YorvoKitInternal::YorvoKitBuildSettings::AppKey());
  YorvoKit::init(config);
}
