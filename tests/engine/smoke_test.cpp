/*
 * Checks that a created object starts active and that one step runs.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

TEST(WorldSmoke, CreatesObjects) {
  engine::World world;
  auto* go = world.CreateGameObject("a");
  EXPECT_TRUE(go->ActiveInHierarchy());
  world.Step(0.016f);
}
