/*
 * Overwrites the target label on each update; both refs must be set beforehand.
 */
#include "scenes/TextCopy.h"

#include "platform/ui/Text.h"

void TextCopy::Update() {
  target->text = source->text;
}
