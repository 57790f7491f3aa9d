#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/ObjectNames.h"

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
constexpr float kMargin = 0.35f;      // how near a miss counts as a hit when dodging

// Where a turret strafing at vx from x is after t seconds, turning back at the edges.
float strafe(float x, float vx, float t) {
  float p = x + vx * t;
  for (int i = 0; i < 4 && (p > kTurretTurn || p < -kTurretTurn); ++i) {
    p = p > kTurretTurn ? 2.0f * kTurretTurn - p : -2.0f * kTurretTurn - p;
  }
  return p;
}

// What picking a thing up is worth besides its own worth: more when the cannon runs short of it.
enum class Need { None, Ammo, Health };

}  // namespace

/// One kind of thing the player looks at: how it is told (tag, and the template's name as the start of
/// its copies' names, or the whole name), how big it is, what meeting it costs or brings, and whether it
/// is worth a shot. A new kind on the track is one row of kKinds.
struct Autoplay::Kind {
  std::string_view tag;
  std::string_view name;
  bool wholeName;
  float halfWidth;  // across the track
  float depth;      // along the track, either side, for meeting the cannon
  float threat;     // the damage of meeting it, as a cost
  float worth;      // what picking it up is worth
  Need need;
  bool strafes;  // a turret: moves across and turns back at the edges
  // Lining up a shot: worth `aim` with more than `aimAmmo` shots left, else `aimLow`; 0: never aimed at.
  float aim;
  float aimLow;
  float aimAmmo;
  float fireRange;  // fires at it when lined up closer than this (and with more than `aimAmmo` shots)
};

namespace {

using namespace object_names;
constexpr bool kWhole = true;   // told by its whole name
constexpr bool kStart = false;  // told by the start of its name

// In the order they are told apart: the first row whose tag and name fit. Turrets get no shot of the last
// 25, drills and planes none of the last 8.
// clang-format off
constexpr Autoplay::Kind kKinds[] = {
// tag          name         name is half  depth threat worth need          turret aim  low  ammo  range
{kEnemyShotTag, "",          kStart, 0.25, 0.45, 6.0,   0.0,  Need::None,   false, 0.0, 0.0, 0.0,  0.0},
{kEnemyTag,     kTurret,     kStart, 0.8,  0.8,  4.0,   0.0,  Need::None,   true,  2.5, 0.3, 25.0, 26.0},
{kEnemyTag,     kDrill,      kStart, 0.65, 1.3,  15.0,  0.0,  Need::None,   false, 3.5, 0.5, 8.0,  30.0},
{kEnemyTag,     kPlanes,     kStart, 1.6,  1.3,  15.0,  0.0,  Need::None,   false, 3.5, 0.5, 8.0,  30.0},
{kEnemyTag,     kLog,        kWhole, 2.2,  0.65, 12.0,  0.0,  Need::None,   false, 0.0, 0.0, 0.0,  0.0},
{kEnemyTag,     kRocket,     kStart, 0.5,  0.8,  6.0,   0.0,  Need::None,   false, 5.0, 5.0, 0.0,  99.0},
{kEnemyTag,     kBoss,       kWhole, 3.2,  0.7,  0.0,   0.0,  Need::None,   false, 8.0, 8.0, 0.0,  99.0},
{kPickupTag,    kScrew,      kStart, 0.7,  0.7,  0.0,   1.5,  Need::None,   false, 0.0, 0.0, 0.0,  0.0},
{kPickupTag,    kAmmo,       kStart, 0.7,  0.7,  0.0,   5.0,  Need::Ammo,   false, 0.0, 0.0, 0.0,  0.0},
{kPickupTag,    kHealth,     kStart, 0.7,  0.7,  0.0,   0.5,  Need::Health, false, 0.0, 0.0, 0.0,  0.0},
{kPickupTag,    kDoubleShot, kStart, 0.7,  0.7,  0.0,   7.0,  Need::None,   false, 0.0, 0.0, 0.0,  0.0},
};
// clang-format on

// The rows of each tag, in the table's order: most objects on the screen have none of these tags, so
// an object is compared with each tag once and with the names of its own tag's rows only.
struct TagRows {
  std::string_view tag;
  size_t first;
  size_t end;
};

constexpr size_t kTagCount = [] {
  size_t tags = 0;
  for (size_t i = 0; i < std::size(kKinds); ++i) tags += i == 0 || kKinds[i].tag != kKinds[i - 1].tag;
  return tags;
}();

constexpr std::array<TagRows, kTagCount> rowsByTag() {
  std::array<TagRows, kTagCount> groups{};
  size_t g = 0;
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    if (i > 0 && kKinds[i].tag == kKinds[i - 1].tag) {
      groups[g - 1].end = i + 1;
    } else {
      groups[g++] = {kKinds[i].tag, i, i + 1};
    }
  }
  return groups;
}

constexpr std::array<TagRows, kTagCount> kTagRows = rowsByTag();

constexpr bool rowsOfATagStandTogether() {
  for (size_t a = 0; a < kTagRows.size(); ++a) {
    for (size_t b = a + 1; b < kTagRows.size(); ++b) {
      if (kTagRows[a].tag == kTagRows[b].tag) return false;
    }
  }
  return true;
}
static_assert(rowsOfATagStandTogether(), "Autoplay: the rows of a tag must stand together");

// The shortest and longest tag: most objects' tag ("Untagged") has another length and is passed by at once.
constexpr std::pair<size_t, size_t> tagLengths() {
  size_t shortest = kTagRows[0].tag.size();
  size_t longest = shortest;
  for (const TagRows& g : kTagRows) {
    shortest = std::min(shortest, g.tag.size());
    longest = std::max(longest, g.tag.size());
  }
  return {shortest, longest};
}
constexpr size_t kShortestTag = tagLengths().first;
constexpr size_t kLongestTag = tagLengths().second;

// Tags and names are a few letters long: compared in place, byte by byte, as a library call for each
// would cost more than the comparing, hundreds of times a frame.
bool sameStart(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (text[i] != start[i]) return false;
  }
  return true;
}

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sameStart(a, b);
}

const Autoplay::Kind* kindOf(const GameObject& o) {
  const std::string_view tag = o.tag;
  if (tag.size() < kShortestTag || tag.size() > kLongestTag) return nullptr;
  for (const TagRows& group : kTagRows) {
    if (!sameText(tag, group.tag)) continue;
    const std::string_view name = o.name;
    for (size_t i = group.first; i < group.end; ++i) {
      const Autoplay::Kind& k = kKinds[i];
      if (k.wholeName ? sameText(name, k.name) : sameStart(name, k.name)) return &k;
    }
    return nullptr;
  }
  return nullptr;
}

// What meeting a thing is worth: its damage as a cost, or what picking it up brings.
float meetingWorth(const Autoplay::Kind& k, float ammo, float health) {
  if (k.threat > 0.0f) return -k.threat;
  switch (k.need) {
    case Need::Ammo:
      return ammo < 40.0f ? 14.0f : k.worth;
    case Need::Health:
      return health < 85.0f ? (100.0f - health) * 0.35f : k.worth;
    case Need::None:
      break;
  }
  return k.worth;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, GameControls& controls)
    : engine_(engine), controls_(controls), keys_{engine.findKey(object_names::kCannon),
                                                  engine.findKey(object_names::kPauseMenu),
                                                  engine.findKey(object_names::kGameOverMenu),
                                                  engine.findKey(object_names::kAmmoLabel),
                                                  engine.findKey(object_names::kHealthBarFill),
                                                  engine.findKey(object_names::kReloadShade)} {}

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
  if (scene.name == object_names::kRunScene) {
    Ref<GameObject> cannon = engine_.Find(keys_.cannon);
    const bool menuUp = engine_.Find(keys_.pauseMenu) || engine_.Find(keys_.gameOverMenu);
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
  if (scene == object_names::kTitleScene) {
    control = object_names::kPlay;
  } else if (scene == object_names::kWorkshopScene) {
    control = object_names::kBack;
  } else if (scene == object_names::kRunScene) {
    if (engine_.Find(keys_.gameOverMenu)) {
      control = object_names::kPlay;
    } else if (engine_.Find(keys_.pauseMenu)) {
      control = object_names::kContinue;
    }
  }
  // A tap on an advertisement card closes the card instead; the next tap then reaches the button.
  if (control && controls_.tap(control)) lastTap_ = real;
}

int Autoplay::labelNumber(const FindKey& name) const {
  Ref<GameObject> o = engine_.Find(name);
  if (!o) return 0;
  Ref<Text> text = o->GetComponent<Text>();
  return text ? std::atoi(text->text.c_str()) : 0;
}

float Autoplay::uiFill(const FindKey& name) const {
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
  for (GameObject* o : engine_.objectsInOrder()) {
    // The tag first: it shares its cache line with the start of the object, and most objects stop there.
    const Kind* kind = kindOf(*o);
    if (!kind || o->removalPending() || !o->activeInHierarchy()) continue;
    Seen s{kind, o->transform().position(), Vector3(0.0f)};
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
  const float ammo = static_cast<float>(labelNumber(keys_.ammoLabel));
  const float health = uiFill(keys_.healthBarFill) * 100.0f;
  lane_ = chooseLane(c, ammo, health);
  steer(c.x, lane_);
  // The reload shade over the fire button has cleared: the next tap fires.
  if (uiFill(keys_.reloadShade) <= 0.0f && shouldFire(c, ammo)) controls_.tap(object_names::kFireButton);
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

// The lanes weighed, from wall to wall a step apart (each the float the steps add up to), padded to a
// round number of slots with lanes past the wall that are never chosen.
struct LaneSet {
  static constexpr size_t kSlots = 68;
  std::array<float, kSlots> lane{};
  size_t count = 0;
};

const LaneSet& laneSet() {
  static const LaneSet set = [] {
    LaneSet s;
    for (float lane = kLaneMin; lane <= kLaneMax + 1e-4f; lane += kLaneStep) s.lane.at(s.count++) = lane;
    for (size_t l = s.count; l < LaneSet::kSlots; ++l) s.lane[l] = s.lane[l - 1] + kLaneStep;
    return s;
  }();
  return set;
}

}  // namespace

Autoplay::Meeting Autoplay::meeting(float first, float last, float x, float vx, bool strafes, float reach,
                                    float worth) {
  Meeting m{};
  for (int k = 0; k < Meeting::kMoments; ++k) {
    const float t = first + (last - first) * static_cast<float>(k) / 4.0f;
    m.side[k] = kSideSpeed * t;
    m.x[k] = strafes ? strafe(x, vx, t) : x + vx * t;
  }
  m.reach = reach;
  m.damage = worth < 0.0f;
  const float soon = first;
  if (m.damage) {
    // Later meetings are less sure.
    const float sure = soon < 1.5f ? 1.0f : std::max(0.3f, 1.0f - (soon - 1.5f) * 0.45f);
    m.full = worth * sure;
    m.near = worth * sure * 0.35f;
  } else {
    m.full = worth / (1.0f + 0.3f * soon);
  }
  return m;
}

float Autoplay::chooseLane(const Vector3& c, float ammo, float health) {
  struct Option {
    float lane;
    float score;
  };
  meetings_.clear();
  targets_.clear();
  for (const Seen& s : seen_) {
    const Kind& kind = *s.kind;
    const float worth = meetingWorth(kind, ammo, health);
    const Window when = overlap(s.position, s.velocity, kind.depth, c, cannonVelocity_);
    if (worth != 0.0f && when.valid() && when.first < kPlanHorizon + (worth > 0.0f ? 1.5f : 0.0f)) {
      meetings_.push_back(meeting(when.first, when.last, s.position.x, s.velocity.x, kind.strafes,
                                  kind.halfWidth + kHalfCannon, worth));
    }
    // Things worth shooting, lined up where the shot will meet them.
    const float dz = s.position.z - c.z;
    const float aim = ammo > kind.aimAmmo ? kind.aim : kind.aimLow;
    if (aim > 0.0f && ammo > 0.0f && dz > 1.5f && dz < kViewAhead) {
      const float closing = kShotSpeed + cannonVelocity_.z - s.velocity.z;
      const float tb = closing > 1.0f ? dz / closing : 0.0f;
      const float x = kind.strafes ? strafe(s.position.x, s.velocity.x, tb)
                                   : std::clamp(s.position.x + s.velocity.x * tb, -9.0f, 9.0f);
      targets_.push_back({x, kind.halfWidth + 0.15f, aim * (1.0f - dz / (kViewAhead * 1.5f))});
    }
  }

  // Every lane's score at once, meeting by meeting in the same order as ever (so each lane adds up to the
  // same float). Written so that the compiler can work on several lanes at once: every arithmetic step done
  // for each lane, then a choice of what to add (a lane a meeting misses adds nothing).
  const LaneSet& set = laneSet();
  constexpr size_t kSlots = LaneSet::kSlots;
  alignas(32) float across[kSlots];
  alignas(32) float score[kSlots];
  alignas(32) float gap[kSlots];
  alignas(32) float close[kSlots];
  const float cx = c.x;
  for (size_t l = 0; l < kSlots; ++l) {
    across[l] = set.lane[l] - cx;
    score[l] = 0.0f;
  }
  for (const Meeting& m : meetings_) {
    // The closest the cannon, on its way to each lane, comes to the thing while they are level.
    for (size_t l = 0; l < kSlots; ++l) gap[l] = 1e9f;
    for (int k = 0; k < Meeting::kMoments; ++k) {
      const float hi = m.side[k];
      const float lo = -hi;
      const float x = m.x[k];
      for (size_t l = 0; l < kSlots; ++l) {
        const float a = across[l];
        // std::clamp's answer, here where lo <= hi (a meeting's moments are never in the past).
        const float along = std::min(std::max(a, lo), hi);
        const float g = std::fabs(cx + along - x);
        gap[l] = g < gap[l] ? g : gap[l];
      }
    }
    const float reach = m.reach;
    const float full = m.full;
    if (m.damage) {
      // Damage: certain inside the reach, a growing risk close to it.
      const float near = m.near;
      const float certain = reach + kMargin;
      const float risky = reach + kMargin + 1.0f;
      for (size_t l = 0; l < kSlots; ++l) close[l] = near * (1.0f - (gap[l] - reach - kMargin));
      for (size_t l = 0; l < kSlots; ++l) {
        const float g = gap[l];
        const float cost = g < certain ? full : close[l];
        score[l] = score[l] + (g < risky ? cost : 0.0f);
      }
    } else {
      const float within = reach - 0.15f;
      for (size_t l = 0; l < kSlots; ++l) score[l] = score[l] + (gap[l] < within ? full : 0.0f);
    }
  }
  for (const Target& target : targets_) {
    const float x = target.x;
    const float reach = target.reach;
    const float worth = target.worth;
    for (size_t l = 0; l < kSlots; ++l) {
      score[l] = score[l] + (std::fabs(set.lane[l] - x) < reach ? worth : 0.0f);
    }
  }

  Option best{c.x, -1e9f};
  for (size_t l = 0; l < set.count; ++l) {
    const float lane = set.lane[l];
    // Stay put unless it pays, and keep room to both sides.
    const float total = score[l] - (0.05f * std::fabs(lane - lane_) + 0.03f * std::fabs(lane - c.x) +
                                    0.05f * std::fabs(lane));
    if (total > best.score) best = {lane, total};
  }
  return best.lane;
}

bool Autoplay::shouldFire(const Vector3& c, float ammo) const {
  if (ammo <= 0.0f) return false;
  for (const Seen& s : seen_) {
    const Kind& kind = *s.kind;
    const float dz = s.position.z - c.z;
    if (dz < 1.5f || dz > kViewAhead) continue;
    if (kind.aim <= 0.0f || ammo <= kind.aimAmmo || dz >= kind.fireRange) continue;
    const float closing = kShotSpeed + cannonVelocity_.z - s.velocity.z;
    const float tb = closing > 1.0f ? dz / closing : 0.0f;
    const float x = kind.strafes ? strafe(s.position.x, s.velocity.x, tb) : s.position.x + s.velocity.x * tb;
    if (std::fabs(c.x - x) < kind.halfWidth + 0.1f) return true;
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
