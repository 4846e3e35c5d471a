/*
 * Reads the answer in two stages: the shape of the document is checked first, then each line is
 * filled through its VisitFields and its external id is tested. A wrong shape throws and loses the
 * whole answer, while a bad id costs only its own line.
 */
#include "kit/cross_promo/cross_promo_response.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "kit/util/qv_json_reader.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

CrossPromoResponse CrossPromoResponse::Parse(std::string_view text) {
  const nlohmann::ordered_json root = QVUtils::ParseJson(text);
  if (!root.is_object()) throw QVJsonError(std::string("(root): expected an object, got ") + root.type_name());
  CrossPromoResponse response;
  auto it = root.find("lines");
  // The end test must come first, since the end iterator cannot be dereferenced for is_null.
  if (it == root.end() || it->is_null()) return response;
  if (!it->is_array()) throw QVJsonError(std::string("lines: expected an array, got ") + it->type_name());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& element = (*it)[i];
    if (!element.is_object()) {
      throw QVJsonError(fmt::format("lines[{0}]: expected an object, got {1}", i, element.type_name()));
    }
    CrossPromoResponseLine line;
    QVJsonReader reader(element);
    line.VisitFields(reader);
    // substr counts bytes, so the cut at 80 can split a UTF-8 character. By default dump throws on
    // such a broken tail; the replace handler writes a substitute character instead.
    if (!CrossPromoResponseLine::IsValidExternalId(line.ExternalId)) {
      // The id is shown JSON-escaped and cut short: it comes from the network.
      std::string shown = nlohmann::ordered_json(line.ExternalId.substr(0, 80)).dump(-1, ' ', false,
                                                                                      nlohmann::ordered_json::error_handler_t::replace);
      YorvoKitDebug::LogError(fmt::format("[CrossPromo] line {0} dropped: invalid external_id {1}", i, shown));
      continue;
    }
    response.lines.push_back(std::move(line));
  }
  return response;
}

}  // namespace YorvoKitInternal
