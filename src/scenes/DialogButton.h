#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "scenes/ConfirmDialog.h"

/// A button that opens its dialog, or closes it (the dialog's "no", or its "yes" once that has acted).
class DialogButton : public platform::Component {
 public:
  platform::Ref<ConfirmDialog> dialog;
  bool opens = true;

  void OnPointerUp(platform::PointerEvent& event) override;
};
