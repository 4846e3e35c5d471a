/*
 * Keeps recent indexes in a window of fixed length, the oldest at the front and the newest at the
 * back. Construction loads the saved window or starts with an empty one; a pick then collects the
 * indexes outside the window, draws one and pushes it in at the back. Nothing here saves on its
 * own, so picks are lost on a restart unless the owner calls Save.
 */
#include "framework/util/queue_data_indexing.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/save/data.hpp"

namespace Quelvar::Core::Extensions {

using Quelvar::Core::Ui::Data;

QueueDataIndexing::QueueDataIndexing(std::string saveName, int lenghtMaxElements_, int lenghtQueue_)
    : lenghtQueue(lenghtQueue_), lenghtMaxElements(lenghtMaxElements_), m_saveName(std::move(saveName)) {
  if (lenghtQueue < 1) {
    engine::Log::Error("QueueDataIndexing " + m_saveName + ": a queue length of " + std::to_string(lenghtQueue) +
                       " is raised to 1");
    lenghtQueue = 1;
  }
  // With 50 slots and 50 indexes the queue is off; with 51 indexes it is on and leaves at least
  // one to draw.
  isUseQueue = lenghtQueue < lenghtMaxElements;
  if (!Load()) ClearQueue();
}

bool QueueDataIndexing::Load() {
  std::vector<int> saved = Data::Get<std::vector<int>>(m_saveName);
  queueIndexing = NewQueue();
  if (saved.empty()) return false;
  auto length = static_cast<std::size_t>(lenghtQueue);
  if (saved.size() <= length) {
    // With 5 slots and {7, 8} saved, the window becomes {-1, -1, -1, 7, 8}, so the next writes
    // push out empty slots first.
    std::copy(saved.begin(), saved.end(), queueIndexing.end() - static_cast<std::ptrdiff_t>(saved.size()));
  } else {
    std::copy(saved.end() - static_cast<std::ptrdiff_t>(length), saved.end(), queueIndexing.begin());
  }
  return true;
}

void QueueDataIndexing::Save() const { Data::Save(queueIndexing, m_saveName); }

bool QueueDataIndexing::WriteInQueueIndex(int index) {
  if (index < 0 || !isUseQueue || IsHaveIndex(index, queueIndexing)) return false;
  ForceWriteInQueueIndex(index);
  return true;
}

void QueueDataIndexing::ForceWriteInQueueIndex(int index) {
  // Writing 4 into {1, 2, 3} rotates it to {2, 3, 1} and then overwrites the end: {2, 3, 4}. The
  // length stays the same.
  std::rotate(queueIndexing.begin(), queueIndexing.begin() + 1, queueIndexing.end());
  queueIndexing.back() = index;
}

int QueueDataIndexing::GetNewRandomIndexQueue() {
  if (!isUseQueue) return engine::Random::Shared().Range(0, lenghtMaxElements);
  int index = RandomValue();
  WriteInQueueIndex(index);
  return index;
}

int QueueDataIndexing::GetForceNewIndexQueue(int index) {
  if (index >= lenghtMaxElements) return GetNewRandomIndexQueue();
  ForceWriteInQueueIndex(index);
  return index;
}

bool QueueDataIndexing::IsHaveIndex(int index, const std::vector<int>& arrayIndexing) {
  return std::find(arrayIndexing.begin(), arrayIndexing.end(), index) != arrayIndexing.end();
}

// -1 is never a candidate in RandomValue, so an empty slot excludes nothing.
void QueueDataIndexing::ClearQueue() { std::fill(queueIndexing.begin(), queueIndexing.end(), -1); }

std::vector<int> QueueDataIndexing::NewQueue() const { return std::vector<int>(static_cast<std::size_t>(lenghtQueue), -1); }

int QueueDataIndexing::RandomValue() {
  trashIndexing.clear();
  for (int i = 0; i < lenghtMaxElements; ++i) {
    if (!IsHaveIndex(i, queueIndexing)) trashIndexing.push_back(i);
  }
  // While the queue is in use it has fewer slots than there are indexes, so a candidate remains.
  return trashIndexing[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(trashIndexing.size())))];
}

}  // namespace Quelvar::Core::Extensions

