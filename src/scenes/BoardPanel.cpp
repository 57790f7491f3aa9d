/*
 * Builds the score board's widgets in code and wires each button to a ScoreAsk, which its
 * ScoreButton component carries. Build creates the panel with its tabs, rows, status lines and
 * close button, while AddTitleButton puts the opening button on the menu. Row texts and status
 * lines start empty, and nothing here loads scores.
 */
#include "scenes/BoardPanel.h"

#include <string>

#include "scenes/Palette.h"
#include "scenes/ScoreButton.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

// Row i is placed at 430 - 108 * i, so the tenth sits at -542. An eleventh would land at -650, on
// top of the message line at -630.
constexpr float kBoardRowTop = 430.0f;
constexpr float kBoardRowStep = 108.0f;

// The index matters to row buttons, which pass their row number; the others keep 0.
void button(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& caption,
            int size, ButtonStyle style, ScoreAsk ask, int index = 0) {
  auto& b = UiBuilders::Button(parent, name, rect, caption, size, style).AddComponent<ScoreButton>();
  b.action = ask;
  b.index = index;
}

}  // namespace

GameObject& BoardPanel::Build(GameObject& canvas) {
  Image& panel = UiBuilders::Panel(canvas, kName, UiRect::Fill(), palette::kDialog, true);
  GameObject& p = panel.gameObject();
  UiBuilders::Label(p, "TituloTabla", UiRect::At({0.5f, 0.5f}, {0.0f, 740.0f}, {900.0f, 130.0f}),
                    Texts::Get("board.title"), 100);
  // Each tab is 430 wide and centred 225 from the middle, which leaves a gap of 20 between them.
  button(p, "TablaHoy", UiRect::At({0.5f, 0.5f}, {-225.0f, 590.0f}, {430.0f, 120.0f}),
         Texts::Get("board.today"), 48, ButtonStyle::Normal, ScoreAsk::DailyBoard);
  button(p, "TablaSiempre", UiRect::At({0.5f, 0.5f}, {225.0f, 590.0f}, {430.0f, 120.0f}),
         Texts::Get("board.allTime"), 48, ButtonStyle::Normal, ScoreAsk::AllBoard);
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    GameObject& row = UiBuilders::Group(
        p, "FilaTabla" + n,
        UiRect::At({0.5f, 0.5f}, {0.0f, kBoardRowTop - kBoardRowStep * static_cast<float>(i)},
                   {980.0f, 100.0f}));
    UiBuilders::Label(row, "TextoTabla" + n, UiRect::At({0.0f, 0.5f}, {0.0f, 0.0f}, {760.0f, 100.0f}), "", 40,
                      TextAnchor::MiddleLeft);
    button(row, "VerTabla" + n, UiRect::At({1.0f, 0.5f}, {0.0f, 0.0f}, {200.0f, 90.0f}),
           Texts::Get("board.watch"), 40, ButtonStyle::Normal, ScoreAsk::WatchEntry, i);
    // The button is looked up by the name just given to it, because the helper returns nothing.
    // Both names must change together.
    row.transform().Find("VerTabla" + n)->gameObject().SetActive(false);
  }
  UiBuilders::Label(p, "TuPuesto", UiRect::At({0.5f, 0.5f}, {0.0f, -710.0f}, {980.0f, 70.0f}), "", 42);
  UiBuilders::Label(p, "MensajeTabla", UiRect::At({0.5f, 0.5f}, {0.0f, -630.0f}, {980.0f, 70.0f}), "", 38);
  button(p, "CerrarTabla", UiRect::At({0.5f, 0.5f}, {0.0f, -840.0f}, {640.0f, 130.0f}),
         Texts::Get("board.close"), 60, ButtonStyle::Neutral, ScoreAsk::CloseBoard);
  return p;
}

GameObject& BoardPanel::AddTitleButton(GameObject& menu) {
  GameObject& b = UiBuilders::Button(menu, object_names::kBoardButton,
                                     UiRect::At({0.0f, 1.0f}, {40.0f, -60.0f}, {300.0f, 110.0f}),
                                     Texts::Get("title.board"), 44);
  // Set directly rather than through the helper, as the caller needs the button's object back.
  b.AddComponent<ScoreButton>().action = ScoreAsk::OpenBoard;
  return b;
}
