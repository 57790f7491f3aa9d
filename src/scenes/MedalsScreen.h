#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
class GameObject;
}

/// The title's medals screen: the MEDALLAS button ("Medallas") and the panel it opens ("PanelMedallas"),
/// a row a medal (its drawn icon, name and what earns it; dimmed while not earned), the player's lifetime
/// stats in two columns, and a way back. It only shows what the front end hands it.
class MedalsScreen : public platform::Component {
 public:
  struct Medal {
    std::string name;
    std::string about;
    std::string sprite;
    bool earned = false;
  };

  /// Builds the button and the closed panel on the title's `menu`, with room for `medals` rows and
  /// `statLines` lines of stats.
  static MedalsScreen& Build(platform::GameObject& menu, std::size_t medals, std::size_t statLines);

  /// Fills the screen: its heading, each medal's row and the stats' lines (extra ones are dropped).
  void Show(const std::string& heading, const std::vector<Medal>& medals,
            const std::vector<std::string>& stats);

  platform::Ref<platform::Text> heading;
  std::vector<platform::Ref<platform::Image>> icons;
  std::vector<platform::Ref<platform::Text>> names;
  std::vector<platform::Ref<platform::Text>> abouts;
  std::vector<platform::Ref<platform::Text>> stats;
};
