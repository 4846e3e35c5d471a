// Shaping and laying out 1,000 characters with a warm atlas: wrapped, centred text at 20 pixels in a
// 300-pixel column, the atlas already holding every glyph. Goal: under 0.3 ms per layout in the
// release build. A Latin text and a mixed Latin, Cyrillic and CJK one (font fallback on every run).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/text/text_engine.hpp"

namespace {

// `piece` repeated, cut at a character boundary once the text holds `characters` characters.
std::string Repeat(const std::string& piece, std::size_t characters) {
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; count < characters; i = (i + 1) % piece.size()) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if ((c & 0xC0) != 0x80) ++count;
    out += piece[i];
    // finish the multi-byte character just started
    while (count == characters && (static_cast<unsigned char>(piece[(i + 1) % piece.size()]) & 0xC0) == 0x80) {
      i = (i + 1) % piece.size();
      out += piece[i];
    }
  }
  return out;
}

void LayOut(benchmark::State& state, const std::string& text) {
  engine::TextEngine engine;
  engine::TextSettings settings;
  settings.fontSize = 20;
  settings.width = 300;
  settings.height = 100000;
  settings.alignment = engine::TextAnchor::MiddleCenter;
  engine::TextLayout layout;
  engine.Layout(text, settings, layout);  // warms the atlas
  for (auto _ : state) {
    engine.Layout(text, settings, layout);
    benchmark::DoNotOptimize(layout.quads.data());
  }
  state.counters["quads"] = static_cast<double>(layout.quads.size());
  state.counters["lines"] = layout.lineCount;
}

void BM_Layout1000GlyphsLatin(benchmark::State& state) {
  LayOut(state, Repeat("The quick brown fox jumps over the lazy dog again. ", 1000));
}
BENCHMARK(BM_Layout1000GlyphsLatin)->Unit(benchmark::kMicrosecond);

// Latin, Cyrillic and CJK runs in turn.
void BM_Layout1000GlyphsMixed(benchmark::State& state) {
  LayOut(state, Repeat("Level 12 уровень 关卡完成了 ", 1000));
}
BENCHMARK(BM_Layout1000GlyphsMixed)->Unit(benchmark::kMicrosecond);

}  // namespace
