/*
 * Turns a pointer release into opening or closing the wired dialog, as `opens` says.
 */
#include "scenes/DialogButton.h"

void DialogButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  if (opens) {
    dialog->Open();
  } else {
    dialog->Close();
  }
}
