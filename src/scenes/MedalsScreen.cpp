/*
 * Lays out a fixed number of medal rows and stat lines once, then fills them with whatever it is
 * given. Build makes the opening button, the panel with its dialog, and widgets whose texts stay
 * empty until Show is called. Show only writes through the stored references, so it can run again
 * at any time with new data. The lists of icons, names and descriptions run in parallel, one entry
 * a row.
 */
#include "scenes/MedalsScreen.h"

#include <string>

#include "scenes/ConfirmDialog.h"
#include "scenes/DialogButton.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

constexpr float kMedalRowTop = 700.0f;
constexpr float kMedalRowStep = 92.0f;
constexpr float kMedalRowWidth = 1000.0f;
constexpr float kStatsTop = -470.0f;
constexpr float kStatStep = 44.0f;

// A medal not earned yet: its icon a grey shadow, its name dim; what earns it still reads.
constexpr Color kUnearnedIcon{0.45f, 0.47f, 0.52f, 0.55f};
constexpr Color kUnearnedName{0.62f, 0.64f, 0.70f, 1.0f};
constexpr Color kAbout{0.80f, 0.82f, 0.88f, 1.0f};

}  // namespace

MedalsScreen& MedalsScreen::Build(GameObject& menu, std::size_t medals, std::size_t statLines) {
  GameObject& open = UiBuilders::Button(menu, object_names::kMedalsButton,
                                        UiRect::At({0.5f, 0.5f}, {0.0f, 290.0f}, {640.0f, 120.0f}),
                                        Texts::Get("title.medals"), 52);
  Image& panel = UiBuilders::Panel(menu, object_names::kMedalsPanel, UiRect::Fill(), palette::kDialog, true);
  auto& dialog = panel.gameObject().AddComponent<ConfirmDialog>();
  open.AddComponent<DialogButton>().dialog = dialog;
  GameObject& p = panel.gameObject();
  auto& screen = p.AddComponent<MedalsScreen>();

  screen.heading =
      UiBuilders::Label(p, "TituloMedallas", UiRect::At({0.5f, 0.5f}, {0.0f, 825.0f}, {1000.0f, 110.0f}),
                        Texts::Get("medals.title"), 84);
  for (std::size_t i = 0; i < medals; ++i) {
    const std::string n = std::to_string(i);
    // Row 0 sits at 700 and row 3 at 700 - 3 * 92 = 424; each is 86 high, which leaves 6 between
    // rows.
    GameObject& row = UiBuilders::Group(
        p, "FilaMedalla" + n,
        UiRect::At({0.5f, 0.5f}, {0.0f, kMedalRowTop - kMedalRowStep * static_cast<float>(i)},
                   {kMedalRowWidth, kMedalRowStep - 6.0f}));
    Image& icon = UiBuilders::Panel(row, "IconoMedalla" + n,
                                    UiRect::At({0.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}), kUnearnedIcon);
    icon.preserveAspect = true;
    // Each row adds one icon, one name and one description. Show walks the three lists with a
    // single index bounded by the icons, so they must stay equally long.
    screen.icons.push_back(icon);
    screen.names.push_back(UiBuilders::Label(
        row, "NombreMedalla" + n, UiRect::At({0.0f, 1.0f}, {104.0f, 0.0f}, {kMedalRowWidth - 104.0f, 46.0f}),
        "", 38, TextAnchor::MiddleLeft, kUnearnedName));
    screen.abouts.push_back(UiBuilders::Label(
        row, "DetalleMedalla" + n, UiRect::At({0.0f, 0.0f}, {104.0f, 2.0f}, {kMedalRowWidth - 104.0f, 38.0f}),
        "", 28, TextAnchor::MiddleLeft, kAbout));
  }
  UiBuilders::Label(p, "TituloEstadisticas",
                    UiRect::At({0.5f, 0.5f}, {0.0f, kStatsTop + 20.0f}, {1000.0f, 60.0f}),
                    Texts::Get("stats.title"), 48, TextAnchor::MiddleCenter, palette::kScrew);
  const std::size_t perColumn = (statLines + 1) / 2;
  for (std::size_t i = 0; i < statLines; ++i) {
    const float x = i < perColumn ? -245.0f : 255.0f;
    const float y = kStatsTop - 50.0f - kStatStep * static_cast<float>(i % perColumn);
    screen.stats.push_back(UiBuilders::Label(p, "Estadistica" + std::to_string(i),
                                             UiRect::At({0.5f, 0.5f}, {x, y}, {470.0f, kStatStep}), "", 30,
                                             TextAnchor::MiddleLeft));
  }
  GameObject& close =
      UiBuilders::Button(p, "CerrarMedallas", UiRect::At({0.5f, 0.5f}, {0.0f, -835.0f}, {560.0f, 130.0f}),
                         Texts::Get("medals.close"), 60, ButtonStyle::Neutral);
  auto& closes = close.AddComponent<DialogButton>();
  closes.dialog = dialog;
  // The opening button leaves this flag at its default; cleared, the same kind of button closes
  // the dialog instead.
  closes.opens = false;
  // Made after the scene was built, it is closed at once: a tap in the next frame meets the title.
  p.SetActive(false);
  return screen;
}

// Goes by the rows Build made, not by the medals given: extra medals are dropped and rows left
// over are blanked, so a shorter second list leaves nothing of the first behind.
void MedalsScreen::Show(const std::string& title, const std::vector<Medal>& medals,
                        const std::vector<std::string>& lines) {
  if (heading) heading->text = title;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const bool has = i < medals.size();
    const Medal m = has ? medals[i] : Medal{};
    if (icons[i]) {
      icons[i]->sprite = m.sprite;
      // The missing medal is tested first because it also counts as not earned, and would
      // otherwise leave a grey shadow in an unused row.
      icons[i]->color = !has ? palette::kClear : m.earned ? palette::kText : kUnearnedIcon;
    }
    if (names[i]) {
      names[i]->text = m.name;
      names[i]->color = m.earned ? palette::kScrew : kUnearnedName;
    }
    if (abouts[i]) abouts[i]->text = m.about;
  }
  for (std::size_t i = 0; i < stats.size(); ++i) {
    // Lines that were not given are emptied, so old figures do not linger.
    if (stats[i]) stats[i]->text = i < lines.size() ? lines[i] : std::string();
  }
}
