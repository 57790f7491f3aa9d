/*
 * Hands the scene builder what it draws objects with: each catalogue look as a model of mesh
 * parts, the ground height, the fade time and a flash lookup.
 */
#include "app/desktop/SceneLooks.h"

#include "render/SceneFrameBuilder.h"
#include "scenes/Layout.h"
#include "scenes/ModelCatalog.h"

SceneLooks::SceneLooks(render::SceneFrameBuilder& builder) {
  for (const auto& [name, look] : ModelCatalog::All()) {
    render::SceneFrameBuilder::Model model;
    for (const ModelCatalog::Part& part : look.parts) {
      render::MeshInstance m;
      m.shape = render::SceneFrameBuilder::shapeOf(part.shape);
      m.world = part.local;
      m.color = {part.color.r, part.color.g, part.color.b, part.color.a};
      model.parts.push_back(m);
    }
    model.shadowRadius = look.shadowRadius;
    builder.setModel(name, std::move(model));
  }
  builder.setGroundHeight(layout::kGroundY);
  builder.setFadeSeconds(kFadeSeconds);
  // The lambda holds this object's address, so the builder must not call it after this object is
  // gone.
  builder.setFlashLookup([this](const platform::GameObject& object) { return flashes_.Amount(object); });
}
