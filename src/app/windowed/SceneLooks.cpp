/*
 * Converts the scenes' own descriptions into the frame builder's types, once, while the object is
 * constructed. Catalogue parts become mesh instances filed under each model's name, and the title
 * picture goes through the same conversion to become a backdrop tied to its scene. Hit flashes and
 * the drawn view can change from frame to frame, so for these the builder gets callbacks to ask
 * instead of values.
 */
#include "app/windowed/SceneLooks.h"

#include "render/SceneFrameBuilder.h"
#include "scenes/CameraJolt.h"
#include "scenes/Layout.h"
#include "scenes/ModelCatalog.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/TitlePicture.h"

namespace {

std::vector<render::MeshInstance> meshesOf(const std::vector<ModelCatalog::Part>& parts) {
  std::vector<render::MeshInstance> out;
  for (const ModelCatalog::Part& part : parts) {
    render::MeshInstance m;
    m.shape = render::SceneFrameBuilder::shapeOf(part.shape);
    m.world = part.local;
    m.color = {part.color.r, part.color.g, part.color.b, part.color.a};
    out.push_back(m);
  }
  return out;
}

}  // namespace

SceneLooks::SceneLooks(render::SceneFrameBuilder& builder) {
  for (const auto& [name, look] : ModelCatalog::All()) {
    render::SceneFrameBuilder::Model model;
    model.parts = meshesOf(look.parts);
    model.shadowRadius = look.shadowRadius;
    builder.setModel(name, std::move(model));
  }
  render::SceneFrameBuilder::Backdrop title;
  const TitlePicture::View& view = TitlePicture::Camera();
  title.position = view.position;
  title.rotation = platform::Euler(view.eulerDegrees);
  title.farPlane = view.farPlane;
  title.sky = {view.sky.r, view.sky.g, view.sky.b, view.sky.a};
  title.horizon = {view.horizon.r, view.horizon.g, view.horizon.b, view.horizon.a};
  title.parts = meshesOf(TitlePicture::Parts());
  builder.setBackdrop(TitlePicture::kScene, std::move(title));
  builder.setCollectFlight("CoinParent(Clone)", object_names::kScrewIcon,
                           {palette::kScrew.r, palette::kScrew.g, palette::kScrew.b, 1.0f});
  builder.setGroundHeight(layout::kGroundY);
  builder.setFadeSeconds(kFadeSeconds);
  // The callback holds this object's address, so the object has to stay where it is and live for
  // as long as the builder may look up a flash.
  builder.setFlashLookup([this](const platform::GameObject& object) { return flashes_.Amount(object); });
  builder.setViewLookup(CameraJolt::Apply);
}
