/*
 * Sells upgrade levels for coins and keeps both in the preferences. ownUpgrade maps the object's
 * name to a level, a key and a bar, and the price text and the purchase both work through that
 * mapping. Levels are read once at start and then kept in each button, while the balance is reread
 * every frame and again on release. Because of those copies, erasing has to reset the live buttons
 * as well as the stored values.
 */
#include "menus/UpgradeButon.h"

#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Prefs;

namespace {
// Levels run from 0 to 9. At 9 there is no next step, so neither the price text nor a release
// looks up a price.
constexpr int kMaxLevel = 9;
const char* const kClicked = "isClicked";

CharacterRef priceList() {
  return platform::GameObject::Find("DataBaseHandler")->GetComponent<BaseDatosHandler>()->FindByName("coin");
}

// Level 0 already shows a tenth of the bar, and level 9 gives 10 / 10, a full one.
float barFill(int level) {
  return static_cast<float>(level + 1) / 10.0f;
}
}  // namespace

void UpgradeButon::Start() {
  health = Prefs::GetInt(PrefKeys::kHealth, 0);
  damage = Prefs::GetInt(PrefKeys::kDamage, 0);
  time = Prefs::GetInt(PrefKeys::kTime, 0);
  ammo = Prefs::GetInt(PrefKeys::kAmmo, 0);
  coins = Prefs::GetInt(PrefKeys::kCoins, 0);
  FillCostText();
  UpgradeAmmoBar->setFillAmount(barFill(ammo));
  UpgradeDamBar->setFillAmount(barFill(damage));
  UpgradeHealthBar->setFillAmount(barFill(health));
  UpgradeTimeBar->setFillAmount(barFill(time));
}

void UpgradeButon::Update() {
  FillCostText();
  coins = Prefs::GetInt(PrefKeys::kCoins, 0);
}

// The pointers refer to this component's own members, so the result must not outlive it. Callers
// test for a null level before using the rest.
UpgradeButon::Upgrade UpgradeButon::ownUpgrade() {
  const std::string& n = name();
  if (n == "UpgradeVel") return {&ammo, PrefKeys::kAmmo, &UpgradeAmmoBar};
  if (n == "UpgradeDam") return {&damage, PrefKeys::kDamage, &UpgradeDamBar};
  if (n == "UpgradeHealth") return {&health, PrefKeys::kHealth, &UpgradeHealthBar};
  if (n == "UpgradeTime") return {&time, PrefKeys::kTime, &UpgradeTimeBar};
  return {};
}

void UpgradeButon::FillCostText() {
  const CharacterRef coin = priceList();
  const Upgrade u = ownUpgrade();
  if (!u.level) return;
  const int level = *u.level;
  CostText->text = level == kMaxLevel ? "Max" : std::to_string(coin->atDamage.at(static_cast<size_t>(level)));
}

void UpgradeButon::OnPointerDown(platform::PointerEvent& /*event*/) {
  upgrade->SetBool(kClicked, true);
}

void UpgradeButon::OnPointerUp(platform::PointerEvent& /*event*/) {
  const CharacterRef coin = priceList();
  // Cleared ahead of the early returns below, so the press animation ends even when nothing is
  // bought.
  upgrade->SetBool(kClicked, false);
  if (const Upgrade u = ownUpgrade(); u.level) {
    const int level = *u.level;
    if (level >= kMaxLevel) return;
    // The balance as stored now: another button may have spent from it earlier in this frame.
    coins = Prefs::GetInt(PrefKeys::kCoins, 0);
    const int price = coin->atDamage.at(static_cast<size_t>(level));
    // A balance equal to the price is enough: 50 coins at a price of 50 leaves 0.
    if (coins < price) return;
    buy(u, price);
  } else if (name() == "Borrar") {
    eraseAll();
  }
}

// Relies on the caller having checked the top level and the price, and having just reread coins,
// since the new balance is computed from that copy.
void UpgradeButon::buy(const Upgrade& u, int price) {
  const int level = ++*u.level;
  // The level goes in before the balance.
  Prefs::SetInt(u.key, level);
  (*u.bar)->setFillAmount(barFill(level));
  platform::Debug::Log(name() + std::to_string(level));
  platform::Instantiate(SplashParticle, ScrewImage->transform().position(), platform::Quaternion(0, 0, 0, 0));
  coins -= price;
  Prefs::SetInt(PrefKeys::kCoins, coins);
}

void UpgradeButon::eraseAll() {
  // This removes every stored preference, not only the upgrade levels and coins.
  Prefs::DeleteAll();
  // 0.1 is what barFill gives for level 0.
  for (platform::Ref<platform::Image>* bar :
       {&UpgradeAmmoBar, &UpgradeDamBar, &UpgradeHealthBar, &UpgradeTimeBar})
    (*bar)->setFillAmount(0.1f);
  Prefs::SetInt(PrefKeys::kCoins, 0);
  // The other buttons keep level copies from when they started; from now on they all work from level 0.
  for (platform::GameObject* o : platform::Engine::current().objects()) {
    for (UpgradeButon* b : o->GetComponents<UpgradeButon>()) {
      b->damage = b->health = b->ammo = b->time = 0;
      b->coins = 0;
    }
  }
}
