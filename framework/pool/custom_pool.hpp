#pragma once
// A pool of copies of one object template, as a scene component; T is the concrete pool type, so
// that each pool type has one instance (Instance finds it or makes an object for it; a second T
// destroys itself when it wakes). Init fills the pool with _defaultCapacity inactive items kept under
// the pool's object, which survives scene loads. Items given back beyond _maxPoolSize are destroyed.
//
// Init again replaces the pool: the old pool's idle items are destroyed at once, and items still out
// are destroyed when they are given back (they hold the old pool weakly). Main thread.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/type_name.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "framework/pool/i_poolable.hpp"
#include "framework/pool/pool_type.hpp"

namespace Quelvar::Core::Pool {

template <class T>
class CustomPool : public engine::Component {
 public:
  using Item = engine::Handle<engine::GameObject>;

  // The live pool of type T, or a new object named after T with a T added to it.
  static T* Instance() {
    if (T* live = instance.Get()) return live;
    std::string name = engine::DemangledTypeName(typeid(T));
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    auto* go = engine::GameObject::Create(name);
    T* made = go->AddComponent<T>();
    instance = engine::Handle<T>(made);
    return made;
  }

  // The engine pool, made by InitPool on first use.
  std::shared_ptr<ScenePool> Pool() {
    if (!_pool) InitPool();
    return _pool;
  }

  // A new pool (the old one's idle items destroyed), kept across scene loads, with _defaultCapacity
  // items made and given back.
  virtual void Init() {
    DropPool();
    InitPool();
    GetWorld().DontDestroyOnLoad(&GetGameObject());
    for (int i = 0; i < _defaultCapacity; ++i) {
      Item item = CreatePooledItem();
      if (IPoolable* poolable = FindPoolable(item.Get())) poolable->Release();
    }
  }

  virtual void InitPool() {
    engine::Handle<CustomPool> self(this);
    auto create = [self]() -> Item { return self ? self->CreatePooledItem() : Item(); };
    auto onGet = [self](Item& item) {
      if (self) self->OnTakeFromPool(item);
    };
    auto onRelease = [self](Item& item) {
      if (self) self->OnReturnedToPool(item);
    };
    // Destroying goes through the virtual hook, so a pool type can take part; without its owner the
    // item is simply destroyed.
    auto onDestroy = [self](Item& item) {
      if (self) {
        self->OnDestroyPoolObject(item);
      } else {
        DestroyItem(item);
      }
    };
    // The engine has one kind of pool; the linked-list kind starts without reserved capacity.
    int capacity = _poolType == PoolType::Stack ? _defaultCapacity : 0;
    _pool = std::make_shared<ScenePool>(create, onGet, onRelease, onDestroy, _collectionChecks, capacity, _maxPoolSize);
  }

  // A copy of the template, told its pool. Throws when the template carries no IPoolable (the copy is
  // destroyed first).
  virtual Item CreatePooledItem() {
    if (!_mainObject) throw std::runtime_error(Name() + ": the pool has no object template");
    engine::GameObject* go = engine::Instantiate(_mainObject);
    if (go == nullptr) throw std::runtime_error(Name() + ": the object template could not be copied");
    IPoolable* poolable = FindPoolable(go);
    if (poolable == nullptr) {
      GetWorld().Destroy(go);
      throw std::runtime_error(Name() + ": the object template has no IPoolable component");
    }
    poolable->InitPool(_pool);
    return Item(go);
  }
  virtual void OnReturnedToPool(Item& poolItem) {
    if (engine::GameObject* go = poolItem.Get()) {
      go->GetTransform().SetParent(&GetTransform());
      go->SetActive(false);
    }
  }
  virtual void OnTakeFromPool(Item& poolItem) {
    if (engine::GameObject* go = poolItem.Get()) go->SetActive(true);
  }
  virtual void OnDestroyPoolObject(Item& poolItem) { DestroyItem(poolItem); }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_mainObject", _mainObject);
    v.Field("_defaultCapacity", _defaultCapacity);
    v.Field("_poolType", _poolType);
    v.Field("_collectionChecks", _collectionChecks);
    v.Field("_maxPoolSize", _maxPoolSize);
    v.Field("_initPoolInStart", _initPoolInStart);
  }

  std::shared_ptr<engine::Prefab> _mainObject;
  int _defaultCapacity = 4;
  PoolType _poolType = PoolType::Stack;
  bool _collectionChecks = true;
  int _maxPoolSize = 25;
  bool _initPoolInStart = false;

 protected:
  void Awake() override {
    T* live = instance.Get();
    if (live != nullptr && live != static_cast<T*>(this)) {
      GetWorld().Destroy(static_cast<engine::Component*>(this));
      return;
    }
    instance = engine::Handle<T>(static_cast<T*>(this));
  }
  void Start() override {
    if (_initPoolInStart) Init();
  }
  void OnDestroy() override { DropPool(); }

  inline static engine::Handle<T> instance;
  std::shared_ptr<ScenePool> _pool;

 private:
  static IPoolable* FindPoolable(engine::GameObject* go) {
    if (go == nullptr) return nullptr;
    for (const auto& c : go->Components()) {
      if (auto* p = dynamic_cast<IPoolable*>(c.get())) return p;
    }
    return nullptr;
  }
  static void DestroyItem(Item& item) {
    if (engine::GameObject* go = item.Get()) go->GetWorld().Destroy(go);
  }
  void DropPool() {
    if (!_pool) return;
    _pool->Clear();
    _pool.reset();
  }
};

}  // namespace Quelvar::Core::Pool
