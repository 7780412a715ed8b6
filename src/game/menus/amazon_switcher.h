#pragma once
// Shows an object only in the builds it belongs to: with isAmazon set, only in the Amazon
// store's build; without it, in every other build and when there is no ad manager to say which
// build this is.

#include "platform/object.h"

namespace lf {

class AmazonSwitcher : public Component {
  public:
    bool isAmazon = false;

    void Start() override;
};

}  // namespace lf
