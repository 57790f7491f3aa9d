/*
 * Moves rbl each physics step by speed times the step time, while "UpgradeTime" messages,
 * subscribed to in Start, walk speed through the table.
 */
#include "run/MovimientoLimites.h"

#include "platform/messaging/MessageCenter.h"
#include "platform/time/Time.h"

using namespace platform;

void MovimientoLimites::Start() {
  MessageCenter::Default().AddObserver(*this, "UpgradeTime");
}

void MovimientoLimites::FixedUpdate() {
  rbl->MovePosition(rbl->position() + Vector3(0.0f, 0.0f, 1.0f) * Time::deltaTime() * speed);
}

bool MovimientoLimites::receive(const std::string& name, const Notification& /*n*/) {
  if (name != "UpgradeTime") return false;
  UpgradeTime();
  return true;
}

void MovimientoLimites::UpgradeTime() {
  // Past the table's end the read throws before anything changes.
  speed = speedArrray.at(static_cast<size_t>(i));
  // Advances only after a successful read; the third message reads entry 2 and raises speed from
  // 3.0 to 3.3.
  i += 1;
}
