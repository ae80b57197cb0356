/*
 * Lays out the score board as four seat columns, each holding an avatar, an id label, a tall list
 * State[i] and a short list State[i + 4] beneath it. All eight lists are bold 9 point, which is
 * the eight-column layout hand records are saved from and loaded into. At load it becomes
 * translucent, stays above other windows and is centred over the table. The left button drags it,
 * and Image1 hides it.
 */
#include "settlement/score_window.h"

#include "client/client.h"
#include "connection/dialog_look.h"
#include "settlement/translucency.h"

namespace settlement {

namespace {

namespace design = resources::design;

constexpr float ClientWidth = 9585;
constexpr float ClientHeight = 7200;
constexpr float ColumnStep = 2400;
constexpr int LeftButton = 1;

}  // namespace

Score::Score(forms::Forms& forms, client::Client& client) : Form(forms), c(client) {
    setCaption(QStringLiteral("战绩板"));
    connection::DressDialog(*this, design::kScoreBoard);
    // Read and clicked (dragged, closed) while the player goes on typing at the table.
    setNeverTakesKeys(true);
    setWidth(ClientWidth);
    setHeight(ClientHeight);
    for (int i = 0; i < 4; ++i) {
        // Columns are 2400 apart: seat 2 starts at 120 + 4800 = 4920.
        const float left = 120 + ColumnStep * float(i);
        Tou[i].setStretch(true);
        Tou[i].move(left, 480, 675, 615);
        forms::Label& id = ID[i];
        id.move(840 + ColumnStep * float(i), 600, 570, 210);
        id.setTransparent(true);
        id.setFontSize(10.5f);
        id.setFontBold(true);
        id.setForeColor(forms::kWhite);
        // The ids read 玩家0 to 玩家3 until a hand's names replace them.
        id.setCaption(QStringLiteral("玩家%1").arg(i));
        State[i].move(left, 1320, 2175, 4890);
        // Seat i's short list is State[i + 4], at the same left as State[i] but below it.
        State[i + 4].move(left, 6360, 2175, 750);
    }
    for (int j = 0; j < 8; ++j) {
        State[j].setFontSize(9);
        State[j].setFontBold(true);
    }
    Image1[0].move(8880, 120, 375, 375);
    Image1[1].move(9240, 120, 375, 375);
    for (int k = 0; k < 2; ++k) Image1[k].setStretch(true);
    Image1.onClick.bind(this, &Score::Image1_Click);
}

void Score::Form_Load() {
    MakeTranslucentWhereLayered(*this);
    setTopmost(true);
    connection::CentreOverTable(c, *this);
}

void Score::Form_MouseDown(int button, int, float, float) {
    if (button == LeftButton) beginMoveByMouse();
}

void Score::Image1_Click(int) {
    hide();
}

}  // namespace settlement
