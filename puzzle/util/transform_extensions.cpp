/*
 * Collects descendants through a recursive helper that writes into one shared vector, and sets a
 * world scale by replacing components of the current one and dividing out what the parents
 * contribute.
 */
#include "puzzle/util/transform_extensions.hpp"

namespace Tools {

namespace {
// Nothing runs during the walk that could move or destroy a child, so the children are read in
// place rather than through a copy of each list.
void Collect(engine::Transform& parent, std::vector<engine::Transform*>& out) {
  const int count = parent.ChildCount();
  for (int i = 0; i < count; ++i) {
    engine::Transform* child = parent.GetChild(i);
    out.push_back(child);
    Collect(*child, out);
  }
}
}  // namespace

std::vector<engine::Transform*> TransformExtensions::GetAllChildren(engine::Transform& parent,
                                                                    std::vector<engine::Transform*>* transformList) {
  // The walk appends after whatever the caller's list already holds, and the return value is a
  // copy of that whole list, earlier entries included.
  if (transformList) {
    Collect(parent, *transformList);
    return *transformList;
  }
  std::vector<engine::Transform*> local;
  Collect(parent, local);
  return local;
}

bool TransformExtensions::ContainBounds(const engine::Bounds& bounds, const engine::Bounds& target) {
  return bounds.Contains(target.center - target.extents) && bounds.Contains(target.center + target.extents);
}

engine::Vector3 TransformExtensions::Change3(engine::Vector3 v, std::optional<float> x, std::optional<float> y,
                                             std::optional<float> z) {
  if (x) v.x = *x;
  if (y) v.y = *y;
  if (z) v.z = *z;
  return v;
}

engine::Transform& TransformExtensions::SetLossyScale(engine::Transform& transform, std::optional<float> x,
                                                      std::optional<float> y, std::optional<float> z) {
  engine::Vector3 wanted = Change3(transform.LossyScale(), x, y, z);
  // The wanted scale is read before this reset. With a local scale of one, the next reading is the
  // parents' share alone: wanted 6 under a parent scale of 2 gives a local 3.
  transform.SetLocalScale(engine::Vector3::One());
  engine::Vector3 now = transform.LossyScale();
  transform.SetLocalScale({wanted.x / now.x, wanted.y / now.y, wanted.z / now.z});
  return transform;
}

}  // namespace Tools
