/*
 * Runs the binders stored in each map entry against the project container, with the map key as
 * identifier; the two passes are independent, so binding both ways takes both calls.
 */
#include "framework/util/container_extensions.hpp"

namespace Quelvar::Core::Extensions {

void ContainerExtensions::AddPanelsParams(const std::map<std::string, Param>* addParams) {
  if (addParams == nullptr) return;
  for (const auto& [key, param] : *addParams) {
    if (param.self_) param.self_(Container(), key);
  }
}

void ContainerExtensions::AddPanelsParamsWithInterfaceBinding(const std::map<std::string, Param>* addParams) {
  if (addParams == nullptr) return;
  for (const auto& [key, param] : *addParams) {
    for (const auto& bind : param.interfaces_) bind(Container(), key);
  }
}

}  // namespace Quelvar::Core::Extensions
