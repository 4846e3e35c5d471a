/*
 * Covers the render target with a plain card while the given function reports an open ad. The card
 * registers itself as an overlay when built and removes itself when destroyed, so the world has to
 * outlive it. It stores no ad: each draw asks the function afresh, and the card disappears once
 * that answers with nothing.
 */
#include "native/ad_card.hpp"

#include <climits>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/text/text_painter.hpp"

namespace native {

namespace {

const engine::Color kCard{0.96f, 0.96f, 0.94f, 1.0f};
const engine::Color kInk{0.17f, 0.23f, 0.33f, 1.0f};

}  // namespace

AdCard::AdCard(engine::World& world, std::function<std::optional<OpenAd>()> openAd)
    : world_(world), openAd_(std::move(openAd)) {
  engine::RenderSystem::Of(world_).AddOverlay(this);
}

AdCard::~AdCard() { engine::RenderSystem::Of(world_).RemoveOverlay(this); }

// Under the immediate-mode layer (the debug tools stay usable over an ad), over everything else.
int AdCard::OverlayOrder() const { return INT_MAX - 1; }

std::string AdCard::Countdown(std::int64_t framesLeft) {
  // Rounds up at 60 frames to the second, so 61 frames show 2, a single frame still shows 1, and 0
  // shows only when no frames are left.
  const std::int64_t seconds = framesLeft <= 0 ? 0 : (framesLeft + 59) / 60;
  return "closes in " + std::to_string(seconds);
}

void AdCard::DrawOverlay(const engine::RenderContext& context, const engine::Camera& /*camera*/) {
  // An empty function counts as no ad, since calling it would throw.
  const std::optional<OpenAd> ad = openAd_ ? openAd_() : std::nullopt;
  if (!ad) return;
  context.target.Clear(kCard);
  const float width = static_cast<float>(context.target.Width());
  const float height = static_cast<float>(context.target.Height());
  engine::TextEngine& text = engine::TextEngine::Of(world_);
  auto line = [&](const std::string& s, float top, float sizeOfHeight) {
    engine::TextSettings settings;
    // Sizes follow the target height: at 1000 pixels a share of 0.035 gives font size 35. The
    // lower bound keeps a tiny target from rounding down to 0.
    settings.fontSize = std::max(1, static_cast<int>(std::lround(height * sizeOfHeight)));
    settings.alignment = engine::TextAnchor::MiddleCenter;
    settings.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    // Nine tenths of the width, shifted right by a twentieth when drawn, leaves equal margins on
    // both sides.
    settings.width = width * 0.9f;
    settings.height = height * sizeOfHeight * 1.6f;
    engine::TextLayout layout;
    text.Layout(s, settings, layout);
    engine::TextPainter::Draw(context.target, text.Atlas(), layout, engine::Affine2D::Translation(width * 0.05f, top),
                              kInk, context.clip);
  };
  // Tops and sizes are shares of the height: at 1000 pixels the title box runs from 300 to 460 and
  // the place starts at 480.
  line("Ad", height * 0.30f, 0.10f);
  line(ad->place, height * 0.48f, 0.035f);
  line(Countdown(ad->framesLeft), height * 0.58f, 0.035f);
}

}  // namespace native
