#include "platform/core/Engine.h"

#include <cxxabi.h>
#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {
Engine* g_current = nullptr;
// Each engine numbers its slots' generations from its own base, so a handle kept from an earlier engine
// (a class-wide instance, a test that makes many engines) never matches an object of a later one.
std::uint32_t g_generationBase = 0;
constexpr double kClockEpsilon = 1e-6;
}  // namespace

namespace detail {
ObjectId ownerId(const Component* c) noexcept {
  return c ? c->gameObject().id() : ObjectId{};
}
ObjectId ownerId(const GameObject* o) noexcept {
  return o ? o->id() : ObjectId{};
}
ObjectId ownerId(const Transform* t) noexcept {
  return t ? t->gameObject().id() : ObjectId{};
}

// Turns the mangled type name into a short readable one: "platform::Camera" is reported as
// "Camera". If demangling fails, the raw name is used; freeing the null result is then harmless.
void throwMissing(const char* typeName, bool wasSet) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::string type = status == 0 && demangled ? demangled : typeName;
  std::free(demangled);
  if (auto pos = type.rfind("::"); pos != std::string::npos) type = type.substr(pos + 2);
  if (wasSet) {
    throw MissingReferenceError("MissingReferenceError: the " + type +
                                " you are trying to reach has been removed");
  }
  throw MissingReferenceError("MissingReferenceError: no " + type + " is set or found here");
}
}  // namespace detail

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), prefs_(std::make_unique<MemoryPrefsStore>()) {
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  g_generationBase += 1u << 20u;
  generationBase_ = g_generationBase | 1u;
  slots_.emplace_back();  // index 0 is the null id
  liveGenerations_.push_back(0);
  publishLiveObjects();
}

void Engine::publishLiveObjects() noexcept {
  detail::g_liveObjects = {liveGenerations_.data(), static_cast<std::uint32_t>(liveGenerations_.size())};
}

Engine::~Engine() {
  unloadingScene_ = true;
  removeRoots(true);
  modules_.clear();
  moduleIndex_.clear();
  g_current = nullptr;
  detail::g_liveObjects = {};
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no Engine is running");
  return *g_current;
}

bool Engine::exists() noexcept {
  return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::allocate(std::string name, Transform* parent) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{generationBase_, nullptr});
    liveGenerations_.push_back(0);
    publishLiveObjects();
  }
  Slot& slot = slots_[index];
  slot.object =
      std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name), nextSequence_++);
  liveGenerations_[index] = slot.generation;
  ++liveObjects_;
  GameObject& object = *slot.object;
  inOrder_.push_back(&object);  // sequences only grow, so the list stays in creation order
  nameIndex_[object.name].objects.push_back(&object);  // the newest object: the list stays in creation order
  if (parent) object.transform().SetParent(parent, false);
  // Built objects wake once their whole tree (or scene) is complete, so builders can set fields first.
  if (buildDepth_ > 0 || buildingScene_) builtObjects_.push_back(object.id());
  return object;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  // Leaves the build depth alone, so outside a build each component wakes as soon as it is
  // registered.
  return allocate(std::move(name), parent);
}

// Lists are kept in creation order; a new component is nearly always the newest.
void Engine::insertInOrder(std::vector<Component*>& list, Component* c) {
  if (list.empty() || list.back()->order_ < c->order_) {
    list.push_back(c);
    return;
  }
  auto at = std::upper_bound(list.begin(), list.end(), c,
                             [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  list.insert(at, c);
}

void Engine::listComponent(Component* c) {
  static_assert(detail::kFixedUpdateHook == 1u << kFixedUpdateList &&
                detail::kUpdateHook == 1u << kUpdateList &&
                detail::kLateUpdateHook == 1u << kLateUpdateList && detail::kOnGuiHook == 1u << kOnGuiList);
  insertInOrder(components_, c);
  insertInOrder(unstarted_, c);
  for (size_t k = 0; k < kHookLists; ++k) {
    if (c->hooks_ & (1u << k)) insertInOrder(hookLists_[k], c);
  }
}

void Engine::registerComponent(Component& component) {
  component.onAttached();
  if (iterating_) {
    pendingComponents_.push_back(&component);
  } else {
    listComponent(&component);
  }
  if (buildDepth_ == 0 && !buildingScene_) awake(component);
}

void Engine::awake(Component& c) {
  // A component on an inactive object stays unawoken here; onActivated() or the Start pass tries
  // again later.
  if (c.awoken_ || c.removed_ || !c.gameObject().activeInHierarchy()) return;
  // Set before the call, so an Awake that throws or leads back here is not run a second time.
  c.awoken_ = true;
  callGuarded([&] { c.Awake(); });
}

void Engine::awakeTree(GameObject& root) {
  // Components may spawn or re-parent while awaking; walk a snapshot.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    const auto& kids = o->transform().children();
    // Pushed in reverse so that the first child is popped first. For a root with children A and B
    // the order is root, A and all below A, then B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : tree) {
    // Indexed, with the size read again each round, because an Awake may add components to the
    // same object.
    for (size_t i = 0; i < o->components().size(); ++i) awake(*o->components()[i]);
  }
}

void Engine::awakeBuilt() {
  std::vector<ObjectId> built;
  // The list is emptied first, so an Awake that instantiates a template starts a nested call that
  // sees just its own new objects.
  built.swap(builtObjects_);
  for (ObjectId id : built) {
    if (GameObject* o = resolve(id)) {
      for (size_t i = 0; i < o->components().size(); ++i) awake(*o->components()[i]);
    }
  }
}

GameObject& Engine::spawn(const PrefabRef& prefab, std::string name, Transform* parent) {
  if (!prefab) throw MissingReferenceError("MissingReferenceError: no template is set to copy");
  // A depth and not a flag, because a template's build may itself place templates. Components wake
  // when the outermost build is done.
  ++buildDepth_;
  GameObject* made = nullptr;
  try {
    made = &allocate(std::move(name), parent);
    made->prefab_ = prefab;
    prefab->build(*made);
  } catch (...) {
    // Without this the depth would stay above zero after a failed build and later components would
    // not be awoken on registration.
    --buildDepth_;
    throw;
  }
  --buildDepth_;
  return *made;
}

GameObject& Engine::Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  if (!prefab) throw MissingReferenceError("MissingReferenceError: no template is set to copy");
  GameObject& copy = spawn(prefab, prefab->name() + "(Clone)", nullptr);
  // The copy is placed and parented before awakeBuilt(), so its Awake hooks already see the final
  // transform. Inside another build the waking is left to the outer caller.
  copy.transform().setPosition(position);
  copy.transform().setRotation(rotation);
  if (parent) copy.transform().SetParent(parent, true);
  if (buildDepth_ == 0 && !buildingScene_) awakeBuilt();
  return copy;
}

GameObject& Engine::Instantiate(const PrefabRef& prefab, const Vector3& position) {
  if (!prefab) throw MissingReferenceError("MissingReferenceError: no template is set to copy");
  GameObject& copy = spawn(prefab, prefab->name() + "(Clone)", nullptr);
  copy.transform().setPosition(position);
  if (buildDepth_ == 0 && !buildingScene_) awakeBuilt();
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  if (!original.prefab()) {
    throw std::runtime_error("cannot copy \"" + original.name + "\": it was not built from a template");
  }
  // Builds afresh from the template, so changes made to the live original since then are not
  // carried over.
  return Instantiate(original.prefab(), position, rotation, parent);
}

GameObject& Engine::BuildPrefab(const PrefabRef& prefab, Transform* parent) {
  if (!prefab) throw MissingReferenceError("MissingReferenceError: no template is set to build");
  GameObject& object = spawn(prefab, prefab->name(), parent);
  if (buildDepth_ == 0 && !buildingScene_) awakeBuilt();
  return object;
}

void Engine::Destroy(GameObject& object) {
  // The flag keeps an id from being queued twice. Until the queue is flushed the object stays
  // alive and can still be resolved.
  if (object.removalPending_) return;
  object.removalPending_ = true;
  pendingRemovals_.push_back(object.id());
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root because removeRoots() looks at roots only; a mark on a child would
  // not be read.
  object.transform().root().gameObject().keepOnLoad_ = true;
}

bool Engine::isAlive(ObjectId id) const noexcept {
  if (id.index == 0 || id.index >= slots_.size()) return false;
  const Slot& slot = slots_[id.index];
  // Both tests matter: an emptied slot has no object, and a reused one has a higher generation. An
  // id of slot 5 with generation 1048577 fails once the slot's next object carries 1048578.
  return slot.object != nullptr && slot.generation == id.generation;
}

GameObject* Engine::resolve(ObjectId id) const noexcept {
  return isAlive(id) ? slots_[id.index].object.get() : nullptr;
}

Ref<GameObject> Engine::Find(const std::string& name) const {
  auto it = nameIndex_.find(name);
  if (it == nameIndex_.end()) return {};
  return firstFound(it->second.objects);
}

FindKey Engine::findKey(const std::string& name) {
  NamedObjects& named = nameIndex_[name];
  named.keyed = true;  // kept while empty, so the key stays good
  return FindKey(&named.objects);
}

Ref<GameObject> Engine::Find(const FindKey& key) const {
  return key.objects_ ? firstFound(*key.objects_) : Ref<GameObject>();
}

Ref<GameObject> Engine::firstFound(const std::vector<GameObject*>& named) {
  GameObject* renamedHere = nullptr;
  for (GameObject* o : named) {
    if (!o->activeInHierarchy()) continue;
    if (o->nameAsMade()) return Ref<GameObject>(o);
    if (!renamedHere) renamedHere = o;
  }
  return Ref<GameObject>(renamedHere);
}

namespace {
bool madeEarlier(const GameObject* a, const GameObject* b) {
  return a->sequence() < b->sequence();
}
}  // namespace

void Engine::renameObject(GameObject& object, const std::string& old) {
  if (auto was = nameIndex_.find(old); was != nameIndex_.end()) {
    std::erase(was->second.objects, &object);
    if (was->second.objects.empty() && !was->second.keyed) nameIndex_.erase(was);
  }
  std::vector<GameObject*>& now = nameIndex_[object.name].objects;
  now.insert(std::upper_bound(now.begin(), now.end(), &object, madeEarlier), &object);
}

std::vector<GameObject*> Engine::objects() const {
  // Returns a copy, so callers can create or remove objects while looping over it.
  return inOrder_;
}

void Engine::onActivated(GameObject& object) {
  // Modules hear of the activation before any Awake runs. The loop is indexed because a callback
  // may create a module and grow the list.
  for (size_t m = 0; m < modules_.size(); ++m) callGuarded([&] { modules_[m]->onObjectActivated(object); });
  if (buildDepth_ == 0 && !buildingScene_) awakeTree(object);
}

void Engine::removeNow(const std::vector<ObjectId>& roots, bool sceneUnload) {
  // One batch: every tree is collected first, so the component list is compacted once however many
  // objects go (a scene unload or a frame with many removals stays linear).
  // Scratch lists kept between frames, so removing a few bullets a frame allocates nothing.
  std::vector<GameObject*>& all = removalScratch_.all;
  std::vector<GameObject*>& topmost = removalScratch_.topmost;
  std::vector<GameObject*>& stack = removalScratch_.stack;
  all.clear();
  topmost.clear();
  for (ObjectId id : roots) {
    GameObject* root = resolve(id);
    if (!root || root->freeing_) continue;
    topmost.push_back(root);
    stack.assign(1, root);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->freeing_) continue;
      o->freeing_ = true;
      all.push_back(o);
      for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
  }
  if (all.empty()) return;
  for (GameObject* o : all) {
    for (size_t m = 0; m < modules_.size(); ++m) modules_[m]->onObjectRemoving(*o, sceneUnload);
  }
  for (GameObject* o : all) {
    for (const auto& c : o->components()) {
      callGuarded([&] { c->onDetached(); });
      c->removed_ = true;
    }
  }
  const auto removed = [](const Component* c) { return c->removed_; };
  std::erase_if(components_, removed);
  std::erase_if(unstarted_, removed);
  for (auto& list : hookLists_) std::erase_if(list, removed);
  std::erase_if(inOrder_, [](const GameObject* o) { return o->freeing_; });
  noteStructureChanged();
  std::erase_if(pendingComponents_, removed);
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.component->removed_; });
  for (GameObject* root : topmost) {
    Transform* parent = root->transform().parent();
    if (!parent || !parent->gameObject().freeing_) root->transform().detachFromParent();
  }
  // Each name's list is swept once, however many of its objects go (a scene unload of a thousand alike).
  auto& named = removalScratch_.named;
  named.clear();
  for (GameObject* o : all) {
    if (auto it = nameIndex_.find(o->name); it != nameIndex_.end()) named.push_back(it);
  }
  const auto byList = [](const auto& a, const auto& b) { return &a->second < &b->second; };
  const auto sameList = [](const auto& a, const auto& b) { return &a->second == &b->second; };
  std::sort(named.begin(), named.end(), byList);
  named.erase(std::unique(named.begin(), named.end(), sameList), named.end());
  for (const auto& it : named) {
    std::erase_if(it->second.objects, [](const GameObject* o) { return o->freeing_; });
    if (it->second.objects.empty() && !it->second.keyed) nameIndex_.erase(it);
  }
  for (GameObject* o : all) {
    const ObjectId id = o->id();
    Slot& slot = slots_[id.index];
    // Children are freed with their parent; drop the links first so no destructor walks freed memory.
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
    liveGenerations_[id.index] = 0;  // first: handles read as empty while the object is freed, as always
    slot.object.reset();
    // Generation 0 marks a slot with no object; a slot's generation skips it when it wraps round.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id.index);
    --liveObjects_;
  }
}

void Engine::removeRoots(bool includeKept) {
  // Ids, not pointers: removing a root frees its children, which may come later in the list.
  std::vector<ObjectId> roots;
  for (GameObject* o : objects()) {
    if (!o->transform().parent() && (includeKept || !o->keepOnLoad_)) roots.push_back(o->id());
  }
  removeNow(roots, true);
}

void Engine::flushRemovals() {
  // Removals asked for while these go (by hooks run on the way) come round in the next pass.
  while (!pendingRemovals_.empty()) {
    // The swap hands the queue an empty buffer, so hooks that call Destroy do not grow the list
    // being walked.
    removalScratch_.batch.swap(pendingRemovals_);
    removeNow(removalScratch_.batch, false);
    removalScratch_.batch.clear();
  }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    Debug::Log("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  // Only noted here. If several loads are asked for before the next frame, the last one wins.
  pendingScene_ = name;
}

void Engine::AddActiveSceneChanged(SceneChangedHandler handler) {
  sceneChanged_.push_back(std::move(handler));
}

void Engine::completeSceneLoad() {
  if (pendingScene_.empty()) return;
  const std::string name = std::move(pendingScene_);
  // Emptied before any hook runs, so a LoadScene() made during this load is kept for the next
  // frame.
  pendingScene_.clear();

  unloadingScene_ = true;
  removeRoots(false);
  pendingRemovals_.clear();
  unloadingScene_ = false;
  messages_.prune();

  const Scene previous = activeScene_;
  // The handle rises with each load, so loading the same scene again still gives a different one.
  activeScene_ = Scene{name, ++sceneHandles_};
  buildingScene_ = true;
  // A builder that throws is logged, and whatever it had built by then stays and is awoken.
  callGuarded([&] { scenes_.at(name)(*this); });
  // Must be cleared before waking, or components added from an Awake hook would be left unawoken
  // on registration.
  buildingScene_ = false;
  awakeBuilt();
  for (size_t m = 0; m < modules_.size(); ++m) modules_[m]->onSceneLoaded();
  for (size_t i = 0; i < sceneChanged_.size(); ++i) {
    // Copied because a handler may register another one and move the vector while it runs.
    auto handler = sceneChanged_[i];
    callGuarded([&] { handler(previous, activeScene_); });
  }
}

// ---------------------------------------------------------------- frame

template <class F>
void Engine::forEachLive(FrameHookList hook, F&& fn) {
  // Only components whose class overrides this hook are on its list.
  const std::vector<Component*>& list = hookLists_[hook];
  iterating_ = true;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->removed_ || !c->started_ || !c->enabled || !c->gameObject().activeInHierarchy()) continue;
    callGuarded([&] { fn(*c); });
  }
  iterating_ = false;
  mergePending();
}

void Engine::startPending() {
  // Components that have not started stay on the list (in creation order) until they are enabled and
  // active at the start of a frame.
  iterating_ = true;
  size_t kept = 0;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c->removed_ || c->started_) continue;
    if (!c->enabled || !c->gameObject().activeInHierarchy()) {
      unstarted_[kept++] = c;
      continue;
    }
    if (!c->awoken_) awake(*c);
    c->started_ = true;
    callGuarded([&] { c->Start(); });
  }
  unstarted_.resize(kept);
  iterating_ = false;
  mergePending();
}

void Engine::mergePending() {
  if (pendingComponents_.empty()) return;
  std::vector<Component*> pending;
  pending.swap(pendingComponents_);
  for (Component* c : pending) {
    if (!c->removed_) listComponent(c);
  }
}

void Engine::InvokeRepeating(Component& owner, std::function<void()> op, float first, float every) {
  // Due times are absolute scaled game time: at time 10, a first delay of 2 and a period of 0.5
  // fall due at 12, 12.5, 13 and so on.
  scheduled_.push_back(Scheduled{Ref<GameObject>(owner.gameObject()), &owner, std::move(op),
                                 time_.time + static_cast<double>(first), static_cast<double>(every)});
}

void Engine::CancelInvoke(const Component& owner) {
  std::erase_if(scheduled_, [&](const Scheduled& s) { return s.component == &owner; });
}

void Engine::runScheduled() {
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    GameObject* object = scheduled_[i].owner.get();
    if (!object || object->removalPending() || !object->activeInHierarchy()) continue;
    while (i < scheduled_.size() && scheduled_[i].due <= time_.time + kClockEpsilon) {
      const std::function<void()> op = scheduled_[i].op;  // the op may schedule more and move the vector
      if (scheduled_[i].every > 0.0) {
        scheduled_[i].due += scheduled_[i].every;
      } else {
        scheduled_[i].due = 1e300;
      }
      callGuarded(op);
    }
  }
}

void Engine::Frame(float realDeltaSeconds) {
  // One frame, in this order:
  //  1. finish a scene load asked for last frame (unload, build, Awake, scene-changed event)
  //  2. Start for components that have not started
  //  3. fixed steps: FixedUpdate, then the physics step, while the accumulator holds 0.02 s
  //  4. pointer events to the UI
  //  5. Update, scheduled calls, animators, LateUpdate
  //  6. visibility callbacks
  //  7. OnGUI
  //  8. removals asked for during the frame; preferences saved if they changed
  completeSceneLoad();

  const float real = std::max(0.0f, realDeltaSeconds);
  time_.unscaledDeltaTime = real;
  time_.deltaTime = std::min(real, Time::kMaxDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += real;
  ++time_.frameCount;

  startPending();

  time_.fixedAccumulator += time_.deltaTime;
  while (time_.deltaTime > 0.0f && time_.fixedAccumulator + kClockEpsilon >= Time::kFixedStep) {
    time_.fixedAccumulator -= Time::kFixedStep;
    time_.inFixedStep = true;
    forEachLive(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
    for (size_t m = 0; m < modules_.size(); ++m)
      callGuarded([&] { modules_[m]->onFixedStep(Time::kFixedStep); });
    time_.inFixedStep = false;
  }
  if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;

  for (size_t m = 0; m < modules_.size(); ++m) callGuarded([&] { modules_[m]->onInput(); });
  // Changes no module took are stale by now; without a UI they would pile up forever.
  (void)input_.takePointerChanges();

  forEachLive(kUpdateList, [](Component& c) { c.Update(); });
  runScheduled();
  for (size_t m = 0; m < modules_.size(); ++m) callGuarded([&] { modules_[m]->onAnimate(time_.deltaTime); });
  forEachLive(kLateUpdateList, [](Component& c) { c.LateUpdate(); });

  for (size_t m = 0; m < modules_.size(); ++m) callGuarded([&] { modules_[m]->onVisibility(); });

  for (size_t m = 0; m < modules_.size(); ++m) callGuarded([&] { modules_[m]->onGuiBegin(); });
  forEachLive(kOnGuiList, [](Component& c) { c.OnGUI(); });

  flushRemovals();
  prefs_->saveIfDirty();
}

void Engine::setPrefsStore(std::unique_ptr<PrefsStore> store) {
  // A null store falls back to one in memory, because prefs() and the end of each frame
  // dereference the pointer unchecked.
  prefs_ = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

std::unique_ptr<PrefsStore> Engine::swapPrefsStore(std::unique_ptr<PrefsStore> store) {
  std::unique_ptr<PrefsStore> old = std::move(prefs_);
  prefs_ = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
  return old;
}

// Called from callGuarded(), which is noexcept: an exception escaping from the logger would end
// the program.
void Engine::reportError(const std::string& text) noexcept {
  try {
    Debug::Log(text);
  } catch (...) {
    // Nowhere left to report to.
  }
}

}  // namespace platform
