// Object files (templates and their fields): every field kind arrives, a written file reads back to
// the same file, references resolve inside the file, and every kind of bad file is refused with a
// message naming the file, the object and the field, building nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "support/data_test.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using enginetest::Board;
using enginetest::Piece;
using enginetest::Shape;

namespace {

class ObjectFileTest : public enginetest::DataTest {
 protected:
  // Parses the text and builds a template from it under the name Bad.prefab, with which the
  // messages then begin. Problems are added to the caller's list, and a null result means that no
  // template was built.
  std::unique_ptr<GameObject> Read(const std::string& text, std::vector<std::string>& errors) {
    std::optional<JsonValue> json = Json::Parse(text);
    EXPECT_TRUE(json) << text;
    // EXPECT_TRUE does not leave the function, so an empty optional has to be stopped here before
    // it is dereferenced.
    if (!json) return nullptr;
    return ObjectFile::ReadTemplate(world, *json, "Bad.prefab", errors);
  }
};

// Finds an object by its path below go, with go's own name left out, as references in the files
// do. The result points into go's tree, which has to outlive it.
GameObject& Child(GameObject& go, const char* path) {
  Transform* t = go.GetTransform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->GetGameObject();
}

TEST_F(ObjectFileTest, TemplateFileFillsEveryKindOfField) {
  auto prefab = Resources::Load<Prefab>("Prefabs/Picture");
  ASSERT_TRUE(prefab) << LogText();
  GameObject& root = prefab->Root();
  GameObject& sun = Child(root, "GameRoot/sun");
  GameObject& moon = Child(root, "GameRoot/moon");
  auto* sunPiece = sun.GetComponent<Piece>();
  auto* moonPiece = moon.GetComponent<Piece>();
  // ASSERT and not EXPECT, because the lines below dereference both pointers.
  ASSERT_TRUE(sunPiece && moonPiece);

  EXPECT_EQ(sunPiece->order, 5);
  EXPECT_EQ(sunPiece->label, "Sun");
  EXPECT_EQ(sunPiece->tint, *Color::FromHtml("#FFCC00"));
  EXPECT_EQ(sunPiece->shape, Shape::Star);
  // Sun and moon name each other (the reverse is checked below), so whichever is built first
  // refers to an object that does not exist yet. References can be resolved only once both are
  // there.
  EXPECT_EQ(sunPiece->partner.Get(), moonPiece);
  // A Transform can be referred to like a component, although a file may not list one among an
  // object's components.
  EXPECT_EQ(sunPiece->anchor.Get(), &Child(root, "GameRoot").GetTransform());
  EXPECT_EQ(sunPiece->target.Get(), &root);
  ASSERT_TRUE(sunPiece->note);
  EXPECT_EQ(sunPiece->note->Text(), "Hello, world\n");
  ASSERT_TRUE(sunPiece->tuning);
  EXPECT_EQ(sunPiece->tuning->_levelToShowSkip, 5);
  EXPECT_EQ(sunPiece->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(sunPiece->slots.size(), 1u);
  EXPECT_EQ(sunPiece->slots[0].View.Get(), moonPiece);
  EXPECT_EQ(sunPiece->slots[0].VFXName, "Sparkle");
  ASSERT_EQ(sunPiece->onHit.WiredListeners().size(), 1u);
  // The target of a listener wired in the file is resolved like a reference field, to the
  // component inside this same template.
  EXPECT_EQ(sunPiece->onHit.WiredListeners()[0].target.Get(), moonPiece);
  EXPECT_EQ(moonPiece->partner.Get(), sunPiece);
  // Fields the file leaves out keep the type's defaults.
  EXPECT_FLOAT_EQ(sunPiece->weight, 1.0f);
  EXPECT_EQ(moonPiece->tint, Color::White());

  EXPECT_EQ(sun.Layer(), 3);
  EXPECT_FLOAT_EQ(sun.GetTransform().LocalPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(sun.GetTransform().LocalPosition().y, -2.0f);
  // The angle is stored as a quaternion and converted back, so it is compared with a tolerance.
  EXPECT_NEAR(sun.GetTransform().LocalEulerAngles().z, 45.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sun.GetTransform().LocalScale().x, 0.8f);
  EXPECT_FLOAT_EQ(sun.GetTransform().LocalScale().z, 0.8f);
  // The moon was found above although it is inactive and its piece is disabled: neither the path
  // search nor GetComponent passes over such objects.
  EXPECT_FALSE(moon.ActiveSelf());
  EXPECT_FALSE(moonPiece->Enabled());

  auto* board = root.GetComponent<Board>();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->first.Get(), sunPiece);
  ASSERT_EQ(board->pieces.size(), 2u);
  EXPECT_EQ(board->pieces[1].Get(), moonPiece);
  // A template is never woken.
  EXPECT_TRUE(journal.empty());
}

TEST_F(ObjectFileTest, WrittenFileReadsBackToTheSameFile) {
  auto prefab = Resources::Load<Prefab>("Prefabs/Picture");
  ASSERT_TRUE(prefab);
  std::vector<std::string> errors;
  JsonValue first = ObjectFile::WriteTemplate(prefab->Root(), errors);
  EXPECT_TRUE(errors.empty()) << Join(errors);
  auto again = ObjectFile::ReadTemplate(world, first, "first", errors);
  ASSERT_TRUE(again) << Join(errors);
  JsonValue second = ObjectFile::WriteTemplate(*again, errors);
  // Both sides are written files, so the fixture itself may spell its values in other ways. What
  // has to hold is that reading a written file and writing it again changes nothing.
  EXPECT_EQ(Json::Dump(first), Json::Dump(second));

  // The canonical form: a plain rotation is written in degrees, enums by name, colours as floats,
  // references as paths.
  const JsonValue& sun = first["children"][0]["children"][0];
  EXPECT_EQ(sun["transform"]["rotation"], JsonValue(45.0));
  const JsonValue& fields = sun["components"][0]["fields"];
  EXPECT_EQ(fields["shape"], "Star");
  // A reference is the path below the root, then # and the component type. The root's own name is
  // not part of it.
  EXPECT_EQ(fields["partner"], "GameRoot/moon#Piece");
  EXPECT_EQ(fields["anchor"], "GameRoot#Transform");
  EXPECT_EQ(fields["target"], "");
  EXPECT_EQ(fields["note"], "Texts/hello");
  EXPECT_EQ(fields["onHit"][0]["target"], "GameRoot/moon#Piece");
  // Arguments of different kinds share one list and keep their order and their own JSON types,
  // here a string and a number.
  EXPECT_EQ(first["components"][0]["fields"]["onDone"][0]["arguments"], JsonValue::parse(R"(["done", 2])"));
}

TEST_F(ObjectFileTest, EveryValueSurvivesWriteAndRead) {
  auto root = GameObject::CreateDetached(world, "Root");
  GameObject* child = GameObject::Create("child", root->GetTransform());
  // A turn about three axes cannot be written as one angle, as the sun's 45 degrees is.
  child->GetTransform().SetLocalRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
  child->GetTransform().SetLocalPosition({0.1f, -1e-7f, 12345.678f});
  auto* p = child->AddComponent<Piece>();
  // The lowest int, spelt as a difference because 2147483648 does not fit an int and the minus
  // sign would be applied to it only afterwards.
  p->order = -2147483647 - 1;
  p->weight = 0.1f;
  p->flag = true;
  p->label = "tab\tquote\" ümlaut";
  p->size = {1.0f / 3.0f, 2.5f};
  p->offset = {-0.0f, 1e30f, 3.25f};
  p->extra = {1, 2, 3, 4};
  p->turn = Quaternion(0.1f, 0.2f, 0.3f, 0.9273618f);
  p->tint = {0.2f, 0.4f, 0.6f, 0.8f};
  p->shape = Shape::Square;
  // 2 to the 53rd plus 1, the first whole number a double cannot hold. Passed through a double it
  // would come back as 9007199254740992.
  p->big = 9007199254740993LL;
  p->precise = 0.1234567890123;
  p->numbers = {7, -1};
  // The piece refers to itself, so the piece read back has to refer to itself too and not to this
  // one; the check below compares with q.
  p->partner = p;
  p->anchor = &root->GetTransform();
  // The second slot has no view. It has to come back as an entry with an empty reference and not
  // be dropped from the list.
  p->slots = {{p, "a"}, {nullptr, "b"}};

  std::vector<std::string> errors;
  JsonValue json = ObjectFile::WriteTemplate(*root, errors);
  ASSERT_TRUE(errors.empty()) << Join(errors);
  auto back = ObjectFile::ReadTemplate(world, json, "written", errors);
  ASSERT_TRUE(back) << Join(errors);
  GameObject& c = Child(*back, "child");
  auto* q = c.GetComponent<Piece>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->order, p->order);
  // Exact equality, not EXPECT_FLOAT_EQ: the digits written have to identify this very float, not
  // one a few steps away.
  EXPECT_EQ(q->weight, p->weight);
  EXPECT_EQ(q->flag, true);
  EXPECT_EQ(q->label, p->label);
  EXPECT_EQ(q->size.x, p->size.x);
  EXPECT_EQ(q->offset.y, p->offset.y);
  EXPECT_EQ(q->extra.w, 4.0f);
  // A rotation held in a field is compared number by number, while the transform's rotation at the
  // end is compared as a turn.
  EXPECT_EQ(q->turn.w, p->turn.w);
  EXPECT_EQ(q->tint.g, p->tint.g);
  EXPECT_EQ(q->shape, Shape::Square);
  EXPECT_EQ(q->big, p->big);
  EXPECT_EQ(q->precise, p->precise);
  EXPECT_EQ(q->numbers, p->numbers);
  EXPECT_EQ(q->partner.Get(), q);
  EXPECT_EQ(q->anchor.Get(), &back->GetTransform());
  ASSERT_EQ(q->slots.size(), 2u);
  EXPECT_EQ(q->slots[0].View.Get(), q);
  EXPECT_FALSE(q->slots[1].View);
  EXPECT_EQ(c.GetTransform().LocalPosition().z, 12345.678f);
  Quaternion r = c.GetTransform().LocalRotation(), o = child->GetTransform().LocalRotation();
  // A quaternion and its negative describe the same turn, so the absolute value of the dot product
  // has to be close to 1.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(r, o)), 1.0f, 1e-6f);
}

TEST_F(ObjectFileTest, ReferencesNameTheNthComponentOfAType) {
  std::vector<std::string> errors;
  // Numbering starts at 0: a#Piece[1] is the second Piece on a, the one with order 2, and a#Piece
  // without a number is the first, with order 1.
  auto root = Read(R"({"name": "Root", "children": [
      {"name": "a", "components": [{"type": "Piece", "fields": {"order": 1}}, {"type": "Piece", "fields": {"order": 2}}]},
      {"name": "b", "components": [{"type": "Board", "fields": {"first": "a#Piece[1]", "pieces": ["a#Piece", "a#Piece[1]"]}}]}]})",
                   errors);
  ASSERT_TRUE(root) << Join(errors);
  auto* board = Child(*root, "b").GetComponent<Board>();
  ASSERT_TRUE(board->first);
  EXPECT_EQ(board->first->order, 2);
  EXPECT_EQ(board->pieces[0]->order, 1);
}

struct BadFile {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  const char* json;
  std::vector<const char*> expected;  // every one appears in the first message
};

class BadFileTable : public ObjectFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTable, IsRefusedWithAClearMessage) {
  std::vector<std::string> errors;
  auto root = Read(GetParam().json, errors);
  EXPECT_FALSE(root);
  // The checks below call front(), which needs at least one message.
  ASSERT_FALSE(errors.empty());
  // Just the first message is searched, so a row whose JSON holds another mistake ahead of the
  // intended one would fail.
  for (const char* part : GetParam().expected) EXPECT_NE(errors.front().find(part), std::string::npos) << errors.front();
  // rfind from position 0 can match at the start and nowhere else, so this asks whether the
  // message begins with the file name.
  EXPECT_EQ(errors.front().rfind("Bad.prefab: ", 0), 0u) << errors.front();
}

// Joins three string literals into one file, so the argument has to be a literal itself; the word
// fields inside the quotes is not replaced. The root carries the Piece under test, and Child
// carries a Board and no Piece. That gives the reference rows their targets: Child#Piece is
// missing, Child#Board has the wrong type, Child alone is an object, and #Piece is the Piece on
// the root itself.
#define PIECE(fields) R"({"name": "Root", "children": [{"name": "Child", "components": [{"type": "Board"}]}], "components": [{"type": "Piece", "fields": )" fields "}]}"

// 3000000000 lies above the int maximum of 2147483647. Shape number 4 is refused although it is
// below Star's 7, so the values are checked one by one and not as a range. List positions in field
// names count from 0, so slots[1].Viw is in the second slot. Two children named twin are refused
// instead of the first being taken, and a name may not hold a slash because paths are split there.
const BadFile kBadFiles[] = {
    {"UnknownComponentType", R"({"name": "Root", "components": [{"type": "Nope"}]})", {"object 'Root'", "unknown component type 'Nope'"}},
    {"UnknownField", PIECE(R"({"ordr": 1})"), {"object 'Root'", "component Piece", "field 'ordr'", "unknown field"}},
    {"WrongFieldType", PIECE(R"({"order": "five"})"), {"component Piece", "field 'order'", "expected a whole number", "\"five\""}},
    {"FractionForInt", PIECE(R"({"order": 1.5})"), {"field 'order'", "expected a whole number"}},
    {"IntOutOfRange", PIECE(R"({"order": 3000000000})"), {"field 'order'", "out of range"}},
    {"WrongNestedType", PIECE(R"({"slots": [{"View": 3}]})"), {"field 'slots[0].View'", "expected a reference path"}},
    {"UnknownNestedField", PIECE(R"({"slots": [{}, {"Viw": null}]})"), {"field 'slots[1].Viw'", "unknown field"}},
    {"ListExpected", PIECE(R"({"numbers": 3})"), {"field 'numbers'", "expected a list"}},
    {"DanglingReference", PIECE(R"({"partner": "GameRoot/moon#Piece"})"),
     {"field 'partner'", "dangling reference 'GameRoot/moon#Piece'", "no object 'GameRoot' under 'Root'"}},
    {"MissingComponentOnObject", PIECE(R"({"partner": "Child#Piece"})"), {"field 'partner'", "object 'Child' has no Piece"}},
    {"ReferenceOfWrongType", PIECE(R"({"partner": "Child#Board"})"), {"field 'partner'", "is a Board, not a Piece"}},
    {"ObjectWhereComponentIsDeclared", PIECE(R"({"partner": "Child"})"), {"field 'partner'", "is a GameObject, not a Piece"}},
    {"MissingAsset", PIECE(R"({"note": "Texts/absent"})"), {"field 'note'", "missing asset 'Texts/absent'"}},
    {"AssetOfWrongType", PIECE(R"({"tuning": "Texts/hello"})"), {"field 'tuning'", "is a TextAsset, not a Tuning"}},
    {"AssetPathLeavingTheRoot", PIECE(R"({"note": "../secret"})"), {"field 'note'", "refused", "'..'"}},
    {"UnknownEnumName", PIECE(R"({"shape": "Hexagon"})"), {"field 'shape'", "unknown value \"Hexagon\" (one of Circle, Square, Star)"}},
    {"UnknownEnumNumber", PIECE(R"({"shape": 4})"), {"field 'shape'", "value 4 is not one of Circle, Square, Star"}},
    {"BadColour", PIECE(R"({"tint": "#GG0000"})"), {"field 'tint'", "expected a colour"}},
    {"ShortVector", PIECE(R"({"offset": [1, 2]})"), {"field 'offset'", "expected [x, y, z]"}},
    {"UnknownListenerMethod", PIECE(R"({"onHit": [{"target": "#Piece", "method": "Fly"}]})"),
     {"field 'onHit[0]'", "no callable method 'Fly' is registered for Piece"}},
    {"ListenerOnAnObject", PIECE(R"({"onHit": [{"target": "Child", "method": "Hit"}]})"), {"field 'onHit[0]'", "is a component"}},
    {"ListenerArgumentOfWrongType", PIECE(R"({"onHit": [{"target": "#Piece", "method": "Hit", "arguments": ["x"]}]})"),
     {"field 'onHit[0]'", "argument 1 (int)", "expected a whole number"}},
    {"UnknownObjectMember", R"({"name": "Root", "chlidren": []})", {"object 'Root'", "unknown member \"chlidren\""}},
    {"ObjectWithoutName", R"({"name": "Root", "children": [{"active": true}]})", {"object 'Root'", "needs a \"name\""}},
    {"NameWithSlash", R"({"name": "Root", "children": [{"name": "a/b"}]})", {"object 'Root/a/b'", "may not contain '/'"}},
    {"BadTransform", R"({"name": "Root", "transform": {"position": "here"}})", {"object 'Root'", "transform \"position\""}},
    {"BadLayer", R"({"name": "Root", "layer": 40})", {"object 'Root'", "\"layer\""}},
    {"MisspelledComponentMember", R"({"name": "Root", "components": [{"type": "Piece", "feilds": {}}]})",
     {"object 'Root'", "unknown member \"feilds\""}},
    {"TransformAsComponent", R"({"name": "Root", "components": [{"type": "Transform"}]})", {"\"transform\" member"}},
    {"AmbiguousReference",
     R"({"name": "Root", "children": [{"name": "twin"}, {"name": "twin"}], "components": [{"type": "Piece", "fields": {"target": "twin"}}]})",
     {"field 'target'", "two objects are named 'twin' under 'Root'"}},
};

// The function names the tests after their rows, where gtest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Cases, BadFileTable, ::testing::ValuesIn(kBadFiles), [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectFileTest, BrokenTemplateFileLoadsAsNothingWithEveryProblemLogged) {
  enginetest::TempDir dir;
  // Two mistakes in one component. Both are logged, so reading goes on after the first bad field,
  // yet no prefab is handed out.
  dir.Write("Prefabs/Broken.prefab", R"({"name": "Root", "components": [{"type": "Piece", "fields": {"order": "x", "label": 3}}]})");
  // Breaks off before the member's value, so it fails in the parser, before there is an object or
  // a field to name.
  dir.Write("Prefabs/NotJson.prefab", "{\"name\": ");
  ResourceStore::Current().SetContentRoot(dir.Path());
  EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/Broken"));
  // The load leaves the extension out, while the message gives the file name with it. Count asks
  // for exactly one line, so a problem logged twice would fail.
  EXPECT_EQ(log.Count("Prefabs/Broken.prefab: object 'Root', component Piece, field 'order'"), 1) << LogText();
  EXPECT_EQ(log.Count("Prefabs/Broken.prefab: object 'Root', component Piece, field 'label'"), 1) << LogText();
  EXPECT_FALSE(Resources::Load<Prefab>("Prefabs/NotJson"));
  EXPECT_EQ(log.Count("Prefabs/NotJson.prefab: not valid JSON"), 1) << LogText();
}

TEST_F(ObjectFileTest, WritingReportsWhatCannotBeReadBack) {
  auto root = GameObject::CreateDetached(world, "Root");
  // Created in the world and not below root, so no path from root leads to it.
  GameObject* outside = world.CreateGameObject("Outside");
  auto* p = root->AddComponent<Piece>();
  p->target = outside;
  // An asset made in code was not loaded from the content root, so it has no resource path that
  // could be written.
  auto runtimeAsset = std::make_shared<TextAsset>("made in code");
  p->note = runtimeAsset;
  std::vector<std::string> errors;
  JsonValue json = ObjectFile::WriteTemplate(*root, errors);
  // Both entries are indexed below, so the size is asserted first. The checks also rely on target
  // being reported before note.
  ASSERT_EQ(errors.size(), 2u) << Join(errors);
  EXPECT_NE(errors[0].find("field 'target': refers to an object outside the file"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("field 'note'"), std::string::npos) << errors[1];
  // Writing goes on past a reference it cannot express and puts null in its place.
  EXPECT_TRUE(json["components"][0]["fields"]["target"].is_null());
}

}  // namespace
