#include "scenes/ConfirmDialog.h"

#include "platform/core/GameObject.h"

void ConfirmDialog::Open() {
  open_ = true;
  ++clicks_;
  gameObject().SetActive(true);
}

void ConfirmDialog::Close() {
  open_ = false;
  ++clicks_;
  gameObject().SetActive(false);
}

void ConfirmDialog::Update() {
  // Only the first frame finds it open without having been asked: that is the build, now done.
  if (!open_) gameObject().SetActive(false);
}
