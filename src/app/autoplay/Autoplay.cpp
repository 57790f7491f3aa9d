#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// How the player reads the game; learnt by playing, not taken from the code.
constexpr float kHalfCannon = 0.7f;        // half the cannon's width
constexpr float kHalfCannonLength = 0.9f;  // half its length
constexpr float kSideSpeed = 7.5f;         // how fast the stick moves it sideways, a little under the most
constexpr float kShotSpeed = 15.0f;        // how fast its shots fly
constexpr float kLaneMin = -4.8f;          // how far the walls let it go
constexpr float kLaneMax = 4.8f;
constexpr float kLaneStep = 0.15f;
constexpr float kTurretTurn = 4.7f;   // where turrets turn back at the edges
constexpr float kViewAhead = 38.0f;   // shots further ahead than this go unseen
constexpr float kPlanHorizon = 3.0f;  // seconds ahead that dodging looks
constexpr double kMenuPause = 1.0;    // seconds on a menu before a tap
constexpr double kRetapPause = 1.5;   // seconds between taps on the same menu

bool named(const GameObject& o, const char* prefix) {
  return o.name.rfind(prefix, 0) == 0;
}

// Where a turret strafing at vx from x is after t seconds, turning back at the edges.
float strafe(float x, float vx, float t) {
  float p = x + vx * t;
  for (int i = 0; i < 4 && (p > kTurretTurn || p < -kTurretTurn); ++i) {
    p = p > kTurretTurn ? 2.0f * kTurretTurn - p : -2.0f * kTurretTurn - p;
  }
  return p;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, GameControls& controls) : engine_(engine), controls_(controls) {}

double Autoplay::now() const {
  return engine_.time().time;
}

void Autoplay::beforeFrame() {
  const Scene& scene = engine_.activeScene();
  if (scene.handle != sceneHandle_) {
    sceneHandle_ = scene.handle;
    sceneSince_ = engine_.time().realtime;
    lastTap_ = -1e9;
    lastPositions_.clear();
    steering_ = false;
    lane_ = 0.0f;
    if (controls_.joystickHeld()) controls_.joystickRelease();
  }
  if (scene.name == "Scene1") {
    Ref<GameObject> cannon = engine_.Find("CanonPro");
    const bool menuUp = engine_.Find("Menu") || engine_.Find("MenuGameOver");
    if (cannon && !menuUp && !cannon->removalPending()) {
      play(*cannon);
      return;
    }
    stopSteering();
  }
  menus(scene.name);
}

void Autoplay::menus(const std::string& scene) {
  const double real = engine_.time().realtime;
  if (real - sceneSince_ < kMenuPause || real - lastTap_ < kRetapPause) return;
  // At the title and after a game over: play; paused: go on; in the workshop: back to the title.
  const char* control = nullptr;
  if (scene == "PantallaIni") {
    control = "Jugar";
  } else if (scene == "Taller") {
    control = "Volver";
  } else if (scene == "Scene1") {
    if (engine_.Find("MenuGameOver")) {
      control = "Jugar";
    } else if (engine_.Find("Menu")) {
      control = "Continuar";
    }
  }
  // A tap on an advertisement card closes the card instead; the next tap then reaches the button.
  if (control && controls_.tap(control)) lastTap_ = real;
}

int Autoplay::labelNumber(const std::string& name) const {
  Ref<GameObject> o = engine_.Find(name);
  if (!o) return 0;
  Ref<Text> text = o->GetComponent<Text>();
  return text ? std::atoi(text->text.c_str()) : 0;
}

float Autoplay::uiFill(const std::string& name) const {
  Ref<GameObject> o = engine_.Find(name);
  if (!o) return 0.0f;
  Ref<Image> image = o->GetComponent<Image>();
  return image ? image->fillAmount() : 0.0f;
}

const Autoplay::Sighting* Autoplay::lastSighting(const GameObject& o) const {
  auto at = std::lower_bound(lastPositions_.begin(), lastPositions_.end(), o.sequence(),
                             [](const Sighting& s, std::uint64_t sequence) { return s.sequence < sequence; });
  return at != lastPositions_.end() && at->id == o.id() ? &*at : nullptr;
}

void Autoplay::look(const GameObject& cannonObject) {
  const double t = now();
  const float dt = lastLookTime_ < 0.0 ? 0.0f : static_cast<float>(t - lastLookTime_);
  lastLookTime_ = t;
  seen_.clear();
  positions_.clear();
  const Vector3 cannon = cannonObject.transform().position();
  if (const Sighting* last = lastSighting(cannonObject); last && dt > 0.0f) {
    cannonVelocity_ = (cannon - last->position) / dt;
  }
  bool cannonKept = false;
  const auto keep = [&](const GameObject& o, const Vector3& p) {
    // The cannon joins in its place in creation order.
    if (!cannonKept && cannonObject.sequence() <= o.sequence()) {
      cannonKept = true;
      if (&o != &cannonObject) positions_.push_back({cannonObject.sequence(), cannonObject.id(), cannon});
    }
    positions_.push_back({o.sequence(), o.id(), p});
  };
  for (GameObject* o : engine_.objects()) {
    if (o->removalPending() || !o->activeInHierarchy()) continue;
    Seen s{Seen::Kind::Shot, o->transform().position(), Vector3(0.0f), 0.0f};
    if (o->tag == "Bullet") {
      s.kind = Seen::Kind::Shot;
      s.halfWidth = 0.25f;
    } else if (o->tag == "Enemy") {
      if (named(*o, "Turret")) {
        s.kind = Seen::Kind::Turret;
        s.halfWidth = 0.8f;
      } else if (named(*o, "Drill")) {
        s.kind = Seen::Kind::Drill;
        s.halfWidth = 0.65f;
      } else if (named(*o, "PlaneTogether")) {
        s.kind = Seen::Kind::Plane;
        s.halfWidth = 1.6f;
      } else if (o->name == "Tronco") {
        s.kind = Seen::Kind::Log;
        s.halfWidth = 2.2f;
      } else if (named(*o, "Rocket")) {
        s.kind = Seen::Kind::Rocket;
        s.halfWidth = 0.5f;
      } else if (o->name == "Boss") {
        s.kind = Seen::Kind::Boss;
        s.halfWidth = 3.2f;
      } else {
        continue;
      }
    } else if (o->tag == "Coin") {
      s.halfWidth = 0.7f;
      if (named(*o, "CoinParent")) {
        s.kind = Seen::Kind::Screw;
      } else if (named(*o, "Bullets")) {
        s.kind = Seen::Kind::Ammo;
      } else if (named(*o, "Health")) {
        s.kind = Seen::Kind::Health;
      } else if (named(*o, "DoubleBullet")) {
        s.kind = Seen::Kind::Double;
      } else {
        continue;
      }
    } else {
      continue;
    }
    // Only what is on the screen: not far ahead, not behind.
    if (s.position.z > cannon.z + kViewAhead + 10.0f || s.position.z < cannon.z - 3.0f) continue;
    const Sighting* last = lastSighting(*o);
    if (last && dt > 0.0f) s.velocity = (s.position - last->position) / dt;
    keep(*o, s.position);
    seen_.push_back(s);
  }
  if (!cannonKept) positions_.push_back({cannonObject.sequence(), cannonObject.id(), cannon});
  lastPositions_.swap(positions_);
}

void Autoplay::play(GameObject& cannon) {
  const Vector3 c = cannon.transform().position();
  look(cannon);
  const float ammo = static_cast<float>(labelNumber("NumBalas"));
  const float health = uiFill("HealthBarFill") * 100.0f;
  lane_ = chooseLane(c, ammo, health);
  steer(c.x, lane_);
  // The reload shade over the fire button has cleared: the next tap fires.
  if (uiFill("TimeShootButton") <= 0.0f && shouldFire(c, ammo)) controls_.tap("FireButton");
}

namespace {

// When `p` (moving at `v`, reaching `depth` along the track either side) overlaps the cannon at `c`
// (moving at `cv`) along the track: from `first` to `last` seconds from now; none if it never will.
struct Window {
  float first = -1.0f;
  float last = -1.0f;
  [[nodiscard]] bool valid() const { return last >= 0.0f; }
};

Window overlap(const Vector3& p, const Vector3& v, float depth, const Vector3& c, const Vector3& cv) {
  const float dz = p.z - c.z;
  const float reach = kHalfCannonLength + depth;
  const float closing = cv.z - v.z;
  if (std::fabs(dz) <= reach) {
    // Level with it now; it stays until it has passed.
    return {0.0f, closing > 0.3f ? (dz + reach) / closing : kPlanHorizon};
  }
  if (dz < 0.0f || closing <= 0.3f) return {};
  return {(dz - reach) / closing, (dz + reach) / closing};
}

}  // namespace

float Autoplay::chooseLane(const Vector3& c, float ammo, float health) const {
  struct Option {
    float lane;
    float score;
  };
  // When each thing comes level with the cannon, where it will be then, and what meeting it is worth.
  struct Meeting {
    Window when;
    float x;
    float vx;
    bool strafes;
    float reach;
    float worth;  // negative: damage
  };
  std::vector<Meeting> meetings;
  struct Target {
    float x;
    float reach;
    float worth;
  };
  std::vector<Target> targets;
  const float reserve = 25.0f;
  for (const Seen& s : seen_) {
    auto predictX = [&](float after) {
      if (s.kind == Seen::Kind::Turret) return strafe(s.position.x, s.velocity.x, after);
      return std::clamp(s.position.x + s.velocity.x * after, -9.0f, 9.0f);
    };
    float worth = 0.0f;
    float depth = 0.7f;
    switch (s.kind) {
      case Seen::Kind::Shot:
        worth = -6.0f;
        depth = 0.45f;
        break;
      case Seen::Kind::Turret:
        worth = -4.0f;
        depth = 0.8f;
        break;
      case Seen::Kind::Drill:
        worth = -15.0f;
        depth = 1.3f;
        break;
      case Seen::Kind::Plane:
        worth = -15.0f;
        depth = 1.3f;
        break;
      case Seen::Kind::Log:
        worth = -12.0f;
        depth = 0.65f;
        break;
      case Seen::Kind::Rocket:
        worth = -6.0f;
        depth = 0.8f;
        break;
      case Seen::Kind::Boss:
        worth = 0.0f;
        break;
      case Seen::Kind::Screw:
        worth = 1.5f;
        break;
      case Seen::Kind::Ammo:
        worth = ammo < 40.0f ? 14.0f : 5.0f;
        break;
      case Seen::Kind::Health:
        worth = health < 85.0f ? (100.0f - health) * 0.35f : 0.5f;
        break;
      case Seen::Kind::Double:
        worth = 7.0f;
        break;
    }
    const Window when = overlap(s.position, s.velocity, depth, c, cannonVelocity_);
    if (worth != 0.0f && when.valid() && when.first < kPlanHorizon + (worth > 0.0f ? 1.5f : 0.0f)) {
      meetings.push_back(
          {when, s.position.x, s.velocity.x, s.kind == Seen::Kind::Turret, s.halfWidth + kHalfCannon, worth});
    }
    // Things worth shooting, lined up where the shot will meet them.
    const float dz = s.position.z - c.z;
    float aim = 0.0f;
    switch (s.kind) {
      case Seen::Kind::Turret:
        aim = ammo > reserve ? 2.5f : 0.3f;
        break;
      case Seen::Kind::Drill:
      case Seen::Kind::Plane:
        aim = ammo > 8.0f ? 3.5f : 0.5f;
        break;
      case Seen::Kind::Rocket:
        aim = 5.0f;
        break;
      case Seen::Kind::Boss:
        aim = 8.0f;
        break;
      default:
        break;
    }
    if (aim > 0.0f && ammo > 0.0f && dz > 1.5f && dz < kViewAhead) {
      const float closing = kShotSpeed + cannonVelocity_.z - s.velocity.z;
      const float tb = closing > 1.0f ? dz / closing : 0.0f;
      targets.push_back({predictX(tb), s.halfWidth + 0.15f, aim * (1.0f - dz / (kViewAhead * 1.5f))});
    }
  }

  Option best{c.x, -1e9f};
  for (float lane = kLaneMin; lane <= kLaneMax + 1e-4f; lane += kLaneStep) {
    float score = 0.0f;
    for (const Meeting& m : meetings) {
      // The closest the cannon, on its way to `lane`, comes to the thing while they are level.
      float gap = 1e9f;
      for (int k = 0; k <= 4; ++k) {
        const float t = m.when.first + (m.when.last - m.when.first) * static_cast<float>(k) / 4.0f;
        const float along = std::clamp(lane - c.x, -kSideSpeed * t, kSideSpeed * t);
        const float x = m.strafes ? strafe(m.x, m.vx, t) : m.x + m.vx * t;
        gap = std::min(gap, std::fabs(c.x + along - x));
      }
      const float soon = m.when.first;
      if (m.worth < 0.0f) {
        // Damage: certain inside the reach, a growing risk close to it; later meetings are less sure.
        const float sure = soon < 1.5f ? 1.0f : std::max(0.3f, 1.0f - (soon - 1.5f) * 0.45f);
        const float margin = 0.35f;
        if (gap < m.reach + margin) {
          score += m.worth * sure;
        } else if (gap < m.reach + margin + 1.0f) {
          score += m.worth * sure * 0.35f * (1.0f - (gap - m.reach - margin));
        }
      } else if (gap < m.reach - 0.15f) {
        score += m.worth / (1.0f + 0.3f * soon);
      }
    }
    for (const Target& target : targets) {
      if (std::fabs(lane - target.x) < target.reach) score += target.worth;
    }
    // Stay put unless it pays, and keep room to both sides.
    score -= 0.05f * std::fabs(lane - lane_) + 0.03f * std::fabs(lane - c.x) + 0.05f * std::fabs(lane);
    if (score > best.score) best = {lane, score};
  }
  return best.lane;
}

bool Autoplay::shouldFire(const Vector3& c, float ammo) const {
  if (ammo <= 0.0f) return false;
  const float reserve = 25.0f;
  for (const Seen& s : seen_) {
    const float dz = s.position.z - c.z;
    if (dz < 1.5f || dz > kViewAhead) continue;
    bool worth = false;
    switch (s.kind) {
      case Seen::Kind::Boss:
      case Seen::Kind::Rocket:
        worth = true;
        break;
      case Seen::Kind::Drill:
      case Seen::Kind::Plane:
        worth = ammo > 8.0f && dz < 30.0f;
        break;
      case Seen::Kind::Turret:
        worth = ammo > reserve && dz < 26.0f;
        break;
      default:
        break;
    }
    if (!worth) continue;
    const float closing = kShotSpeed + cannonVelocity_.z - s.velocity.z;
    const float tb = closing > 1.0f ? dz / closing : 0.0f;
    const float x = s.kind == Seen::Kind::Turret ? strafe(s.position.x, s.velocity.x, tb)
                                                 : s.position.x + s.velocity.x * tb;
    if (std::fabs(c.x - x) < s.halfWidth + 0.1f) return true;
  }
  return false;
}

void Autoplay::steer(float cannonX, float lane) {
  const float dx = lane - cannonX;
  // Full speed comes at a quarter of the stick's travel; ease off over the last stretch.
  const float speed = std::abs(dx) < 0.06f ? 0.0f : std::clamp(dx / 0.2f, -1.0f, 1.0f);
  controls_.joystick(speed * 0.25f, 0.0f);
  steering_ = true;
}

void Autoplay::stopSteering() {
  if (steering_ || controls_.joystickHeld()) controls_.joystickRelease();
  steering_ = false;
}
