#include "tools/levelsmith/tray_layout.hpp"

#include <algorithm>
#include <numeric>

namespace levelsmith {

namespace {

// Shelf packing, tallest first: rows from the top of the tray, each row centred. False when the rows
// run past the bottom or an item is wider than the tray.
bool TryPack(std::vector<TrayLayout::Item>& items, const TrayRect& tray, double scale) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return items[a].height > items[b].height; });
  const double width = tray.right - tray.left;
  struct Row {
    std::vector<std::size_t> members;
    double used = 0;
    double height = 0;
  };
  std::vector<Row> rows;
  for (std::size_t i : order) {
    const double w = items[i].width * scale, h = items[i].height * scale;
    if (w > width) return false;
    if (rows.empty() || rows.back().used + TrayLayout::kGap + w > width) rows.push_back({});
    Row& row = rows.back();
    row.used += (row.members.empty() ? 0 : TrayLayout::kGap) + w;
    row.height = std::max(row.height, h);
    row.members.push_back(i);
  }
  double total = 0;
  for (const Row& r : rows) total += r.height;
  total += TrayLayout::kGap * (rows.size() - 1);
  if (total > tray.top - tray.bottom) return false;
  // Spread the spare height between the rows, so a small batch does not huddle at the top.
  const double spare = (tray.top - tray.bottom - total) / (rows.size() + 1);
  double y = tray.top - spare;
  for (const Row& r : rows) {
    double x = tray.left + (width - r.used) / 2;
    for (std::size_t i : r.members) {
      const double w = items[i].width * scale;
      items[i].x = x + w / 2;
      items[i].y = y - r.height / 2;
      items[i].scale = scale;
      x += w + TrayLayout::kGap;
    }
    y -= r.height + TrayLayout::kGap + spare;
  }
  return true;
}

}  // namespace

bool TrayLayout::Pack(std::vector<Item>& items, const TrayRect& tray) {
  if (items.empty()) return true;
  for (int step = 0;; ++step) {
    const double scale = kMaxScale - 0.05 * step;
    if (scale < kMinScale - 1e-9) return false;
    if (TryPack(items, tray, scale)) return true;
  }
}

}  // namespace levelsmith
