#pragma once
// Remembers the indexes most recently handed out from 0 .. N-1 and hands out random indexes outside
// them, so that a random choice does not repeat a recent one. The queue is in use only when the range
// is larger than the queue; otherwise picks range over all indexes. Saved, when its owner says so, as
// a JSON array under its key in the preference store (-1 marks an empty slot; the last element is the
// newest). The level collections keep one of 50 over their levels. Main thread.

#include <string>
#include <vector>

namespace Quelvar::Core::Extensions {

class QueueDataIndexing {
 public:
  // A queue length below 1 is raised to 1 (logged): every write fills the last slot.
  QueueDataIndexing(std::string saveName, int lenghtMaxElements, int lenghtQueue);

  // Reads the saved array (Data.Get): shorter ones are right-aligned in a cleared queue, longer
  // ones keep their last elements. False when nothing usable was saved (the queue is then cleared).
  bool Load();
  void Save() const;

  // Refused (false) for a negative index, an index already queued, or a queue not in use; otherwise
  // the oldest element drops out and `index` becomes the newest.
  bool WriteInQueueIndex(int index);
  // The same shift and append without any test.
  void ForceWriteInQueueIndex(int index);
  // Not in use: any index, written nowhere. In use: an index outside the queue, then written.
  int GetNewRandomIndexQueue();
  // `index` itself (force-written) when it lies in the range, else a random pick.
  int GetForceNewIndexQueue(int index);

  static bool IsHaveIndex(int index, const std::vector<int>& arrayIndexing);
  void ClearQueue();
  std::vector<int> NewQueue() const;

  const std::vector<int>& QueueIndexing() const { return queueIndexing; }
  const std::string& SaveName() const { return m_saveName; }
  bool IsUseQueue() const { return isUseQueue; }

 private:
  int RandomValue();

  int lenghtQueue;
  int lenghtMaxElements;
  std::vector<int> queueIndexing;
  bool isUseQueue;
  std::vector<int> trashIndexing;
  std::string m_saveName;
};

}  // namespace Quelvar::Core::Extensions
