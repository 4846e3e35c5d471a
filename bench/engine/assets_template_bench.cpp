// Loading and instantiating a generated template of 200 objects with 600 components (three per
// object, besides the transforms): fields of every common kind, references across the tree, a shared
// asset and a wired event. Goal: load and instantiate under 20 ms in the release build.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/asset_types.hpp"
#include "engine/assets/data_asset.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/serialized_event.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace engine;

// Writes a JSON object tree and a small data asset to a temporary folder, then times loading the
// tree as a prefab, instantiating it, and both together. The component types exist to be filled by
// the loader: the keys in their VisitFields are the keys Generate writes, so the two must change
// together. TemplateFixture registers the types, writes the files and sets the content root before
// a benchmark loads anything.
class BenchTuning : public DataAsset {
 public:
  float distance = 1.0f;
  void VisitFields(FieldVisitor& v) override { v.Field("distance", distance); }
};

class BenchView : public Component {
 public:
  int order = 0;
  float scale = 1.0f;
  Color tint;
  Handle<BenchView> next;
  Handle<Transform> root;
  std::shared_ptr<BenchTuning> tuning;
  SerializedEvent<int> onPlaced;
  void VisitFields(FieldVisitor& v) override {
    v.Field("order", order);
    v.Field("scale", scale);
    v.Field("tint", tint);
    v.Field("next", next);
    v.Field("root", root);
    v.Field("tuning", tuning);
    v.Field("onPlaced", onPlaced);
  }
  // The generated onPlaced events name this method as text, so the fixture must register it under
  // the same name. Its int matches the event's argument.
  void Placed(int n) { order = n; }
};

// A plain struct, not a component: it needs no registration, and the visitor reaches its fields
// through the vector in BenchCells.
struct BenchCell {
  Vector3 position;
  float radius = 0.0f;
  Handle<BenchView> view;
  void VisitFields(FieldVisitor& v) {
    v.Field("position", position);
    v.Field("radius", radius);
    v.Field("view", view);
  }
};

class BenchCells : public Component {
 public:
  std::vector<BenchCell> cells;
  std::string name;
  void VisitFields(FieldVisitor& v) override {
    v.Field("cells", cells);
    v.Field("name", name);
  }
};

class BenchShape : public Component {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  bool trigger = false;
  void VisitFields(FieldVisitor& v) override {
    v.Field("center", center);
    v.Field("size", size);
    v.Field("trigger", trigger);
  }
};

// 1 root, 9 groups of 22 objects, 1 extra: 200 objects with 3 components each.
JsonValue Generate() {
  // Builds one object with its three components. A reference is a path that leaves out the root's
  // name, then # and the component type: part3 of Group0 gets "Group0/part4#BenchView" as its
  // next.
  auto object = [](const std::string& name, const std::string& path, const std::string& nextPath) {
    JsonValue o = JsonValue::object();
    o["name"] = name;
    o["transform"] = {{"position", {0.5, -1.25, 0.0}}, {"rotation", 30.0}, {"scale", 0.8}};
    JsonValue view = {{"type", "BenchView"},
                      {"fields",
                       {{"order", 3},
                        {"scale", 1.5},
                        {"tint", "#FFCC00"},
                        {"next", nextPath + "#BenchView"},
                        {"root", "#Transform"},
                        {"tuning", "Tuning"},
                        {"onPlaced", JsonValue::array({{{"target", nextPath + "#BenchView"}, {"method", "Placed"}}})}}}};
    JsonValue cells = {{"type", "BenchCells"},
                       {"fields",
                        {{"name", name},
                         {"cells", JsonValue::array({{{"position", {1, 2, 0}}, {"radius", 0.5}, {"view", path + "#BenchView"}},
                                                     {{"position", {3, 4, 0}}, {"radius", 0.25}, {"view", nextPath + "#BenchView"}}})}}}};
    JsonValue shape = {{"type", "BenchShape"}, {"fields", {{"center", {0, 0, 0}}, {"size", {1, 2, 0.1}}, {"trigger", true}}}};
    o["components"] = JsonValue::array({view, cells, shape});
    return o;
  };
  JsonValue root = object("Picture", "", "");
  root["components"][0]["fields"]["next"] = "#BenchView";
  root["components"][0]["fields"]["onPlaced"][0]["target"] = "#BenchView";
  JsonValue groups = JsonValue::array();
  int made = 1;
  for (int g = 0; g < 9; ++g) {
    std::string groupName = "Group" + std::to_string(g);
    JsonValue group = object(groupName, groupName, groupName);
    JsonValue children = JsonValue::array();
    for (int i = 0; i < 21; ++i) {
      std::string name = "part" + std::to_string(i);
      // The modulo closes a ring within the group: part20 points back to part0, so no part refers
      // to one that does not exist.
      std::string next = groupName + "/part" + std::to_string((i + 1) % 21);
      children.push_back(object(name, groupName + "/" + name, next));
    }
    group["children"] = std::move(children);
    groups.push_back(std::move(group));
    // The group itself and its 21 parts. With the root and Extra that makes 1 + 9 * 22 + 1 = 200,
    // so a change to the loop bounds must change this too.
    made += 22;
  }
  groups.push_back(object("Extra", "Extra", "Group0/part0"));
  ++made;
  root["children"] = std::move(groups);
  if (made != 200) std::abort();
  return root;
}

// The world is a member, so it exists before the constructor body runs. A prefab declared after
// the fixture in a benchmark is released before that world goes.
class TemplateFixture {
 public:
  TemplateFixture() {
    Log::SetConsoleOutput(false);
    RegisterAssetTypes();
    TypeRegistry::RegisterComponent<BenchView>("BenchView").Method("Placed", &BenchView::Placed);
    TypeRegistry::RegisterComponent<BenchCells>("BenchCells");
    TypeRegistry::RegisterComponent<BenchShape>("BenchShape");
    TypeRegistry::RegisterDataAsset<BenchTuning>("BenchTuning");
    dir_ = std::filesystem::temp_directory_path() / ("engine-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The unnamed stream closes at the end of the statement, so the file is complete before a load
    // reads it.
    std::ofstream(dir_ / "Picture.prefab") << Json::Dump(Generate());
    std::ofstream(dir_ / "Tuning.asset") << R"({"type": "BenchTuning", "fields": {"distance": 0.5}})";
    ResourceStore::Current().SetContentRoot(dir_.string());
  }
  ~TemplateFixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The cast is unchecked and relies on the query asking for a Prefab. A failed load ends the
  // process, so no time is reported for it.
  std::shared_ptr<Prefab> LoadFresh() {
    std::string error;
    auto asset = ResourceStore::Current().LoadUncached("Picture", AssetQuery::Of<Prefab>(), error);
    if (!asset) std::abort();
    return std::static_pointer_cast<Prefab>(asset);
  }
  World world;

 private:
  std::filesystem::path dir_;
};

void CountComponents(benchmark::State& state, const Prefab& p) {
  int objects = 0, components = 0;
  p.Root().Walk([&](GameObject& go) {
    ++objects;
    // Leaves out the transform: 4 entries count as 3, and 200 objects give 600.
    components += static_cast<int>(go.Components().size()) - 1;
  });
  state.counters["objects"] = objects;
  state.counters["components"] = components;
}

// Generating and writing the files happens before the loop and is not timed. The prefab goes out
// of scope at the end of each pass, so freeing it is timed.
void BM_LoadTemplate(benchmark::State& state) {
  TemplateFixture f;
  for (auto _ : state) {
    auto prefab = f.LoadFresh();
    benchmark::DoNotOptimize(prefab.get());
  }
  CountComponents(state, *f.LoadFresh());
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
  TemplateFixture f;
  auto prefab = f.LoadFresh();
  for (auto _ : state) {
    GameObject* copy = Instantiate(*prefab);
    benchmark::DoNotOptimize(copy);
    // Removing the copy and stepping a frame stay out of the measured time. Both happen in each
    // pass so that copies do not pile up.
    state.PauseTiming();
    f.world.Destroy(copy);
    f.world.Step(0.016f);
    state.ResumeTiming();
  }
  CountComponents(state, *prefab);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_LoadAndInstantiateTemplate(benchmark::State& state) {
  TemplateFixture f;
  for (auto _ : state) {
    auto prefab = f.LoadFresh();
    GameObject* copy = Instantiate(*prefab);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    f.world.Destroy(copy);
    f.world.Step(0.016f);
    // Without this the prefab would be freed at the closing brace, after timing resumes, and would
    // count in the result.
    prefab.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndInstantiateTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
