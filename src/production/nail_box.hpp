#pragma once
#include "production/reload_box_base.hpp"

namespace kindling {

// A box of nails: refills at once and takes each slot's size as well as its shape.
class NailBox : public ReloadBoxBase {
 public:
  void HideStick() override;
  void ShowStick() override;
};

}  // namespace kindling
