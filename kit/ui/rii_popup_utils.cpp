/*
 * Turns a picture address into a sprite and hands it to a callback. LoadSprite sorts the address:
 * blank text and resource paths are answered before it returns, while a web address goes to the
 * LoadSpriteFromUrl routine, started on the component that ActiveRunner picks. The callback moves
 * along with the request, so for a web address it runs later, from inside that routine.
 */
#include "kit/ui/rii_popup_utils.hpp"

#include <cctype>

#include "engine/assets/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/texture_download.hpp"
#include "engine/render/sprite.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace {

bool IsBlank(const std::string& s) {
  for (unsigned char c : s) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

engine::Component* RIIPopupUtils::ActiveRunner(engine::Component* runner) {
  if (!runner) return nullptr;
  // The first step looks at the runner's own object, where the runner itself wins over its sibling
  // components; each later step looks one parent higher.
  for (engine::Transform* t = &runner->GetTransform(); t; t = t->Parent()) {
    if (t == &runner->GetTransform() && runner->IsActiveAndEnabled()) return runner;
    for (const auto& c : t->GetGameObject().Components()) {
      if (c->IsActiveAndEnabled()) return c.get();
    }
  }
  return nullptr;
}

void RIIPopupUtils::LoadSprite(engine::Component* runner, const std::string& url, SpriteHandler onLoaded) {
  if (IsBlank(url)) {
    if (onLoaded) onLoaded(nullptr);
    return;
  }
  if (StartsWith(url, "http:") || StartsWith(url, "https:")) {
    engine::Component* active = ActiveRunner(runner);
    if (!active) {
      YorvoKitInternal::YorvoKitDebug::LogError("Image load failed: " + url + "\nno active runner for the download, url: " + url);
      if (onLoaded) onLoaded(nullptr);
      return;
    }
    // The routine takes the address by value, because the caller's string may be gone before the
    // download ends.
    active->StartRoutine(LoadSpriteFromUrl(active->GetWorld(), url, std::move(onLoaded)));
    return;
  }
  // "res:icons/coin" is looked up as "icons/coin"; a path without the prefix goes to the store
  // unchanged.
  std::string path = StartsWith(url, "res:") ? url.substr(4) : url;
  // The store refuses unsafe paths with its own line and answers a missing resource with nothing.
  auto sprite = engine::Resources::Load<engine::Sprite>(path);
  if (onLoaded) onLoaded(std::move(sprite));
}

engine::Routine RIIPopupUtils::LoadSpriteFromUrl(engine::World& world, std::string url, SpriteHandler onLoaded) {
  engine::HttpRequest request = engine::HttpRequest::Get(url, timeoutSeconds);
  request.redirectLimit = kMaxRedirects;
  request.maxBytes = kMaxBytes;
  // Held by the routine's frame only: a routine stopped before the answer drops it, which aborts it.
  std::shared_ptr<engine::TextureDownload> download =
      engine::TextureDownload::Start(engine::HttpClient::Of(world), std::move(request), kMaxSide, kMaxSide);
  // A plain pointer keeps the wait condition from becoming a second owner, which would hold the
  // download alive after the frame is dropped.
  engine::TextureDownload* watched = download.get();
  co_await engine::WaitUntil([watched] { return watched->IsDone(); });
  if (download->Succeeded()) {
    auto sprite = engine::Sprite::FromTexture(download->GetTexture());
    if (onLoaded) onLoaded(std::move(sprite));
    co_return;
  }
  YorvoKitInternal::YorvoKitDebug::LogError("Image load failed: " + url + "\n" + download->ErrorText() +
                                            ", url: " + download->Url());
  if (onLoaded) onLoaded(nullptr);
}
