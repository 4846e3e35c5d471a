#include "puzzle/effects/first_completion_subscriptions.hpp"

#include <algorithm>
#include <utility>

#include "puzzle/part/item_model.hpp"

namespace GameModes::Sliced::Core {

FirstCompletionSubscriptions::~FirstCompletionSubscriptions() {
  for (Entry& entry : _entries) {
    if (auto model = entry.model.lock()) model->IsCompleted.OnValueChanged.Remove(entry.handler);
  }
}

void FirstCompletionSubscriptions::Add(const std::shared_ptr<ItemModel>& model, std::function<void()> action) {
  if (!model) return;
  const int id = _nextId++;
  // The value's raise runs its own copy of the handler, so the action lives on while the entry (and
  // the handler in it) is removed.
  Handler handler([this, id, action = std::move(action)](bool isCompleted) {
    if (!isCompleted) return;
    Remove(id);
    action();
  });
  model->IsCompleted.OnValueChanged.Add(handler);
  _entries.push_back(Entry{id, model, std::move(handler)});
}

void FirstCompletionSubscriptions::Remove(int id) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
  if (it == _entries.end()) return;
  if (auto model = it->model.lock()) model->IsCompleted.OnValueChanged.Remove(it->handler);
  _entries.erase(it);
}

}  // namespace GameModes::Sliced::Core
