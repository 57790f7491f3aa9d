/*
 * Assembles the settings rows of the title and the pause menu and wires them to a SettingsMenu.
 * Each value button carries a SettingsButton pointing at that menu, so a release queues an action
 * there. Captions that show a changing value are stored in the menu, where SettingsMenu::Show
 * rewrites them later. Nothing here applies a setting: the front end takes the queued actions and
 * passes the new values to Show. Row names are read from Texts once, while building, and Show
 * leaves them alone.
 */
#include "scenes/SettingsPanel.h"

#include <string>

#include "scenes/ConfirmDialog.h"
#include "scenes/DialogButton.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/SettingsButton.h"
#include "scenes/SettingsMenu.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// Names get 900 - 400 - 20 = 480 units, which keeps a gap of 20 before the value. Rows in Build
// stand 180 apart, so a height of 150 leaves 30 between them.
constexpr float kSettingRowWidth = 900.0f;
constexpr float kRowHeight = 150.0f;
constexpr float kValueWidth = 400.0f;
constexpr const char* kFullScreenButton = "AjustesPantallaCompleta";
constexpr const char* kPauseFullScreenButton = "PausaPantallaCompleta";

// One row: the setting's name on the left, on the right its value on a button that changes it.
GameObject& row(GameObject& panel, const std::string& name, float y, const char* title) {
  GameObject& r = UiBuilders::Group(panel, "Fila" + name,
                                    UiRect::At({0.5f, 0.5f}, {0.0f, y}, {kSettingRowWidth, kRowHeight}));
  // Names stand on the dimmed picture of the run in the pause menu: ringed.
  UiBuilders::Label(
      r, "Nombre" + name,
      UiRect::At({0.0f, 0.5f}, {0.0f, 0.0f}, {kSettingRowWidth - kValueWidth - 20.0f, kRowHeight}),
      Texts::Get(title), 44, TextAnchor::MiddleLeft)
      .outlineColor = palette::kTextOutline;
  return r;
}

// Returns the button's caption, which starts empty, so the caller can either store it for Show to
// fill or give it a fixed text.
Text& valueButton(GameObject& parent, const std::string& name, const UiRect& rect, SettingsMenu& menu,
                  SettingsAction action) {
  GameObject& b = UiBuilders::Button(parent, name, rect, "", 54);
  auto& button = b.AddComponent<SettingsButton>();
  button.menu = menu;
  button.action = action;
  // UiBuilders::Button must give its button a child named "Text" with a Text component, since both
  // lookups are dereferenced directly.
  return *b.transform().Find("Text")->gameObject().GetComponent<Text>();
}

}  // namespace

void SettingsPanel::Build(GameObject& canvas) {
  // A small button in the bottom corner, last in reading order (the keyboard starts on JUGAR), so the
  // middle of the title keeps room for more entries.
  GameObject& open =
      UiBuilders::Button(canvas, "Ajustes", UiRect::At({1.0f, 0.0f}, {-40.0f, 60.0f}, {300.0f, 110.0f}),
                         Texts::Get("title.settings"), 44);

  Image& panel =
      UiBuilders::Panel(canvas, object_names::kSettingsPanel, UiRect::Fill(), palette::kDialog, true);
  auto& dialog = panel.gameObject().AddComponent<ConfirmDialog>();
  // This button and the close button below share one dialog; this one keeps the default of
  // `opens`, the other sets it to false.
  open.AddComponent<DialogButton>().dialog = dialog;
  auto& menu = panel.gameObject().AddComponent<SettingsMenu>();
  GameObject& p = panel.gameObject();

  UiBuilders::Label(p, "TituloAjustes", UiRect::At({0.5f, 0.5f}, {0.0f, 700.0f}, {900.0f, 150.0f}),
                    Texts::Get("settings.title"), 110);
  const UiRect value = UiRect::At({1.0f, 0.5f}, {0.0f, 0.0f}, {kValueWidth, 130.0f});
  menu.languageValue = valueButton(row(p, "Idioma", 520.0f, "settings.language"), "AjustesIdioma", value,
                                   menu, SettingsAction::Language);
  menu.soundValue = valueButton(row(p, "Sonido", 340.0f, "settings.sound"), "AjustesSonido", value, menu,
                                SettingsAction::Sound);
  // Volume has two buttons around a plain label: offsets of -280, -140 and 0 with widths of 120
  // leave gaps of 20. The button captions are fixed here because Show writes only the percentage
  // between them.
  GameObject& volume = row(p, "Volumen", 160.0f, "settings.volume");
  valueButton(volume, "AjustesVolumenMenos",
              UiRect::At({1.0f, 0.5f}, {-kValueWidth + 120.0f, 0.0f}, {120.0f, 130.0f}), menu,
              SettingsAction::VolumeDown)
      .text = Texts::Get("settings.less");
  menu.volumeValue = UiBuilders::Label(
      volume, "ValorVolumen", UiRect::At({1.0f, 0.5f}, {-140.0f, 0.0f}, {kValueWidth - 280.0f, 130.0f}),
      "100%", 44);
  valueButton(volume, "AjustesVolumenMas", UiRect::At({1.0f, 0.5f}, {0.0f, 0.0f}, {120.0f, 130.0f}), menu,
              SettingsAction::VolumeUp)
      .text = Texts::Get("settings.more");
  menu.fpsValue =
      valueButton(row(p, "Fps", -20.0f, "settings.fps"), "AjustesFps", value, menu, SettingsAction::Fps);
  menu.scoresValue = valueButton(row(p, "Tabla", -200.0f, "settings.scores"), "AjustesTabla", value, menu,
                                 SettingsAction::Scores);
  GameObject& full = row(p, "PantallaCompleta", -380.0f, "settings.fullscreen");
  menu.fullscreenValue = valueButton(full, kFullScreenButton, value, menu, SettingsAction::Fullscreen);
  menu.fullscreenRow = full;
  // Hidden until Show is told that full screen is available; the reference stored above is what
  // lets it switch the row on.
  full.SetActive(false);

  GameObject& close =
      UiBuilders::Button(p, "CerrarAjustes", UiRect::At({0.5f, 0.5f}, {0.0f, -600.0f}, {640.0f, 160.0f}),
                         Texts::Get("settings.close"), 64);
  auto& closes = close.AddComponent<DialogButton>();
  closes.dialog = dialog;
  closes.opens = false;
}

bool SettingsPanel::IsFullScreenButton(const std::string& name) {
  // Compares the characters, not the pointers. Rows do not match, as their names carry the "Fila"
  // prefix.
  return name == kFullScreenButton || name == kPauseFullScreenButton;
}

void SettingsPanel::PauseRows(GameObject& pausePanel) {
  // First among the menu's children, so its question, made last, covers the rows when it opens.
  GameObject& rows = UiBuilders::Group(pausePanel, "AjustesPausa", UiRect::Fill());
  rows.transform().SetAsFirstSibling();
  // A separate menu with just sound and full screen filled in; Show skips the references left
  // unset. Its requests queue apart from the title panel's, so TakeAsked has to be called on this
  // one too.
  auto& menu = rows.AddComponent<SettingsMenu>();
  const UiRect value = UiRect::At({1.0f, 0.5f}, {0.0f, 0.0f}, {kValueWidth, 130.0f});
  menu.soundValue = valueButton(row(rows, "PausaSonido", -480.0f, "settings.sound"), "PausaSonido", value,
                                menu, SettingsAction::Sound);
  GameObject& full = row(rows, "PausaPantallaCompleta", -650.0f, "settings.fullscreen");
  menu.fullscreenValue = valueButton(full, kPauseFullScreenButton, value, menu, SettingsAction::Fullscreen);
  menu.fullscreenRow = full;
  full.SetActive(false);
}
