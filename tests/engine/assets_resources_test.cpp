// The resource store: typed loads by path relative to the content root, loads of whole folders in a
// stable order, refused paths, data assets and text assets, and dropping what nothing uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "engine/assets/data_layer.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "support/data_test.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using enginetest::Config;
using enginetest::Shape;
using enginetest::Tuning;

namespace {

class ResourcesTest : public enginetest::DataTest {};

TEST_F(ResourcesTest, LoadsATypedAssetOnceAndSharesIt) {
  auto tuning = Resources::Load<Tuning>("Data/Tuning");
  ASSERT_TRUE(tuning) << LogText();
  // A resource path carries no extension, and the asset's name is the last segment of that path.
  EXPECT_EQ(tuning->AssetName(), "Tuning");
  EXPECT_EQ(tuning->AssetPath(), "Data/Tuning");
  EXPECT_FLOAT_EQ(tuning->_distanceToPlaceCell, 0.75f);
  EXPECT_EQ(tuning->_maskColor, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(tuning->shape, Shape::Square);
  EXPECT_FLOAT_EQ(tuning->_distanceOffset.y, 0.5f);
  ASSERT_TRUE(tuning->notes);
  EXPECT_EQ(tuning->notes->Text(), "Hello, world\n");  // without its byte-order mark
  // Bytes keeps the mark that Text leaves out: its three bytes and the 13 characters of the text
  // make 16.
  EXPECT_EQ(tuning->notes->Bytes().size(), 16u);

  // Shared pointers compare by address, so these lines ask for the same object, not an equal one.
  // It makes no difference whether the asset is requested by its own type, by the base type, or
  // came in through a field of another asset.
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning"), tuning);
  EXPECT_EQ(Resources::Load<Asset>("Data/Tuning"), tuning);
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello"), tuning->notes);
}

TEST_F(ResourcesTest, WhatIsMissingOrOfAnotherTypeIsNothingWithoutAWord) {
  EXPECT_FALSE(Resources::Load<Tuning>("AppManager"));
  // There is an asset at this path, but a load of the wrong type answers as if there were none.
  EXPECT_FALSE(Resources::Load<Tuning>("Texts/hello"));
  EXPECT_FALSE(Resources::Load<Prefab>("Data/Tuning"));
  EXPECT_FALSE(Resources::Exists("Data/Nothing"));
  EXPECT_TRUE(Resources::Exists("Data/Tuning"));
  EXPECT_TRUE(Resources::LoadAll<Config>("Nowhere/").empty());
  // A missing asset leaves no line in the log, whereas a refused path, tested further down, logs
  // an error.
  EXPECT_EQ(log.Entries().size(), 0u) << LogText();
}

TEST_F(ResourcesTest, LoadAllTakesAFolderAndItsSubfoldersInFileOrder) {
  auto configs = Resources::LoadAll<Config>("Configs/");
  ASSERT_EQ(configs.size(), 3u);
  // Ordered by file path: "Configs/Hint", "Configs/More/CompleteLevel", "Configs/StartLevel".
  EXPECT_EQ(configs[0]->CodeName, "Hint");
  // Sorting by the whole path puts a subfolder's files in among the folder's own, since More falls
  // between Hint and StartLevel. Sorted by CodeName, CompleteLevel would come first.
  EXPECT_FALSE(configs[0]->IsActive);
  EXPECT_EQ(configs[1]->CodeName, "CompleteLevel");
  EXPECT_EQ(configs[2]->CodeName, "StartLevel");
  EXPECT_EQ(configs[2]->AssetPath(), "Configs/StartLevel");
  // The text file in the folder is not a configuration.
  EXPECT_EQ(Resources::LoadAll<TextAsset>("Configs").size(), 1u);
  // The three configurations and the one text; asking for the base type takes in both kinds.
  EXPECT_EQ(Resources::LoadAll<Asset>("Configs").size(), 4u);
  // Loading the folder again hands out the objects already loaded, not new copies.
  EXPECT_EQ(Resources::LoadAll<Config>("Configs/")[1], configs[1]);
}

struct RefusedPath {
  const char* path;
  const char* reason;
};

class RefusedPathTable : public ResourcesTest, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(RefusedPathTable, IsRefusedWithAClearError) {
  EXPECT_FALSE(Resources::Load<Asset>(GetParam().path));
  EXPECT_TRUE(Resources::LoadAll<Asset>(GetParam().path).empty());
  // Load and LoadAll log the refusal once each, which makes two. The next check finds the path
  // quoted in both messages just as it was passed in.
  EXPECT_EQ(log.Errors(), 2) << LogText();
  EXPECT_EQ(log.Count("Resource path '" + std::string(GetParam().path) + "' refused: "), 2) << LogText();
  EXPECT_TRUE(log.Contains(GetParam().reason)) << LogText();
}

// Data/../../secret starts inside the root and climbs out of it, while Data/.. gets no further
// than the root itself and is refused as well. C:/Windows counts as absolute whatever system the
// test runs on.
const RefusedPath kRefusedPaths[] = {
    {"/etc/passwd", "absolute paths are not allowed"},
    {"../tests/engine/fixtures/resources/Data/Tuning", "'..' may not leave the content root"},
    {"Data/../../secret", "'..' may not leave the content root"},
    {"Data/..", "'..' may not leave the content root"},
    {"./Data/Tuning", "'.' segments are not allowed"},
    {"Data\\Tuning", "use '/' between folders"},
    {"Data//Tuning", "empty segment"},
    {"C:/Windows", "absolute paths are not allowed"},
};

// Without a naming function these tests are numbered by their place in the table, from 0, so a row
// added in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedPathTable, ::testing::ValuesIn(kRefusedPaths));

TEST_F(ResourcesTest, ADataAssetOfANewerVersionLoadsWithWarnings) {
  enginetest::TempDir dir;
  // Two unknown fields, one at the top and one inside a list entry. In a prefab an unknown field
  // refuses the whole file; in a data asset it is a warning and the known fields are still filled.
  dir.Write("Tuning.asset", R"({"type": "Tuning", "fields": {"_levelToShowSkip": 2, "_newTuning": 3, "levels": [{"address": "L", "tag": 1}]}})");
  // A known field of the wrong type remains an error here too, and no asset is handed out.
  dir.Write("Broken.asset", R"({"type": "Tuning", "fields": {"_levelToShowSkip": "two"}})");
  dir.Write("Stranger.asset", R"({"type": "NoSuchRecord", "fields": {}})");
  ResourceStore::Current().SetContentRoot(dir.Path());
  auto tuning = Resources::Load<Tuning>("Tuning");
  ASSERT_TRUE(tuning) << LogText();
  EXPECT_EQ(tuning->_levelToShowSkip, 2);
  // Counted before the other two files are loaded, so both warnings belong to Tuning.asset.
  EXPECT_EQ(log.Warnings(), 2) << LogText();
  EXPECT_TRUE(log.Contains("Tuning.asset: component Tuning, field '_newTuning': unknown field, ignored")) << LogText();
  EXPECT_TRUE(log.Contains("field 'levels[0].tag': unknown field, ignored")) << LogText();

  EXPECT_FALSE(Resources::Load<Tuning>("Broken"));
  EXPECT_TRUE(log.Contains("Broken.asset: component Tuning, field '_levelToShowSkip': expected a whole number")) << LogText();
  EXPECT_FALSE(Resources::Load<Asset>("Stranger"));
  EXPECT_TRUE(log.Contains("Stranger.asset: unknown data asset type 'NoSuchRecord'")) << LogText();
}

TEST_F(ResourcesTest, CircularReferencesBetweenAssetsAreRefused) {
  enginetest::TempDir dir;
  // Each asset needs the other, so following the references would never end. The load has to
  // notice that A is still under way when B asks for it, and the message lists the chain in the
  // order of loading.
  dir.Write("A.asset", R"({"type": "Tuning", "fields": {"fallback": "B"}})");
  dir.Write("B.asset", R"({"type": "Tuning", "fields": {"fallback": "A"}})");
  ResourceStore::Current().SetContentRoot(dir.Path());
  EXPECT_FALSE(Resources::Load<Tuning>("A"));
  EXPECT_TRUE(log.Contains("circular asset reference: A.asset -> B.asset -> A.asset")) << LogText();
}

TEST_F(ResourcesTest, SeveralFilesOfOnePathAreTakenByType) {
  enginetest::TempDir dir;
  dir.Write("Thing.txt", "text");
  dir.Write("Thing.asset", R"({"type": "Config", "fields": {"CodeName": "thing"}})");
  ResourceStore::Current().SetContentRoot(dir.Path());
  // The two files differ only in their extension, which a resource path leaves out, so the
  // requested type decides between them.
  ASSERT_TRUE(Resources::Load<TextAsset>("Thing"));
  EXPECT_EQ(Resources::Load<TextAsset>("Thing")->Text(), "text");
  ASSERT_TRUE(Resources::Load<Config>("Thing"));
  EXPECT_EQ(Resources::Load<Config>("Thing")->CodeName, "thing");
}

TEST_F(ResourcesTest, OnlyRegularFilesAreFoundAndLinksAreFollowed) {
  enginetest::TempDir dir;
  dir.Write("Root.txt", "root");
  dir.Write("Texts/a.txt", "a");
  dir.Write("Texts/Folder.txt/inner.txt", "inner");  // a folder named like a file
  std::filesystem::create_symlink(dir / "Texts/a.txt", dir / "Texts/link.txt");
  // create_symlink does not need its target to exist, and gone.txt is not written by this test, so
  // the link leads nowhere.
  std::filesystem::create_symlink(dir / "Texts/gone.txt", dir / "Texts/dangling.txt");
  ResourceStore::Current().SetContentRoot(dir.Path());
  // Texts/Folder would fit the folder Folder.txt by name, but a folder is not an asset; the file
  // inside it is reached through the folder's full name. Texts/a.txt fails because the extension
  // is no part of a resource path, and Texts/A because upper and lower case differ.
  const std::pair<const char*, bool> cases[] = {
      {"Root", true},           {"Texts/a", true},         {"Texts/link", true},    {"Texts/Folder.txt/inner", true},
      {"Texts/Folder", false},  {"Texts/dangling", false}, {"Texts/a.txt", false},  {"Texts/a/b", false},
      {"Nowhere/a", false},     {"Texts", false},          {"Texts/A", false},
  };
  for (const auto& [path, found] : cases) EXPECT_EQ(Resources::Exists(path), found) << path;
  ASSERT_TRUE(Resources::Load<TextAsset>("Texts/link"));
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/link")->Text(), "a");
  EXPECT_EQ(log.Entries().size(), 0u) << LogText();
}

TEST_F(ResourcesTest, AfterRefreshAddedChangedAndRemovedFilesAreSeen) {
  enginetest::TempDir dir;
  dir.Write("Texts/a.txt", "first");
  dir.Write("Texts/b.txt", "b");
  ResourceStore& store = ResourceStore::Current();
  store.SetContentRoot(dir.Path());
  std::shared_ptr<TextAsset> a = Resources::Load<TextAsset>("Texts/a");
  ASSERT_TRUE(a);
  ASSERT_TRUE(Resources::Load<TextAsset>("Texts/b"));
  // Asked before the file exists. The same path has to be found after Refresh, so a remembered
  // miss may not outlive that call.
  EXPECT_FALSE(Resources::Exists("Texts/c"));

  // A path first looked up after its folder was listed finds what is on disk then.
  dir.Write("Texts/late.txt", "late");
  ASSERT_TRUE(Resources::Load<TextAsset>("Texts/late"));
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/late")->Text(), "late");

  dir.Write("Texts/a.txt", "second");
  dir.Write("Texts/c.txt", "added");
  std::filesystem::remove(dir / "Texts/b.txt");
  dir.Write("More/d.txt", "in a new folder");
  // The files added, changed and removed above are expected to be seen from here on; the test asks
  // nothing about them between the change and this call.
  store.Refresh();
  ASSERT_TRUE(Resources::Load<TextAsset>("Texts/c"));
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/c")->Text(), "added");
  EXPECT_TRUE(Resources::Exists("More/d"));
  EXPECT_FALSE(Resources::Exists("Texts/b"));
  EXPECT_FALSE(Resources::Load<TextAsset>("Texts/b"));  // although it is still kept
  // A kept asset stays what it was while it is used; once dropped, the file is read again.
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/a"), a);
  // This pointer is the test's last hold on the asset. While it lasted, UnloadUnused would keep
  // the asset, and the load below would return the old text.
  a.reset();
  store.UnloadUnused();
  ASSERT_TRUE(Resources::Load<TextAsset>("Texts/a"));
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/a")->Text(), "second");

  // A new content root is a new set of files.
  enginetest::TempDir other;
  other.Write("Texts/e.txt", "e");
  store.SetContentRoot(other.Path());
  EXPECT_TRUE(Resources::Exists("Texts/e"));
  EXPECT_FALSE(Resources::Exists("Texts/c"));
  EXPECT_EQ(log.Entries().size(), 0u) << LogText();
}

TEST_F(ResourcesTest, UnloadingDropsOnlyWhatNothingUses) {
  auto kept = Resources::Load<Prefab>("Prefabs/Picture");  // refers to Texts/hello and Data/Tuning
  // A weak pointer does not count as a use, so it can watch the asset without keeping it alive.
  // The shared pointer returned by Load is gone at the end of the statement, which leaves the
  // configuration unused.
  std::weak_ptr<Asset> config = Resources::Load<Config>("Configs/Hint");
  std::weak_ptr<Asset> text = Resources::Load<TextAsset>("Texts/hello");
  // The configuration is the one asset dropped, since the prefab still uses the text.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
  EXPECT_TRUE(config.expired());
  EXPECT_FALSE(text.expired());
  kept.reset();
  // The template, then the assets only it used.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 3);
  EXPECT_TRUE(text.expired());
  EXPECT_EQ(ResourceStore::Current().KeptCount(), 0);
}

TEST_F(ResourcesTest, TheApplicationsRequestToUnloadReachesTheInstalledStore) {
  InstallDataLayer(world, DataLayerSettings{enginetest::FixtureRoot(), "Scenes", ""});
  std::weak_ptr<Asset> config = Resources::Load<Config>("Configs/Hint");
  // No shared pointer is left in the test by now, so this shows that the store keeps an asset
  // until it is asked to unload.
  EXPECT_FALSE(config.expired());
  // The request goes to Application and not to the store, so it relies on InstallDataLayer having
  // connected the two.
  Application::UnloadUnusedAssets();
  EXPECT_TRUE(config.expired());
}

TEST_F(ResourcesTest, WithoutAContentRootNothingLoads) {
  ResourceStore::Current().SetContentRoot("");
  // Nothing comes back in the form that fits the call, a null pointer here and an empty list from
  // LoadAll, although the same path loads in the first test of this suite.
  EXPECT_FALSE(Resources::Load<Tuning>("Data/Tuning"));
  EXPECT_TRUE(Resources::LoadAll<Asset>("").empty());
}

}  // namespace
