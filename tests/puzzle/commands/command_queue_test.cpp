// The visual command queue: what the manager keeps, which manager everyone reaches, and what each
// command does to the picture's looks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/commands/compare_animation_and_game_root_command.hpp"
#include "puzzle/commands/hide_sprite_to_alfa_with_children.hpp"
#include "puzzle/commands/hint_data_bind_command.hpp"
#include "puzzle/commands/replace_smooth_sprite_command.hpp"
#include "puzzle/commands/show_sprite_from_alfa_command_with_children.hpp"
#include "puzzle/commands/show_sprite_renderer_from_alfa_command.hpp"
#include "puzzle/commands/show_sprite_renderer_from_alfa_in_root_command.hpp"
#include "puzzle/commands/swap_positions_command.hpp"
#include "puzzle/commands/swap_sprites_command.hpp"
#include "shell/preloader.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using Core::CommandPattern::CommandManager;
using Core::CommandPattern::ICommand;
using engine::Vector3;
namespace Commands = GameModes::Sliced::Core::Commands;

struct Recorded : ICommand {
  explicit Recorded(std::vector<std::string>& journal, std::string name, bool fail = false)
      : journal(journal), name(std::move(name)), fail(fail) {}
  void Execute() override {
    journal.push_back("do " + name);
    if (fail) throw std::runtime_error("cannot");
  }
  void Undo() override { journal.push_back("undo " + name); }
  std::vector<std::string>& journal;
  std::string name;
  bool fail;
};

TEST(CommandManager, ExecutesKeepsUndoesAndClears) {
  engine::World world;
  auto* manager = engine::GameObject::Create("Commands")->AddComponent<CommandManager>();
  std::vector<std::string> journal;
  manager->UndoLastCommand();  // an empty stack: nothing happens
  manager->AddCommandAndExecute(std::make_shared<Recorded>(journal, "a"));
  manager->AddCommandAndExecute(std::make_shared<Recorded>(journal, "b"));
  EXPECT_THROW(manager->AddCommandAndExecute(std::make_shared<Recorded>(journal, "broken", true)), std::runtime_error);
  EXPECT_EQ(manager->Commands().size(), 2u) << "a command that failed is not kept";
  manager->UndoLastCommand();
  EXPECT_EQ(manager->Commands().size(), 2u) << "undo leaves the command on the stack";
  EXPECT_EQ(journal, (std::vector<std::string>{"do a", "do b", "do broken", "undo b"}));
  manager->Clear();
  EXPECT_TRUE(manager->Commands().empty());
  manager->AddCommandAndExecute(std::make_shared<Recorded>(journal, "c"));
  EXPECT_EQ(manager->Commands().size(), 1u);
}

// Everyone reaches the manager that woke last; when it is destroyed nobody reaches a dead one, and
// commands still run (unrecorded, with an error) where a scene has no manager at all.
TEST(CommandManager, InstanceIsTheLastWokenAndClearedWithIt) {
  engine::Log::SetConsoleOutput(false);
  engine::World world;
  engine::ScopedLogCapture log;
  auto* first = engine::GameObject::Create("first")->AddComponent<CommandManager>();
  EXPECT_EQ(CommandManager::Instance(), first);
  auto* secondObject = engine::GameObject::Create("second");
  auto* second = secondObject->AddComponent<CommandManager>();
  EXPECT_EQ(CommandManager::Instance(), second);
  world.Destroy(secondObject);
  EXPECT_EQ(CommandManager::Instance(), nullptr);
  world.Step(0.016f);
  EXPECT_EQ(CommandManager::Instance(), nullptr);

  std::vector<std::string> journal;
  CommandManager::Run(std::make_shared<Recorded>(journal, "loose"));
  EXPECT_EQ(journal, std::vector<std::string>{"do loose"});
  EXPECT_TRUE(log.Contains("No command manager"));
  EXPECT_TRUE(first->Commands().empty());
}

class CommandsOnAPicture : public PictureTest {
 protected:
  float Alpha(engine::SpriteRenderer* r) const { return r->GetColor().a; }
  engine::Transform* Twin(const char* name) const { return picture->Root()->AnimationRoot()->Find(name); }
};

// The part fades with its follower over the given time, 0 meaning a quarter of a second; a missing
// renderer entry is skipped.
TEST_F(CommandsOnAPicture, FadesOfAPartWithItsFollowers) {
  ASSERT_TRUE(Load("ThreeParts"));
  ItemView& wall = View("wall");
  auto* main = wall.SpriteRenderer();
  auto* window = wall.AdditionalRenderers()->front().Get();
  wall.AdditionalRenderers()->emplace_back();  // an empty entry
  window->GetGameObject().SetActive(false);

  commands->AddCommandAndExecute(std::make_shared<Commands::HideSpriteToAlfaWithChildren>(engine::Handle<ItemView>(&wall), 0.0f));
  EXPECT_FLOAT_EQ(Alpha(main), 1.0f);
  EXPECT_TRUE(window->GetGameObject().ActiveSelf()) << "each renderer's object is switched on";
  Step(12);
  EXPECT_GT(Alpha(window), 0.0f);
  Step(4);
  EXPECT_FLOAT_EQ(Alpha(main), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(window), 0.0f);
  EXPECT_TRUE(wall.GetGameObject().ActiveSelf());

  auto show = std::make_shared<Commands::ShowSpriteFromAlfaCommandWithChildren>(engine::Handle<ItemView>(&wall), 0.5f);
  commands->AddCommandAndExecute(show);
  Step(18);
  EXPECT_LT(Alpha(main), 1.0f);
  Step(14);
  EXPECT_FLOAT_EQ(Alpha(main), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(window), 1.0f);
  show->Undo();
  EXPECT_FALSE(wall.GetGameObject().ActiveSelf());
}

TEST_F(CommandsOnAPicture, ShowingARendererAndItsTwin) {
  ASSERT_TRUE(Load("ThreeParts"));
  auto* plank = View("plankA").SpriteRenderer();
  plank->GetGameObject().SetActive(false);
  commands->AddCommandAndExecute(std::make_shared<Commands::ShowSpriteRendererFromAlfaCommand>(
      engine::Handle<engine::SpriteRenderer>(plank)));
  EXPECT_TRUE(plank->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(plank), 0.0f);
  Step(16);
  EXPECT_FLOAT_EQ(Alpha(plank), 1.0f);

  // The twin of that name under the animation root (inactive there, as at play) fades in; a name
  // without a twin does nothing.
  auto* twin = Twin("plankA")->GetComponent<engine::SpriteRenderer>();
  twin->GetGameObject().SetActive(false);
  auto showTwin = std::make_shared<Commands::ShowSpriteRendererFromAlfaInRootCommand>(
      engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root()), "plankA");
  commands->AddCommandAndExecute(showTwin);
  EXPECT_TRUE(twin->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(twin), 0.0f);
  Step(16);
  EXPECT_FLOAT_EQ(Alpha(twin), 1.0f);
  showTwin->Undo();
  EXPECT_FALSE(twin->GetGameObject().ActiveSelf());
  commands->AddCommandAndExecute(std::make_shared<Commands::ShowSpriteRendererFromAlfaInRootCommand>(
      engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root()), "nobody"));
  EXPECT_EQ(commands->Commands().size(), 7u);  // the mask fade and three bounces, then these three
}

// The new sprite shows at once under a copy of the old look one order higher, which fades out over a
// quarter of a second and is then gone; the copy takes no touches.
TEST_F(CommandsOnAPicture, ReplacingASpriteCrossFadesFromACopy) {
  ASSERT_TRUE(Load("ThreeParts"));
  ItemView& plank = View("plankA");
  auto old = plank.SpriteRenderer()->GetSprite();
  auto next = engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color::Red(), 180, 30);
  auto command = std::make_shared<Commands::ReplaceSmoothSpriteCommand>(engine::Handle<ItemView>(&plank), next);
  commands->AddCommandAndExecute(command);
  EXPECT_EQ(plank.SpriteRenderer()->GetSprite(), next);
  ASSERT_EQ(plank.GetTransform().ChildCount(), 1);
  engine::Transform* copy = plank.GetTransform().GetChild(0);
  auto* copyRenderer = copy->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(copyRenderer->GetSprite(), old);
  EXPECT_EQ(copyRenderer->SortingOrder(), plank.SortingOrder() + 1);
  EXPECT_EQ(copy->LocalPosition(), Vector3{});
  EXPECT_FALSE(copy->GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(copy->GetComponent<GameModes::Touch::InputMouseOnColliderSystem>());
  Step(8);
  EXPECT_GT(Alpha(copyRenderer), 0.0f);
  EXPECT_LT(Alpha(copyRenderer), 1.0f);
  Step(8);
  EXPECT_EQ(plank.GetTransform().ChildCount(), 0);
  EXPECT_THROW(command->Undo(), std::logic_error);
}

TEST_F(CommandsOnAPicture, TwinsExchangeSpritesAndPositionsAndFollowThePlayfield) {
  ASSERT_TRUE(Load("ThreeParts"));
  auto sprite = [&](const char* name) { return Twin(name)->GetComponent<engine::SpriteRenderer>()->GetSprite(); };
  auto wallSprite = sprite("wall"), plankSprite = sprite("plankA");
  Commands::SwapSpritesCommand swap(engine::Handle<ItemView>(&View("wall")), engine::Handle<ItemView>(&View("plankA")),
                                    engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root()));
  swap.Execute();
  EXPECT_EQ(sprite("wall"), plankSprite);
  EXPECT_EQ(sprite("plankA"), wallSprite);
  swap.Undo();
  EXPECT_EQ(sprite("wall"), wallSprite);
  // A part without a twin: nothing changes.
  Twin("plankB")->GetGameObject().SetName("renamed");
  Commands::SwapSpritesCommand lonely(engine::Handle<ItemView>(&View("wall")), engine::Handle<ItemView>(&View("plankB")),
                                      engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root()));
  lonely.Execute();
  EXPECT_EQ(sprite("wall"), wallSprite);

  Vector3 wallAt = Twin("wall")->Position(), plankAt = Twin("plankA")->Position();
  Commands::SwapPositionsCommand positions(engine::Handle<ItemView>(&View("wall")), engine::Handle<ItemView>(&View("plankA")),
                                           engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root()));
  positions.Execute();
  EXPECT_EQ(Twin("wall")->Position(), plankAt);
  EXPECT_EQ(Twin("plankA")->Position(), wallAt);

  // The end view lined up with the playfield: positions, sprites, orders and layers of every object of
  // the game root that has a twin, followers included.
  View("wall").SpriteRenderer()->SetSprite(plankSprite);
  commands->AddCommandAndExecute(std::make_shared<Commands::CompareAnimationAndGameRootCommand>(
      engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root())));
  EXPECT_EQ(Twin("wall")->Position(), WorldOf("wall"));
  EXPECT_EQ(sprite("wall"), plankSprite);
  auto* twinWindow = Twin("wall")->Find("window")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(twinWindow->SortingOrder(), 3);
  EXPECT_EQ(twinWindow->SortingLayerID(), LayerId("ZoneCell"));
  EXPECT_EQ(Twin("wall")->Find("window")->Position(), PartTransform("wall").Find("window")->Position());
}

// The end view goes by the first object of each name in depth-first order under the animation root:
// an object that comes first takes the part's place from its twin, one that comes later is left
// where it is. Without a root the command does nothing.
TEST_F(CommandsOnAPicture, TheEndViewLinesUpTheFirstOfEachNameOnly) {
  ASSERT_TRUE(Load("ThreeParts"));
  engine::Transform* animationRoot = picture->Root()->AnimationRoot();
  engine::Transform* wallTwin = Twin("wall");
  engine::Transform* plankTwin = Twin("plankA");
  auto* early = engine::GameObject::Create("plankA");
  early->GetTransform().SetParent(animationRoot, false);
  early->GetTransform().SetAsFirstSibling();
  auto* late = engine::GameObject::Create("wall");
  late->GetTransform().SetParent(animationRoot, false);
  const Vector3 away{7, 7, 0}, farAway{9, 9, 0};
  plankTwin->SetPosition(away);
  late->GetTransform().SetPosition(farAway);

  commands->AddCommandAndExecute(std::make_shared<Commands::CompareAnimationAndGameRootCommand>(
      engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(picture->Root())));
  EXPECT_EQ(early->GetTransform().Position(), WorldOf("plankA"));
  EXPECT_EQ(plankTwin->Position(), away);
  EXPECT_EQ(wallTwin->Position(), WorldOf("wall"));
  EXPECT_EQ(late->GetTransform().Position(), farAway);

  Commands::CompareAnimationAndGameRootCommand(engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>()).Execute();
}

// The stage's parts, in the picture's order, go to the panel manager that start-up published; the
// command works on its own copy of the list.
TEST_F(CommandsOnAPicture, HintBindingHandsTheStagesPartsToThePanels) {
  ASSERT_TRUE(Load("ThreeParts"));
  Preloader::GameUIManager = std::make_shared<GameUIManager>(world);
  auto stage = std::make_shared<GameModes::Sliced::Core::SlicedSequenceConditions>();
  stage->Sequence = {Triple("plankB").View, Triple("wall").View};
  auto command = std::make_shared<Commands::HintDataBindCommand>(*picture->ItemControllers(), stage);
  commands->AddCommandAndExecute(command);
  auto bound = Preloader::GameUIManager->ObjectParts();
  ASSERT_TRUE(bound);
  ASSERT_EQ(bound->size(), 2u);
  EXPECT_EQ((*bound)[0].View->Name(), "wall");
  EXPECT_EQ((*bound)[1].View->Name(), "plankB");
  EXPECT_EQ(picture->ItemControllers()->size(), 3u);
  Preloader::GameUIManager.reset();
}

}  // namespace
}  // namespace gametest
