/*
 * Parses a drawing once with librsvg, then draws or measures single elements of it as often as
 * asked. Open builds the handle that Render and InkRect share, and both fit the drawing into the
 * same width x height viewport, so a measured rectangle and rendered texels use one coordinate
 * system. Render goes through a temporary cairo surface, whose premultiplied pixels are converted
 * one by one into the output image. Failures come back as a message in `error`, and `out` is
 * replaced only after drawing has succeeded.
 */
#include "tools/levelsmith/svg_renderer.hpp"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <cstring>

namespace levelsmith {

struct SvgRenderer::Handle {
  RsvgHandle* rsvg = nullptr;
  ~Handle() {
    if (rsvg) g_object_unref(rsvg);
  }
};

// Defined here, where Handle is a complete type, because the unique_ptr has to be able to delete
// it.
SvgRenderer::~SvgRenderer() = default;

namespace {
// Takes ownership of `e` and frees it, so the caller must not touch it afterwards; the fallback
// serves when there is no message.
std::string TakeError(GError* e, const char* fallback) {
  std::string text = e && e->message ? e->message : fallback;
  if (e) g_error_free(e);
  return text;
}
}  // namespace

std::unique_ptr<SvgRenderer> SvgRenderer::Open(const std::string& text, const std::string& baseFile, std::string& error) {
  std::unique_ptr<SvgRenderer> renderer(new SvgRenderer());
  renderer->handle_ = std::make_unique<Handle>();
  RsvgHandle* handle = rsvg_handle_new_with_flags(RSVG_HANDLE_FLAGS_NONE);
  renderer->handle_->rsvg = handle;
  GFile* base = g_file_new_for_path(baseFile.c_str());
  // The base has to be set before the stream is read, since references are resolved during
  // loading.
  rsvg_handle_set_base_gfile(handle, base);
  g_object_unref(base);
  // The stream borrows the bytes of `text` without copying, so it is read to the end and released
  // before Open returns.
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GError* e = nullptr;
  gboolean ok = rsvg_handle_read_stream_sync(handle, stream, nullptr, &e);
  g_object_unref(stream);
  if (!ok) {
    error = TakeError(e, "librsvg refused the drawing");
    return nullptr;
  }
  rsvg_handle_set_dpi(handle, 96.0);
  return renderer;
}

bool SvgRenderer::Render(const std::string& id, int width, int height, int x0, int y0, int windowWidth, int windowHeight,
                         engine::RgbaImage& out, std::string& error) const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth, windowHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    error = "cairo could not make a " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight) + " surface";
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  // Canvas texel (x0, y0) lands on surface pixel (0, 0). The viewport keeps the full canvas size,
  // so the window never changes the scale.
  cairo_translate(cr, -x0, -y0);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GError* e = nullptr;
  const std::string ref = "#" + id;
  gboolean ok = rsvg_handle_render_layer(handle_->rsvg, cr, id.empty() ? nullptr : ref.c_str(), &viewport, &e);
  cairo_destroy(cr);
  if (!ok) {
    cairo_surface_destroy(surface);
    error = TakeError(e, "librsvg could not render it");
    return false;
  }
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  out = engine::RgbaImage(windowWidth, windowHeight);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < windowHeight; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < windowWidth; ++x) {
      std::uint32_t argb;
      std::memcpy(&argb, row + x * 4, 4);  // native-endian premultiplied 0xAARRGGBB
      const unsigned a = argb >> 24;
      std::uint8_t* p = out.At(x, y);
      p[3] = static_cast<std::uint8_t>(a);
      if (a == 0) {
        p[0] = p[1] = p[2] = 0;
        continue;
      }
      // Back to straight alpha, rounded.
      auto straight = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
      // With alpha 128, a premultiplied 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 was
      // handled above, so the division is always defined.
      p[0] = straight((argb >> 16) & 0xFF);
      p[1] = straight((argb >> 8) & 0xFF);
      p[2] = straight(argb & 0xFF);
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

bool SvgRenderer::InkRect(const std::string& id, int width, int height, double rect[4], std::string& error) const {
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  RsvgRectangle ink{}, logical{};
  GError* e = nullptr;
  const std::string ref = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle_->rsvg, ref.c_str(), &viewport, &ink, &logical, &e)) {
    error = TakeError(e, "librsvg could not measure it");
    return false;
  }
  rect[0] = ink.x;
  rect[1] = ink.y;
  rect[2] = ink.width;
  rect[3] = ink.height;
  return true;
}

}  // namespace levelsmith
