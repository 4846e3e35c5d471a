/*
 * Checks a store that binds shared objects under string keys and hands them back by key and
 * requested type. Values go in one at a time or as a map of parameters, by their own type or by
 * listed interfaces, and a lookup that matches no binding throws. The calls take no world or
 * container argument, so the fixture prepares the world with a data layer in its constructor,
 * before a test body runs.
 */
#include "framework/util/container_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {

using Quelvar::Core::Extensions::ContainerExtensions;

struct IHasTitle {
  virtual ~IHasTitle() = default;
  virtual std::string Title() const = 0;
};
struct PanelData : IHasTitle {
  explicit PanelData(std::string t) : title(std::move(t)) {}
  std::string Title() const override { return title; }
  std::string title;
};

class PanelParams : public ::testing::Test {
 protected:
  // Members are built before this body, so the world exists when the data layer goes in.
  PanelParams() { engine::InstallDataLayer(world, {""}); }
  engine::ScopedLogCapture log;
  engine::World world;
};

TEST_F(PanelParams, AValueIsBoundUnderItsKeyAndReplacedByTheNext) {
  ContainerExtensions::AddPanelsParams("rate", std::make_shared<PanelData>("first"));
  EXPECT_EQ(ContainerExtensions::GetDataFromContainer<PanelData>("rate").title, "first");
  ContainerExtensions::AddPanelsParams("rate", std::make_shared<PanelData>("second"));
  EXPECT_EQ(ContainerExtensions::GetDataFromContainer<PanelData>("rate").title, "second");
  EXPECT_EQ(log.Warnings(), 0);  // replaced, not bound twice
  ContainerExtensions::AddPanelsParams<PanelData>("rate", nullptr);  // a missing value changes nothing
  EXPECT_EQ(ContainerExtensions::GetDataFromContainer<PanelData>("rate").title, "second");
}

TEST_F(PanelParams, NothingBoundFailsWithTheContainersError) {
  EXPECT_THROW(ContainerExtensions::GetDataFromContainer<PanelData>("missing"), engine::InjectionError);
}

TEST_F(PanelParams, DictionariesBindEachEntryByTypeOrByItsInterfaces) {
  auto a = std::make_shared<PanelData>("a");
  auto b = std::make_shared<PanelData>("b");
  std::map<std::string, ContainerExtensions::Param> params;
  // Both entries carry their own type; "b" alone also lists IHasTitle. That difference is what the
  // lookups below tell apart.
  params["a"] = ContainerExtensions::Param::Of(a);
  params["b"] = ContainerExtensions::Param::Of(b);
  params["b"].As<IHasTitle>(b);
  ContainerExtensions::AddPanelsParams(&params);
  EXPECT_EQ(&ContainerExtensions::GetDataFromContainer<PanelData>("a"), a.get());
  EXPECT_EQ(&ContainerExtensions::GetDataFromContainer<PanelData>("b"), b.get());
  // Must stay ahead of the interface call below: the plain call ignores the listed interface, and
  // this throw shows it.
  EXPECT_THROW(ContainerExtensions::GetDataFromContainer<IHasTitle>("b"), engine::InjectionError);

  ContainerExtensions::AddPanelsParamsWithInterfaceBinding(&params);
  EXPECT_EQ(ContainerExtensions::GetDataFromContainer<IHasTitle>("b").Title(), "b");
  // "a" listed no interface, so the call bound nothing for it under IHasTitle.
  EXPECT_THROW(ContainerExtensions::GetDataFromContainer<IHasTitle>("a"), engine::InjectionError);

  ContainerExtensions::AddPanelsParams(nullptr);
  ContainerExtensions::AddPanelsParamsWithInterfaceBinding(nullptr);
}

}  // namespace
