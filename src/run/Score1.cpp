#include "run/Score1.h"

#include <limits>

#include "data/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::MessageCenter;

namespace {
const std::string kDirector = "DataBaseHandler";
const std::string kPoints = "Puntuacion";
const std::string kCoins = "CoinPunt";
const std::string kFinal = "PuntuacionFinal";

bool isBossLevel(int l) {
  return l == 2 || l == 5 || l == 8;
}
bool isAfterBossLevel(int l) {
  return l == 3 || l == 6 || l == 9;
}
// A balance at the top of the range stays there rather than wrapping to a negative number.
int SaturatingIncrement(int v) {
  return v == std::numeric_limits<int>::max() ? v : v + 1;
}
}  // namespace

void Score1::Start() {
  points = 0;
  eliminado = true;
  coins = 0;
  MessageCenter::Default().AddObserver(*this, "Destruido");
  MessageCenter::Default().AddObserver(*this, "Coin");
  MessageCenter::Default().AddObserver(*this, "BossDestruido");
  CoinImage = GetComponentInChildren<platform::Image>();
  if (name() == kDirector) InvokeRepeating([this] { FixedSpawn(); }, 2.0f, 1.0f);
}

void Score1::Update() {
  // The role is the object's name as it is now, so a renamed object changes role.
  if (name() == kDirector) {
    directorStep();
  } else if (name() == kFinal) {
    finalScoreStep();
  }
}

void Score1::directorStep() {
  // An enemy reported leaving view more often than entering it.
  if (enemiesOnCamera.load(std::memory_order_relaxed) < 0)
    enemiesOnCamera.store(0, std::memory_order_relaxed);

  int l = level;
  if (l <= 8) {
    if (isBossLevel(l) && !bossSpawned) {
      platform::Debug::Log("Entra a ver si se espawnea mas veces");
      const platform::Vector3 anchor = LimiteSpawn->position();
      platform::Instantiate(BossParent, {anchor.x - 4.0f, anchor.y, anchor.z},
                            platform::Euler(0.0f, 270.0f, 90.0f), &*LimiteSpawn);
      eliminado = false;
      bossSpawned = true;
    } else if (eliminado) {
      Timer();
    }
    // The clock step may just have raised the level.
    l = level;
  }
  if (isAfterBossLevel(l) && bossSpawned) {
    platform::Debug::Log("Boss Se pone en pausa");
    bossSpawned = false;
  }
}

void Score1::Timer() {
  if (name() != kDirector) return;
  if (timeToUpgrade <= 0.0f) {
    timeToUpgrade = 30.0f;
    ++level;
    MessageCenter::Default().PostNotification(this, "UpgradeTime");
  } else {
    timeToUpgrade -= platform::Time::deltaTime();
  }
}

void Score1::finalScoreStep() {
  const platform::Ref<Score1> counter = coinText->gameObject().GetComponent<Score1>();
  coins = counter->coins;
  puntText->text = std::to_string(coins);
}

bool Score1::receive(const std::string& name, const platform::Notification& /*n*/) {
  if (name == "Destruido") {
    Destruido();
  } else if (name == "Coin") {
    Coin();
  } else if (name == "BossDestruido") {
    BossDestruido();
  } else {
    return false;
  }
  return true;
}

void Score1::Destruido() {
  if (name() != kPoints) return;
  points += 5;
  mytext->text = std::to_string(points);
}

void Score1::Coin() {
  if (name() != kCoins) return;
  coins = SaturatingIncrement(coins);
  platform::Prefs::SetInt(PrefKeys::kCoins,
                          SaturatingIncrement(platform::Prefs::GetInt(PrefKeys::kCoins, 0)));
  coinText->text = std::to_string(coins);
  // A UI image is placed by its rect (screen pixels), not by its transform.
  const platform::Transform& at = CoinImage->transform();
  const platform::Ref<platform::RectTransform> rect = CoinImage->GetComponent<platform::RectTransform>();
  platform::Instantiate(ScrewSplashEffect, rect ? rect->position() : at.position(), at.rotation());
}

void Score1::BossDestruido() {
  eliminado = true;
}

void Score1::FixedSpawn() {
  if (enemiesOnCamera.load(std::memory_order_relaxed) != 0 || name() != kDirector || !eliminado) return;
  // Two enemies on the 11 x 3 grid ahead of the anchor; the draws go dx, dz, kind for each in turn.
  for (int n = 0; n < 2; ++n) {
    const int dx = platform::Random::Range(-9, 2);
    const int dz = platform::Random::Range(9, 12);
    const int k = platform::Random::Range(0, 3);
    const platform::Vector3 a = LimiteSpawn->position();
    const float x = a.x + static_cast<float>(dx);
    const float z = a.z + static_cast<float>(dz);
    switch (k) {
      case 0:
        platform::Instantiate(turret, {x, a.y - 2.5f, z}, platform::Euler(0.0f, 0.0f, 0.0f));
        break;
      case 1:
        platform::Instantiate(drill, {x, a.y - 1.5f, z}, platform::Euler(0.0f, -90.0f, 90.0f));
        break;
      default:
        platform::Instantiate(plane, {x, a.y + 1.8f, z}, platform::Euler(0.0f, -90.0f, 0.0f));
        break;
    }
  }
}
