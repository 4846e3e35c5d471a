#pragma once
// A linear remap from one range to another. In spite of its name it does not clamp: the loading
// screen passes progress values through it and counts on values outside the source range mapping
// outside the target range. Equal source bounds divide by zero under float rules.

namespace Quelvar::Core::Extensions {

class MathExtensions {
 public:
  static float GetClampedValueFromZeroToOne(float originalValue, float minOriginalRange, float maxOriginalRange,
                                            float minNewRange, float maxNewRange) {
    return (originalValue - minOriginalRange) * (maxNewRange - minNewRange) / (maxOriginalRange - minOriginalRange) +
           minNewRange;
  }
};

}  // namespace Quelvar::Core::Extensions
