// The effect players through the real engine (a world stepped frame by frame): placing and starting,
// stopping and fading each kind, the order of the end notices, the sound's volume fade on either
// clock, the particle systems' stop actions, and templates in files whose copies drive their own
// parts.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/particle_system.hpp"
#include "framework/effects/audio_player.hpp"
#include "framework/effects/composite_player.hpp"
#include "framework/effects/effect_player.hpp"
#include "framework/effects/particle_player.hpp"
#include "framework/framework_types.hpp"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;
using Quelvar::Core::Effects::AudioPlayer;
using Quelvar::Core::Effects::CompositePlayer;
using Quelvar::Core::Effects::EffectPlayer;
using Quelvar::Core::Effects::ParticlePlayer;

// 1/64 s: a frame length that binary floats hold exactly, so times and counts come out exact.
constexpr float kFrame = 1.0f / 64.0f;

enum class Kind { Base, Particle, Composite, Audio };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Base: return "EffectPlayer";
    case Kind::Particle: return "ParticlePlayer";
    case Kind::Composite: return "CompositePlayer";
    case Kind::Audio: return "AudioPlayer";
  }
  return "?";
}

class EffectPlayers : public ::testing::Test {
 protected:
  EffectPlayers() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
  }

  void Frames(int n) { world.StepFrames(n, kFrame); }

  // A particle effect: the player on the root, one looping system on it that does not start by itself
  // and emits `burst` particles of `lifetime` seconds at the start of each one-second cycle.
  ParticlePlayer* MakeParticles(const char* name, int burst = 10, float lifetime = 0.5f) {
    GameObject* go = GameObject::Create(name);
    auto* system = go->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.loop = true;
    system->main.duration = 1.0f;
    system->main.startLifetime = lifetime;
    system->main.startSpeed = 0.0f;
    system->emission.rateOverTime = 0.0f;
    system->emission.bursts = {{0.0f, burst}};
    auto* player = go->AddComponent<ParticlePlayer>();
    player->OnValidate();
    return player;
  }

  // A clip of `seconds` of silence, mono at 8 kHz.
  static std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    return std::make_shared<engine::AudioClip>(std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.0f), 1, 8000);
  }
  AudioPlayer* MakeAudio(const char* name, float fadeTime = 1.0f, bool realTime = false) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::AudioSource>()->SetClip(Clip(30.0f));
    auto* player = go->AddComponent<AudioPlayer>();
    player->m_fadeTime = fadeTime;
    player->m_fadeRealTime = realTime;
    player->OnValidate();
    return player;
  }

  // A composite over one particle effect and one sound, both its children.
  CompositePlayer* MakeComposite(const char* name) {
    GameObject* go = GameObject::Create(name);
    ParticlePlayer* particles = MakeParticles("particles");
    particles->GetTransform().SetParent(&go->GetTransform(), false);
    AudioPlayer* audio = MakeAudio("sound");
    audio->GetTransform().SetParent(&go->GetTransform(), false);
    auto* composite = go->AddComponent<CompositePlayer>();
    composite->OnValidate();
    return composite;
  }

  EffectPlayer* Make(Kind kind) {
    switch (kind) {
      case Kind::Base: return GameObject::Create("base")->AddComponent<EffectPlayer>();
      case Kind::Particle: return MakeParticles("particles");
      case Kind::Composite: return MakeComposite("composite");
      case Kind::Audio: return MakeAudio("sound");
    }
    return nullptr;
  }

  // Counts the end notices of a player, and writes every notice into `order`. Kept by the fixture: the
  // players still raise them when the world goes at the end of the test.
  struct Notices {
    int ends = 0;
    int destroys = 0;
    std::vector<std::string> order;
  };
  Notices& Listen(EffectPlayer& player) {
    Notices& notices = notices_.emplace_back();
    player.EndEffect.Add([&notices](EffectPlayer*) {
      ++notices.ends;
      notices.order.push_back("end");
    });
    player.DestroyEffect.Add([&notices](EffectPlayer*) {
      ++notices.destroys;
      notices.order.push_back("destroy");
    });
    return notices;
  }

  std::list<Notices> notices_;
  engine::ScopedLogCapture log;
  engine::World world;
};

class EveryKind : public EffectPlayers, public ::testing::WithParamInterface<Kind> {};

// A fade on an object that is not active in the hierarchy cannot run: the player stops within the
// call, whatever it drives.
TEST_P(EveryKind, FadeOnAnInactiveObjectStopsWithinTheCall) {
  EffectPlayer* player = Make(GetParam());
  Frames(1);
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Frames(2);
  GameObject* parent = GameObject::Create("hidden");
  parent->SetActive(false);
  player->GetTransform().SetParent(&parent->GetTransform());
  Notices& notices = Listen(*player);
  player->Fade();
  EXPECT_EQ(notices.ends, 1) << "EndEffect before Fade returns";
  EXPECT_FALSE(player->IsPlaying());
  Frames(5);
  EXPECT_EQ(notices.ends, 1);
  EXPECT_EQ(log.Errors(), 0);
}

// Destroying a playing player tells its owner of the destruction first and of the end second.
TEST_P(EveryKind, DestroyingAPlayingPlayerRaisesDestroyThenEnd) {
  EffectPlayer* player = Make(GetParam());
  Frames(1);
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Frames(3);
  ASSERT_TRUE(player->IsPlaying());
  Notices& notices = Listen(*player);
  world.Destroy(&player->GetGameObject());
  Frames(1);
  EXPECT_EQ(notices.order, (std::vector<std::string>{"destroy", "end"}));
  EXPECT_EQ(log.Errors(), 0);
}

// Play places the object (under a new parent without keeping its world position, or where it hangs),
// sets the local values and switches the object on.
TEST_P(EveryKind, PlayPlacesTheObjectUnderItsParentOrWhereItHangs) {
  EffectPlayer* player = Make(GetParam());
  GameObject* holder = GameObject::Create("holder");
  holder->GetTransform().SetPosition({5, 0, 0});
  player->GetTransform().SetParent(&holder->GetTransform(), false);
  player->GetTransform().SetLocalPosition({1, 1, 0});
  player->GetGameObject().SetActive(false);
  GameObject* other = GameObject::Create("other");
  other->GetTransform().SetPosition({10, 0, 0});
  const Quaternion turn = Quaternion::Euler({0, 0, 90});

  struct Case {
    const char* name;
    engine::Transform* parent;
    engine::Transform* expectedParent;
    Vector3 expectedWorld;
  };
  const Case cases[] = {
      {"no parent: stays under the holder", nullptr, &holder->GetTransform(), {7, 3, 0}},
      {"its own parent again: nothing moves it", &holder->GetTransform(), &holder->GetTransform(), {7, 3, 0}},
      {"another parent: under it, at the given local values", &other->GetTransform(), &other->GetTransform(), {12, 3, 0}},
  };
  for (const Case& c : cases) {
    player->GetGameObject().SetActive(false);
    player->Play(c.parent, {2, 3, 0}, turn);
    engine::Transform& t = player->GetTransform();
    EXPECT_EQ(t.Parent(), c.expectedParent) << c.name;
    EXPECT_EQ(t.LocalPosition(), (Vector3{2, 3, 0})) << c.name;
    EXPECT_EQ(t.LocalRotation(), turn) << c.name;
    EXPECT_EQ(t.Position(), c.expectedWorld) << c.name;
    EXPECT_TRUE(player->GetGameObject().ActiveInHierarchy()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Players, EveryKind, ::testing::Values(Kind::Base, Kind::Particle, Kind::Composite, Kind::Audio),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(KindName(info.param)); });

// The base player plays nothing: its fade only waits a frame, and never stops it.
TEST_F(EffectPlayers, TheBaseFadeNeverStopsThePlayer) {
  auto* player = GameObject::Create("base")->AddComponent<EffectPlayer>();
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Notices& notices = Listen(*player);
  player->Fade();
  Frames(30);
  EXPECT_EQ(notices.ends, 0);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsLooping());
  player->Stop();
  EXPECT_EQ(notices.ends, 1);
  EXPECT_FALSE(player->IsPlaying());
  player->Stop();
  EXPECT_EQ(notices.ends, 2) << "Stop in any state raises EndEffect";
}

// A particle fade whose systems have already stopped ends within the call: the routine's first check
// runs at once.
TEST_F(EffectPlayers, AParticleFadeWithNothingPlayingStopsWithinTheCall) {
  ParticlePlayer* player = MakeParticles("spent");
  Frames(1);
  ASSERT_FALSE(player->IsPlaying());
  Notices& notices = Listen(*player);
  player->Fade();
  EXPECT_EQ(notices.ends, 1);
}

// A particle fade stops the emission and lets the living particles finish; the player stops when the
// last one has died, and its object stays on (the owner decides when to hide it).
TEST_F(EffectPlayers, AParticleFadeLetsTheLivingParticlesFinish) {
  ParticlePlayer* player = MakeParticles("sparks", 10, 0.5f);
  ParticleSystem* system = player->Particles().front().Get();
  system->main.stopAction = engine::ParticleStopAction::Disable;
  Frames(1);
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Frames(1);
  ASSERT_EQ(system->ParticleCount(), 10);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->IsLooping());
  Notices& notices = Listen(*player);
  Frames(8);
  player->Fade();
  EXPECT_FALSE(system->IsEmitting());
  EXPECT_EQ(system->ParticleCount(), 10) << "the living particles stay";
  Frames(20);
  EXPECT_EQ(notices.ends, 0);
  EXPECT_TRUE(player->IsPlaying());
  Frames(6);  // the particles die 0.5 s after their birth; the routine sees it the frame after
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_EQ(notices.ends, 1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->GetGameObject().ActiveSelf());
  Frames(70);
  EXPECT_EQ(system->ParticleCount(), 0) << "a new cycle never begins after the fade";
  EXPECT_EQ(notices.ends, 1);
}

// Stop clears the particles at once; Play starts each listed system on its own (a system on a child
// object that is not listed stays still).
TEST_F(EffectPlayers, ParticleStopClearsAndPlayDrivesOnlyTheListedSystems) {
  ParticlePlayer* player = MakeParticles("sparks", 10, 2.0f);
  GameObject* child = GameObject::Create("unlisted", player->GetTransform());
  auto* unlisted = child->AddComponent<ParticleSystem>();
  unlisted->main.playOnAwake = false;
  Frames(1);
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Frames(2);
  ParticleSystem* listed = player->Particles().front().Get();
  EXPECT_EQ(listed->ParticleCount(), 10);
  EXPECT_FALSE(unlisted->IsPlaying());
  Notices& notices = Listen(*player);
  player->Stop();
  EXPECT_EQ(listed->ParticleCount(), 0);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(notices.ends, 1);
}

// When the effect starts, a stop action that would switch its object off becomes the one that does
// nothing; the others stay.
TEST_F(EffectPlayers, AtStartTheDisablingStopActionBecomesNone) {
  using engine::ParticleStopAction;
  struct Case {
    ParticleStopAction before;
    ParticleStopAction after;
  };
  const Case cases[] = {
      {ParticleStopAction::Disable, ParticleStopAction::None},
      {ParticleStopAction::Destroy, ParticleStopAction::Destroy},
      {ParticleStopAction::Callback, ParticleStopAction::Callback},
      {ParticleStopAction::None, ParticleStopAction::None},
  };
  for (const Case& c : cases) {
    ParticlePlayer* player = MakeParticles("effect");
    ParticleSystem* system = player->Particles().front().Get();
    system->main.stopAction = c.before;
    EXPECT_EQ(system->main.stopAction, c.before) << "untouched before the first frame";
    Frames(1);
    EXPECT_EQ(system->main.stopAction, c.after) << static_cast<int>(c.before);
  }
}

// A composite drives its children together: they play with it, it plays while any of them does, and
// its fade ends when the last child has run out.
TEST_F(EffectPlayers, ACompositeDrivesItsChildrenTogether) {
  CompositePlayer* composite = MakeComposite("composite");
  ASSERT_EQ(composite->m_effects.size(), 2u) << "its descendants' players, itself excluded";
  auto* particles = dynamic_cast<ParticlePlayer*>(composite->m_effects[0].Get());
  auto* audio = dynamic_cast<AudioPlayer*>(composite->m_effects[1].Get());
  ASSERT_TRUE(particles && audio);
  audio->m_fadeTime = 0.25f;
  Frames(1);
  composite->Play(nullptr, {1, 0, 0}, Quaternion::Identity());
  Frames(2);
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_TRUE(audio->IsPlaying());
  EXPECT_TRUE(composite->IsPlaying());
  EXPECT_EQ(particles->GetTransform().Parent(), &composite->GetTransform()) << "without a parent the children stay";
  EXPECT_EQ(particles->GetTransform().LocalPosition(), (Vector3{1, 0, 0}));

  Notices& all = Listen(*composite);
  Notices& ofSound = Listen(*audio);
  composite->Fade();
  Frames(17);  // the sound is faded out and stopped after 0.25 s
  EXPECT_EQ(ofSound.ends, 1);
  EXPECT_TRUE(composite->IsPlaying()) << "the sparks still live";
  EXPECT_EQ(all.ends, 0);
  Frames(20);
  EXPECT_FALSE(composite->IsPlaying());
  EXPECT_EQ(all.ends, 1);
}

// Play gives the sound the start volume (1) whatever an earlier fade left, and starts it.
TEST_F(EffectPlayers, ASoundAlwaysStartsAtFullVolume) {
  AudioPlayer* player = MakeAudio("sound", 0.25f);
  engine::AudioSource* source = player->m_audioSource.Get();
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  player->Fade(0.2f, false);
  Frames(20);
  ASSERT_FLOAT_EQ(source->Volume(), 0.2f);
  player->Stop();
  EXPECT_FALSE(source->IsPlaying());
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(player->IsPlaying());
}

// Fade(0.5, false) moves the volume linearly to 0.5 over the fade time on the fade's clock and leaves
// the sound and the player playing; the game clock stands still while the time scale is 0, the real
// one does not.
TEST_F(EffectPlayers, ASoundFadesOverItsFadeTimeOnItsClock) {
  struct Case {
    const char* name;
    bool realTime;
    float timeScale;
    float atHalfTime;  // volume after 32 frames (0.5 s)
    float atEnd;       // after 64 frames (1 s)
  };
  const Case cases[] = {
      {"game clock", false, 1.0f, 0.75f, 0.5f},
      {"game clock, time stopped", false, 0.0f, 1.0f, 1.0f},
      {"real-time clock, time stopped", true, 0.0f, 0.75f, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(1.0f);
    AudioPlayer* player = MakeAudio("sound", 1.0f, c.realTime);
    engine::AudioSource* source = player->m_audioSource.Get();
    player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
    Frames(1);
    engine::Time::SetTimeScale(c.timeScale);
    Frames(1);
    Notices& notices = Listen(*player);
    player->Fade(0.5f, false);
    Frames(32);
    EXPECT_NEAR(source->Volume(), c.atHalfTime, 1e-5f) << c.name;
    Frames(31);
    if (c.atEnd != 1.0f) EXPECT_GT(source->Volume(), 0.5f) << c.name << ": 63/64 s is still short of the end";
    Frames(1);
    EXPECT_FLOAT_EQ(source->Volume(), c.atEnd) << c.name;
    Frames(10);
    EXPECT_FLOAT_EQ(source->Volume(), c.atEnd) << c.name;
    EXPECT_TRUE(source->IsPlaying()) << c.name;
    EXPECT_TRUE(player->IsPlaying()) << c.name;
    EXPECT_EQ(notices.ends, 0) << c.name;
    world.Destroy(&player->GetGameObject());
  }
  engine::Time::SetTimeScale(1.0f);
}

// Fade() fades the sound out and stops the player at the end.
TEST_F(EffectPlayers, ASoundFadeOutEndsWithStop) {
  AudioPlayer* player = MakeAudio("sound", 0.5f);
  engine::AudioSource* source = player->m_audioSource.Get();
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Notices& notices = Listen(*player);
  player->Fade();
  Frames(16);
  EXPECT_NEAR(source->Volume(), 0.5f, 1e-5f);
  EXPECT_EQ(notices.ends, 0);
  Frames(16);
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
  EXPECT_EQ(notices.ends, 1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(player->IsPlaying());
}

// A fade started over a running one replaces it: the new target wins.
TEST_F(EffectPlayers, ANewFadeReplacesTheRunningOne) {
  AudioPlayer* player = MakeAudio("sound", 0.5f);
  engine::AudioSource* source = player->m_audioSource.Get();
  player->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  player->Fade(0.0f, true);
  Frames(16);
  player->Fade(1.0f, false);
  Frames(40);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  EXPECT_TRUE(player->IsPlaying());
}

// The four players are file types: a template names its systems, sound and children by reference,
// and a copy of it drives its own parts, not the template's.
TEST_F(EffectPlayers, ATemplateFileHoldsThePlayersAndACopyDrivesItsOwnParts) {
  auto json = engine::Json::Parse(R"({
    "name": "Celebration",
    "components": [
      { "type": "CompositePlayer", "fields": { "m_effects": ["sparks#ParticlePlayer", "ping#AudioPlayer", "still#EffectPlayer"] } }
    ],
    "children": [
      {
        "name": "sparks",
        "components": [
          { "type": "ParticleSystem", "fields": { "main": { "playOnAwake": false, "startLifetime": { "min": 1, "max": 1 } },
                                                  "emission": { "rateOverTime": 0, "bursts": [{ "time": 0, "count": 4 }] } } },
          { "type": "ParticlePlayer", "fields": { "m_particles": ["sparks#ParticleSystem", "sparks/trail#ParticleSystem"] } }
        ],
        "children": [
          { "name": "trail", "components": [{ "type": "ParticleSystem", "fields": { "main": { "playOnAwake": false } } }] }
        ]
      },
      {
        "name": "ping",
        "components": [
          { "type": "AudioSource" },
          { "type": "AudioPlayer", "fields": { "m_audioSource": "ping#AudioSource", "m_fadeTime": 0.75, "m_fadeRealTime": true } }
        ]
      },
      { "name": "still", "components": [{ "type": "EffectPlayer" }] }
    ]
  })");
  ASSERT_TRUE(json);
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(world, *json, "Celebration.prefab", errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors.front());
  engine::Prefab prefab(std::move(root));
  auto* audio = prefab.Root().GetComponentInChildren<AudioPlayer>(true);
  ASSERT_TRUE(audio);
  EXPECT_FLOAT_EQ(audio->m_fadeTime, 0.75f);
  EXPECT_TRUE(audio->m_fadeRealTime);
  EXPECT_EQ(audio->m_audioSource.Get(), audio->GetComponent<engine::AudioSource>());

  // Written back, the file says the same.
  std::vector<std::string> writeErrors;
  engine::JsonValue written = engine::ObjectFile::WriteTemplate(prefab.Root(), writeErrors);
  EXPECT_TRUE(writeErrors.empty());
  std::vector<std::string> rereadErrors;
  auto reread = engine::ObjectFile::ReadTemplate(world, written, "written", rereadErrors);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->GetComponent<CompositePlayer>()->m_effects.size(), 3u);

  GameObject* copy = engine::Instantiate(prefab);
  auto* composite = copy->GetComponent<CompositePlayer>();
  ASSERT_TRUE(composite);
  ASSERT_EQ(composite->m_effects.size(), 3u);
  auto* sparks = dynamic_cast<ParticlePlayer*>(composite->m_effects[0].Get());
  ASSERT_TRUE(sparks);
  EXPECT_EQ(&sparks->GetGameObject().GetTransform().Parent()->GetGameObject(), copy) << "the copy's own child";
  ASSERT_EQ(sparks->Particles().size(), 2u);
  EXPECT_EQ(sparks->Particles()[0].Get(), sparks->GetComponent<ParticleSystem>());
  EXPECT_EQ(&sparks->Particles()[1]->GetGameObject().GetTransform(), sparks->GetTransform().Children().front());

  Frames(1);
  composite->Play(nullptr, Vector3::Zero(), Quaternion::Identity());
  Frames(1);
  EXPECT_EQ(sparks->Particles()[0]->ParticleCount(), 4);
  EXPECT_EQ(prefab.Root().GetComponentInChildren<ParticleSystem>(true)->ParticleCount(), 0) << "the template stays still";
  EXPECT_TRUE(composite->IsPlaying());
}

// The editor hook fills what a template left empty from the player's own object.
TEST_F(EffectPlayers, TheValidationHookFillsEmptyFieldsFromTheObject) {
  GameObject* go = GameObject::Create("effect");
  auto* own = go->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("child", go->GetTransform())->AddComponent<ParticleSystem>();
  auto* particles = go->AddComponent<ParticlePlayer>();
  particles->OnValidate();
  ASSERT_EQ(particles->Particles().size(), 2u);
  EXPECT_EQ(particles->Particles()[0].Get(), own);
  EXPECT_EQ(particles->Particles()[1].Get(), child);
  particles->m_particles = {engine::Handle<ParticleSystem>(child)};
  particles->OnValidate();
  EXPECT_EQ(particles->Particles().size(), 1u) << "a list that is set is kept";

  GameObject* sound = GameObject::Create("sound");
  auto* source = sound->AddComponent<engine::AudioSource>();
  auto* audio = sound->AddComponent<AudioPlayer>();
  EXPECT_FALSE(audio->m_audioSource);
  audio->OnValidate();
  EXPECT_EQ(audio->m_audioSource.Get(), source);
}

}  // namespace
