/*
 * Bends a clamped progress value along a chosen curve, and translates curve identifiers to and
 * from their names. Evaluate is one switch over closed formulas, with small helpers for the power
 * and bounce families. Parsing, naming and enum listing share a single table, so they agree with
 * each other. Several curves leave the range 0 to 1 on the way, but they start at 0 and end at 1,
 * apart from float rounding.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

#include "engine/core/math/mathf.hpp"

namespace engine {

namespace {

// Sets how far the Back curves overshoot: with this value InBack dips to about -0.1 near t = 0.42,
// and OutBack peaks at about 1.1.
constexpr float kBack = 1.70158f;

struct NamedEase {
  Ease ease;
  const char* name;
};

// A new Ease needs a row here as well as a case in Evaluate; without the row Parse refuses its
// name and Name answers "Default".
constexpr NamedEase kNames[] = {
    {Ease::Default, "Default"},       {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

// Four parabolas with the same steepness, each shifted to its own low point. As n equals d
// squared, the first reaches 1 at t = 1/2.75; the second falls to 0.75 and is back at 1 when t =
// 2/2.75, since 7.5625 * (0.5/2.75)^2 = 0.25. The last one ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPow(float t, int n) {
  // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5 from the left and
  // 1 - 1/2 = 0.5 from the right.
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The circular curves rely on this clamp, as a t beyond the range would put a negative number
  // under their square roots. It also lets overshooting input hit the exact tests for 0 and 1
  // below.
  t = Mathf::Clamp01(t);
  constexpr float pi = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine: return std::sin(t * pi / 2.0f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::Default:
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The power never reaches 0: at t = 0 it is still 2^-10, about 0.001, so the start is pinned.
    // OutExpo pins its end for the same reason.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
      // The ends are returned directly because the damped sine leaves a small remainder at the far
      // end of its decay. Between them the wave repeats every 0.3 of t.
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * pi / 3.0f;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * pi / 3.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float c = 2.0f * pi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the larger factor keeps the overshoot at about 0.1,
      // close to that of the one-sided Back curves.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                      : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a full bounce at half size: t = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1 -
      // 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enumeration, which then acts as linear.
  return t;
}

// The match is exact and case-sensitive; an unknown name gives nullopt, so the caller picks the
// fallback.
std::optional<Ease> Easing::Parse(std::string_view name) {
  for (const NamedEase& n : kNames) {
    if (name == n.name) return n.ease;
  }
  return std::nullopt;
}

const char* Easing::Name(Ease ease) {
  for (const NamedEase& n : kNames) {
    if (n.ease == ease) return n.name;
  }
  return "Default";
}

EnumNames EnumTraits<Ease>::Names() {
  EnumNames names;
  for (const NamedEase& n : kNames) names.push_back({static_cast<int>(n.ease), n.name});
  return names;
}

// These numbers are written by hand and must stay equal to the enumerator values in the header;
// the same holds for RotateMode below.
EnumNames EnumTraits<LoopType>::Names() {
  return {{0, "Restart"}, {1, "Yoyo"}, {2, "Incremental"}};
}

EnumNames EnumTraits<RotateMode>::Names() { return {{0, "Shortest"}, {1, "Beyond360"}}; }

}  // namespace engine
