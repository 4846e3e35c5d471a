/*
 * Supplies the kit's clock readings, error reporting, JSON parsing and a few engine lookups as
 * functions that keep no state of their own. Failures are mostly turned into plain values such as
 * an empty text or a discarded JSON value, so callers have to test for them.
 */
#include "kit/util/qv_utils.hpp"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/assets/json.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/ui/canvas.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/managers/qv_manager.hpp"

#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/services/qv_error_report_scope.hpp"

namespace YorvoKitInternal {

namespace {
// Prefers the current world's wall clock and falls back to the system clock, so a timestamp can be
// had with no world running.
std::int64_t NowMs() {
  if (engine::World* world = engine::World::TryCurrent()) return world->GetWallClock().UtcNowMilliseconds();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::int64_t QVUtils::currentTimestamp() {
  // The two branches differ because integer division cuts towards zero: 1499 gives 1 and 1500
  // gives 2, while -1500 gives -1 and -1501 gives -2.
  std::int64_t ms = NowMs();
  // Rounded to the nearest second (halves up), also before 1970.
  return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 499) / 1000);
}

std::int64_t QVUtils::currentTimestampMs() { return NowMs(); }

void QVUtils::HandleError(const std::string& text) {
  YorvoKitDebug::LogError(text);
  // An error raised while TrackEvent below is running finds the scope active and ends after its
  // log line, so reporting cannot call itself without end.
  if (QVErrorReportScope::Active()) return;
  QVErrorReportScope scope;
  QVBridgeManager::Instance().TrackEvent("qv_tarnell_exception", 0, 0, 0, 0, text, "", "", "");
}

std::string QVUtils::ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return "no exception";
  try {
    // Rethrowing is the way to reach the object behind an exception_ptr and learn whether it is a
    // std::exception.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string QVUtils::StackTrace(const std::exception_ptr&) { return "n/a"; }

nlohmann::ordered_json QVUtils::ParseJson(std::string_view json, bool allowExceptions) {
  std::string error;
  if (!engine::Json::CheckDepth(json, &error)) {
    if (allowExceptions) throw std::runtime_error(error);
    return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
  }
  // With allowExceptions false the caller checks is_discarded() before reading the result, as no
  // error text is handed back.
  return nlohmann::ordered_json::parse(json, nullptr, allowExceptions);
}

std::string QVUtils::Demangled(const char* mangled) {
  int status = 0;
  // With a null buffer the function allocates the result with malloc, so it is copied into the
  // string and then released with std::free, not delete.
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || !out) return mangled;
  std::string text(out);
  std::free(out);
  return text;
}

void QVUtils::SetupCanvas(engine::Canvas* canvas) {
  if (!canvas) return;
  const auto& config = QVManager::Instance().Config();
  canvas->SetSortingOrder(config ? config->canvasSortingOrder : YorvoKitConfig().canvasSortingOrder);
}

std::string QVUtils::GetScriptingDefineSymbols() {
  constexpr const char* kPath = "YorvoKit/yorvokit_platform_defines";
  auto text = engine::Resources::Load<engine::TextAsset>(kPath);
  // The caller gets the same empty string for a missing resource as for an empty one; just the log
  // line tells them apart.
  if (!text) {
    YorvoKitDebug::LogError(std::string("[QVUtils] Platform defines not found: ") + kPath);
    return {};
  }
  return std::string(text->Text());
}


}  // namespace YorvoKitInternal
