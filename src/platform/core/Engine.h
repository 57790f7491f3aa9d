#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/FindKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/input/InputState.h"
#include "platform/log/Debug.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/Time.h"

namespace platform {

/// Paths and screen size a front end gives the engine.
struct EngineSettings {
  std::string resourcesDir = "resources";
  std::string dataPath = ".";
  int screenWidth = 1080;
  int screenHeight = 1920;
};

/// The runtime: owns every scene object, the frame loop and the services. One engine exists at a time;
/// components reach it through Engine::current() and the static facades (Time, Input, Prefs ...).
class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;
  using SceneChangedHandler = std::function<void(const Scene& previous, const Scene& next)>;

  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  [[nodiscard]] static Engine& current();
  [[nodiscard]] static bool exists() noexcept;

  // --- objects
  /// A new object in the active scene. Its components are awoken with the scene (while a scene builds)
  /// or at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A copy of a template named "<template>(Clone)", awoken before this returns.
  GameObject& Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  /// A copy placed at `position` with the rotation its template gives its root.
  GameObject& Instantiate(const PrefabRef& prefab, const Vector3& position);
  /// A copy of a live object, rebuilt from the template it was built from.
  GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  /// A template placed by a scene builder: named as the template, no "(Clone)".
  GameObject& BuildPrefab(const PrefabRef& prefab, Transform* parent = nullptr);
  /// Removes the object with all its children at the end of the frame.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  [[nodiscard]] bool isAlive(ObjectId id) const noexcept;
  [[nodiscard]] GameObject* resolve(ObjectId id) const noexcept;
  /// The first active object with this name in creation order, among those made with it (an object
  /// renamed later is found when none made with the name is active). A look-up in an index of the
  /// names as they are now: new names, removals and activation count at once.
  [[nodiscard]] Ref<GameObject> Find(const std::string& name) const;
  /// The key to Find a name by, every frame (see FindKey).
  [[nodiscard]] FindKey findKey(const std::string& name);
  [[nodiscard]] Ref<GameObject> Find(const FindKey& key) const;
  [[nodiscard]] size_t objectCount() const noexcept { return liveObjects_; }
  /// Every live object in creation order (a copy: safe to walk while objects come and go).
  [[nodiscard]] std::vector<GameObject*> objects() const;
  /// The same list without the copy, for readers that run every frame; valid only until the next
  /// object is made or freed, so create or remove nothing while walking it.
  [[nodiscard]] const std::vector<GameObject*>& objectsInOrder() const noexcept { return inOrder_; }

  template <class T>
  [[nodiscard]] Ref<T> FindObjectOfType() const {
    for (Component* c : components_) {
      if (c->removed_) continue;
      if (auto* t = c->as<T>(); t && c->gameObject().activeInHierarchy()) return Ref<T>(t);
    }
    return {};
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c->removed_) continue;
      if (auto* t = c->as<T>(); t && c->gameObject().activeInHierarchy()) out.push_back(t);
    }
    return out;
  }

  // --- scenes
  void RegisterScene(const std::string& name, SceneBuilder builder);
  [[nodiscard]] bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  /// Takes effect at the start of the next frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  [[nodiscard]] const Scene& activeScene() const noexcept { return activeScene_; }
  /// The scene the next frame loads, or empty.
  [[nodiscard]] const std::string& pendingScene() const noexcept { return pendingScene_; }
  void AddActiveSceneChanged(SceneChangedHandler handler);

  // --- frame
  /// Runs one frame with this much real time since the last one.
  void Frame(float realDeltaSeconds);
  /// Runs `fn` as an engine callback: an exception is logged and swallowed.
  template <class F>
  void callGuarded(F&& fn) noexcept {
    try {
      fn();
    } catch (const std::exception& e) {
      reportError(e.what());
    } catch (...) {
      reportError("unknown error");
    }
  }
  /// Schedules a repeating call owned by `owner`.
  void InvokeRepeating(Component& owner, std::function<void()> op, float first, float every);
  void CancelInvoke(const Component& owner);

  // --- services
  [[nodiscard]] TimeState& time() noexcept { return time_; }
  [[nodiscard]] InputState& input() noexcept { return input_; }
  [[nodiscard]] MessageCenter& messages() noexcept { return messages_; }
  [[nodiscard]] PrefsStore& prefs() noexcept { return *prefs_; }
  void setPrefsStore(std::unique_ptr<PrefsStore> store);
  /// Puts `store` in place and hands back the one that was there (a replay plays on a store of its own).
  [[nodiscard]] std::unique_ptr<PrefsStore> swapPrefsStore(std::unique_ptr<PrefsStore> store);
  [[nodiscard]] EngineSettings& settings() noexcept { return settings_; }
  void requestQuit() noexcept { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }
  [[nodiscard]] bool buildingScene() const noexcept { return buildingScene_; }
  [[nodiscard]] bool unloadingScene() const noexcept { return unloadingScene_; }
  /// Components in creation order (those made this step join after it).
  [[nodiscard]] const std::vector<Component*>& components() const noexcept { return components_; }

  /// The module of type M, made on first use. Modules hook into the frame steps.
  template <class M>
  M& module() {
    const std::type_index key(typeid(M));
    auto it = moduleIndex_.find(key);
    if (it == moduleIndex_.end()) {
      auto made = std::make_unique<M>(*this);
      M* raw = made.get();
      modules_.push_back(std::move(made));
      moduleIndex_.emplace(key, raw);
      return *raw;
    }
    return *static_cast<M*>(it->second);
  }
  template <class M>
  [[nodiscard]] M* findModule() const {
    auto it = moduleIndex_.find(std::type_index(typeid(M)));
    return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
  }

  /// Changes whenever an object is re-parented or a component is added or removed, so look-ups that
  /// depend only on the tree's shape can be kept until then.
  [[nodiscard]] std::uint64_t structureVersion() const noexcept { return structureVersion_; }
  void noteStructureChanged() noexcept { ++structureVersion_; }

  /// Called by GameObject::SetActive: wakes components of objects that just became active.
  void onActivated(GameObject& object);

 private:
  friend class GameObject;

  struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<GameObject> object;
  };
  struct Scheduled {
    Ref<GameObject> owner;
    const Component* component;
    std::function<void()> op;
    double due;
    double every;
  };

  // One list per frame hook, in the order of the detail::FrameHook bits.
  enum FrameHookList : size_t { kFixedUpdateList, kUpdateList, kLateUpdateList, kOnGuiList, kHookLists };

  GameObject& allocate(std::string name, Transform* parent);
  GameObject& spawn(const PrefabRef& prefab, std::string name, Transform* parent);
  void registerComponent(Component& component);
  void renameObject(GameObject& object, const std::string& old);
  /// What Find answers from a name's objects, in creation order.
  [[nodiscard]] static Ref<GameObject> firstFound(const std::vector<GameObject*>& named);
  static void insertInOrder(std::vector<Component*>& list, Component* c);
  void listComponent(Component* c);
  void startPending();
  void awakeTree(GameObject& root);
  void awakeBuilt();
  void awake(Component& c);
  void completeSceneLoad();
  void removeNow(const std::vector<ObjectId>& roots, bool sceneUnload);
  void flushRemovals();
  void removeRoots(bool includeKept);
  /// Points every handle at this engine's table of live objects (again after it grew).
  void publishLiveObjects() noexcept;
  void mergePending();
  void runScheduled();
  void reportError(const std::string& text) noexcept;
  template <class F>
  void forEachLive(FrameHookList hook, F&& fn);

  EngineSettings settings_;
  std::uint32_t generationBase_ = 1;
  // Live objects by their name as it is now, each list in creation order.
  struct NamedObjects {
    std::vector<GameObject*> objects;
    bool keyed = false;  // a FindKey points here: kept even when empty
  };
  std::unordered_map<std::string, NamedObjects> nameIndex_;
  std::vector<Slot> slots_;
  // By slot: its object's generation, 0 if none (handles read it).
  std::vector<std::uint32_t> liveGenerations_;
  std::vector<GameObject*> inOrder_;  // live objects in creation order
  std::uint64_t structureVersion_ = 1;
  std::vector<std::uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  std::uint64_t nextSequence_ = 1;
  std::vector<Component*> components_;
  std::vector<Component*> unstarted_;                          // not started yet, in creation order
  std::array<std::vector<Component*>, kHookLists> hookLists_;  // components overriding each frame hook
  std::vector<Component*> pendingComponents_;
  bool iterating_ = false;
  int buildDepth_ = 0;
  std::vector<ObjectId> builtObjects_;
  std::vector<ObjectId> pendingRemovals_;
  struct RemovalScratch {
    std::vector<ObjectId> batch;
    std::vector<GameObject*> all;
    std::vector<GameObject*> topmost;
    std::vector<GameObject*> stack;
    std::vector<std::unordered_map<std::string, NamedObjects>::iterator> named;
  } removalScratch_;
  std::vector<Scheduled> scheduled_;

  std::map<std::string, SceneBuilder> scenes_;
  std::string pendingScene_;
  Scene activeScene_;
  int sceneHandles_ = 0;
  std::vector<SceneChangedHandler> sceneChanged_;
  bool buildingScene_ = false;
  bool unloadingScene_ = false;

  TimeState time_;
  InputState input_;
  MessageCenter messages_;
  std::unique_ptr<PrefsStore> prefs_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unordered_map<std::type_index, EngineModule*> moduleIndex_;
};

/// Free helpers in the style of a component engine.
inline GameObject& Instantiate(const PrefabRef& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
  return Engine::current().Instantiate(prefab, position, rotation, parent);
}
inline GameObject& Instantiate(const PrefabRef& prefab, const Vector3& position) {
  return Engine::current().Instantiate(prefab, position);
}
inline GameObject& Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
  return Engine::current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject& object) {
  Engine::current().Destroy(object);
}
inline void DontDestroyOnLoad(GameObject& object) {
  Engine::current().DontDestroyOnLoad(object);
}
template <class T>
[[nodiscard]] Ref<T> FindObjectOfType() {
  return Engine::current().FindObjectOfType<T>();
}

/// Scene loading as components see it.
class SceneManager {
 public:
  static void LoadScene(const std::string& name) { Engine::current().LoadScene(name); }
  [[nodiscard]] static const Scene& GetActiveScene() { return Engine::current().activeScene(); }
  static void AddActiveSceneChanged(Engine::SceneChangedHandler handler) {
    Engine::current().AddActiveSceneChanged(std::move(handler));
  }
};

}  // namespace platform
