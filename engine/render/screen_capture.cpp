/*
 * Hands the path to the current world's render system, which captures at its next render phase.
 */
#include "engine/render/screen_capture.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) { RenderSystem::Of(World::Current()).RequestCapture(path); }

}  // namespace engine
