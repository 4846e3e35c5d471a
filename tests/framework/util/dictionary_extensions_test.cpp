/*
 * Checks map helpers for adding or replacing, merging, matching a key with a value, reading with a
 * fallback, typed reads of std::any and removal, on ordered and unordered maps. Each test builds
 * its own maps and shares nothing with the others. Within a test the calls often run one after
 * another on the same map, so their order matters: a later expectation also proves what an earlier
 * call changed or left alone.
 */
#include "framework/util/dictionary_extensions.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using Quelvar::Core::Ui::DictionaryExtensions;
using Map = std::unordered_map<std::string, int>;

TEST(DictionaryExtensions, AddOrUpdateAddsOrReplaces) {
  Map m{{"a", 1}};
  DictionaryExtensions::AddOrUpdate(m, "a", 2);
  DictionaryExtensions::AddOrUpdate(m, "b", 3);
  EXPECT_EQ(m, (Map{{"a", 2}, {"b", 3}}));

  // The recorded calls prove that one callback runs per key: "a" holds 2, so update returns 3,
  // while "c" is absent, so add supplies 10.
  std::vector<std::string> calls;
  auto add = [&](const std::string& k) {
    calls.push_back("add " + k);
    return 10;
  };
  auto update = [&](const std::string& k, const int& old) {
    calls.push_back("update " + k);
    return old + 1;
  };
  EXPECT_EQ(DictionaryExtensions::AddOrUpdate(m, "a", add, update), 3);
  EXPECT_EQ(DictionaryExtensions::AddOrUpdate(m, "c", add, update), 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"update a", "add c"}));
  EXPECT_EQ(m.at("a"), 3);
  EXPECT_EQ(m.at("c"), 10);
}

TEST(DictionaryExtensions, AddRangeKeepsTheSourceValuesOfSharedKeys) {
  Map source{{"a", 1}};
  Map collection{{"a", 9}, {"b", 2}};
  DictionaryExtensions::AddRange(source, &collection);
  EXPECT_EQ(source, (Map{{"a", 1}, {"b", 2}}));
  try {
    // The cast gives the null pointer a map type, which a bare nullptr does not carry.
    DictionaryExtensions::AddRange(source, static_cast<const Map*>(nullptr));
    FAIL() << "a missing collection must throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Collection is null");
  }
}

TEST(DictionaryExtensions, ContainsKeyWithValue) {
  // A match needs the key to be present and its value to be in the list: 1 is in {5, 1} but not in
  // {5, 6}. Pointers are passed so that a table row can leave out the map, the key or the list,
  // and a missing one gives false.
  const Map m{{"a", 1}};
  const std::string a = "a", z = "z";
  const std::vector<int> hit{5, 1}, miss{5, 6}, none{};
  struct Case {
    const Map* map;
    const std::string* key;
    const std::vector<int>* values;
    bool expected;
  };
  const Case cases[] = {
      {&m, &a, &hit, true},      {&m, &a, &miss, false},   {&m, &a, &none, false},  // empty values: false even for a present key
      {&m, &z, &hit, false},     {&m, nullptr, &hit, false}, {nullptr, &a, &hit, false}, {&m, &a, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DictionaryExtensions::ContainsKeyWithValue(c.map, c.key, c.values), c.expected);
}

TEST(DictionaryExtensions, ReadsWithDefaultsAndTryAdd) {
  std::map<std::string, int> m{{"a", 1}};
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(m, "a", 7), 1);
  EXPECT_EQ(DictionaryExtensions::GetOrDefault(m, "b", 7), 7);
  // The same absent key is read with another fallback. Getting 8 rather than 7 shows that the read
  // before it did not insert "b".
  EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(m, "b", 8), 8);
  EXPECT_TRUE(DictionaryExtensions::TryAdd(&m, std::string("b"), 2));
  EXPECT_FALSE(DictionaryExtensions::TryAdd(&m, std::string("b"), 3));
  // The refused second add left the first value in place.
  EXPECT_EQ(m.at("b"), 2);
  EXPECT_FALSE(DictionaryExtensions::TryAdd(static_cast<std::map<std::string, int>*>(nullptr), std::string("c"), 1));
}

TEST(DictionaryExtensions, TypedReadsOfAnyValues) {
  // The text is wrapped in std::string because a bare literal would be held as const char*, and
  // the any_cast to std::string below would then throw.
  std::unordered_map<std::string, std::any> values{{"n", 5}, {"s", std::string("x")}};
  EXPECT_EQ(DictionaryExtensions::TryGet<int>(values, "n"), 5);
  EXPECT_EQ(DictionaryExtensions::TryGet<int>(values, "s"), std::nullopt);  // another type: empty, no failure
  EXPECT_EQ(DictionaryExtensions::TryGet<int>(values, "missing"), std::nullopt);
  EXPECT_EQ(std::any_cast<std::string>(DictionaryExtensions::TryGet(values, "s")), "x");
  EXPECT_FALSE(DictionaryExtensions::TryGet(values, "missing").has_value());
}

TEST(DictionaryExtensions, TryRemoveByPairAndByKey) {
  Map m{{"a", 1}, {"b", 2}};
  EXPECT_FALSE(DictionaryExtensions::TryRemove(m, std::string("a"), 5));  // key present with another value
  EXPECT_TRUE(m.contains("a"));
  EXPECT_TRUE(DictionaryExtensions::TryRemove(m, std::string("a"), 1));
  EXPECT_FALSE(m.contains("a"));

  // Starts at a value that neither removal leaves behind: success writes the removed 2, and
  // failure overwrites that with 0 instead of keeping it.
  int out = -1;
  EXPECT_TRUE(DictionaryExtensions::TryRemove(m, "b", &out));
  EXPECT_EQ(out, 2);
  EXPECT_FALSE(DictionaryExtensions::TryRemove(m, "b", &out));
  EXPECT_EQ(out, 0);
}

}  // namespace
