#pragma once
// The handlers that a picture's effect classes hang on its parts' completion values. Each runs on the
// first true value only: it takes itself off the value before it acts. The handlers that never ran
// are taken off when their owner goes, so a part model that outlives its picture (the in-level screen
// shares the part list) never calls into a freed owner. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/delegate.hpp"

namespace GameModes::Sliced::Core {

class ItemModel;

class FirstCompletionSubscriptions {
 public:
  FirstCompletionSubscriptions() = default;
  ~FirstCompletionSubscriptions();
  FirstCompletionSubscriptions(const FirstCompletionSubscriptions&) = delete;
  FirstCompletionSubscriptions& operator=(const FirstCompletionSubscriptions&) = delete;

  // Adds a handler to the model's IsCompleted: false is ignored; the first true takes the handler off
  // and then runs `action`. The action's exceptions are the caller's to catch.
  void Add(const std::shared_ptr<ItemModel>& model, std::function<void()> action);

  // Handlers that still wait for their part.
  int Waiting() const { return static_cast<int>(_entries.size()); }

 private:
  using Handler = engine::Delegate<void(bool)>;
  struct Entry {
    int id;
    std::weak_ptr<ItemModel> model;
    Handler handler;
  };
  void Remove(int id);

  std::vector<Entry> _entries;
  int _nextId = 0;
};

}  // namespace GameModes::Sliced::Core
