#pragma once
// Reads the kit's UI customization document and the native side's reward record. A document that
// does not read as a whole (not JSON, not an object, over the size cap, a field of the wrong kind)
// gives the default document and one kit error naming the first field that failed by its path
// ("popup.rows[1].blocks[0].text.font_size"). Smaller faults keep the rest: unknown keys are named in
// one warning, a broken colour or alignment is left out and an absurd number is clamped, each with a
// warning line. Stateless; main thread (it logs through the kit's log).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/ui/rc_rii_block_config_dto.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_ui_config_dto.hpp"

namespace YorvoKitInternal {

class RCRiiUiConfigReader {
 public:
  static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

  // The document in `text`; the default document for an empty text, null, or a text that does not
  // read (then with the error line "Failed to deserialize RCRiiUiConfigDTO: <why>. Json: <text>").
  static RCRiiUiConfigDTO Read(std::string_view text);
  // As Read, but nullopt instead of the default document, and the reason in `error`, without logging.
  static std::optional<RCRiiUiConfigDTO> TryRead(std::string_view text, std::string& error);

  // The native side's reward record; nullopt with `error` when the text is not such a record.
  static std::optional<RCRiiRewardItemDTO> TryReadReward(std::string_view text, std::string& error);

  // A block record as JSON: colours as "#RRGGBBAA", vectors as {"x","y"}, absent values left out.
  static nlohmann::ordered_json WriteBlock(const RCRiiBlockConfigDTO& block);
};

}  // namespace YorvoKitInternal
