// The skinned frame of the table window: the frame painted from one small picture, the icon,
// the caption, the close and minimise buttons with their three pictures, and the drag bar.
#include "chat/table_hooks.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/dialog_look.h"
#include "platform/forms/input.h"
#include "table/table_design.h"

namespace table {
namespace {

namespace design = resources::design;
using connection::DesignPicture;

// Picture elements of the caption button arrays: 0 shows, 1..3 hold the pictures.
constexpr int kShown = 0;
constexpr int kNormal = 1;
constexpr int kHover = 2;
constexpr int kPressed = 3;
constexpr int kLeftButton = 1;
constexpr int kExitButton = 8;
constexpr forms::OleColor kCaptionInk = 0xFFFFFF;

// The frame's picture, in twips: 120 wide at each side and at the bottom, its caption band 300
// high. Its slices: the left column, the right column, the side edges from the caption band's
// foot down so far, and the bottom band.
constexpr float kEdge = 120;
constexpr float kCaptionBand = 300;
constexpr float kLeftSlice = 0;
constexpr float kRightSlice = 570;
constexpr float kSideSliceHeight = 2880;
constexpr float kBottomSlice = 3180;

void DressCaptionButton(forms::ControlArray<forms::Image>& button,
                        const design::DesignPicture& normal, const design::DesignPicture& hover,
                        const design::DesignPicture& pressed) {
    button[kNormal].setPicture(DesignPicture(normal));
    button[kHover].setPicture(DesignPicture(hover));
    button[kPressed].setPicture(DesignPicture(pressed));
    button[kShown].setPicture(button[kNormal].picture());
    for (int k : {kNormal, kHover, kPressed}) button[k].setVisible(false);
}

}  // namespace

void DressSkinFrame(client::MainForm& form) {
    form.Skin.setPicture(DesignPicture(design::kSkin));
    form.Skin.setVisible(false);
    form.setIcon(DesignPicture(design::kIcon));
    form.ImgIcon.setStretch(true);
    DressCaptionButton(form.ImgClose, design::kCloseNormal, design::kCloseHover,
                       design::kClosePressed);
    DressCaptionButton(form.ImgMin, design::kMinimiseNormal, design::kMinimiseHover,
                       design::kMinimisePressed);
    form.lcaption.setCaption(QStringLiteral("Korvash"));
    form.lcaption.setTransparent(true);
    form.lcaption.setAutoSize(true);
    form.LbMove.setCaption({});
    form.LbMove.setTransparent(true);

    using client::MainForm;
    form.ImgClose.onClick.bind(&form, &MainForm::ImgClose_Click);
    form.ImgClose.onMouseDown.bind(&form, &MainForm::ImgClose_MouseDown);
    form.ImgClose.onMouseMove.bind(&form, &MainForm::ImgClose_MouseMove);
    form.ImgClose.onMouseUp.bind(&form, &MainForm::ImgClose_MouseUp);
    form.ImgMin.onClick.bind(&form, &MainForm::ImgMin_Click);
    form.ImgMin.onMouseDown.bind(&form, &MainForm::ImgMin_MouseDown);
    form.ImgMin.onMouseMove.bind(&form, &MainForm::ImgMin_MouseMove);
    form.ImgMin.onMouseUp.bind(&form, &MainForm::ImgMin_MouseUp);
    form.LbMove.onMouseDown.bind(&form, &MainForm::LbMove_MouseDown);
    form.LbMove.onMouseMove.bind(&form, &MainForm::LbMove_MouseMove);
}

void ShowCaptionAboveTable(client::MainForm& form, bool roomAboveTable) {
    for (forms::Control* piece :
         std::initializer_list<forms::Control*>{&form.ImgIcon, &form.lcaption, &form.LbMove,
                                                &form.ImgClose[kShown], &form.ImgMin[kShown]}) {
        piece->setVisible(roomAboveTable);
    }
    if (roomAboveTable) return;
    const float W = form.width();
    const float H = form.height();
    const float tableBottom = form.Pic1.top() + form.Pic1.height();
    const forms::Picture& frame = form.Skin.picture();
    form.paintPicture(frame, 0, 0, kEdge, tableBottom, kLeftSlice, kCaptionBand, kEdge,
                      kSideSliceHeight);
    form.paintPicture(frame, W - kEdge, 0, kEdge, tableBottom, kRightSlice, kCaptionBand, kEdge,
                      kSideSliceHeight);
    const float room = H - tableBottom;
    if (room <= 0) return;
    // The bottom band starts right beneath the table as in the framed window: as much of it as
    // the room holds, stretched where the room is higher than the band.
    const float band = std::min(room, kEdge);
    form.paintPicture(frame, 0, tableBottom, kEdge, room, kLeftSlice, kBottomSlice, kEdge, band);
    form.paintPicture(frame, kEdge, tableBottom, W - 2 * kEdge, room, kEdge, kBottomSlice, kEdge,
                      band);
    form.paintPicture(frame, W - kEdge, tableBottom, kEdge, room, kRightSlice, kBottomSlice, kEdge,
                      band);
}

}  // namespace table

namespace client {
using namespace table;

void MainForm::DrawSkinFrame() {
    const float W = width();
    const float H = height();
    const forms::Picture& frame = Skin.picture();
    // Corners keep their size; the edges stretch their 120-twip slices.
    paintPicture(frame, 0, 0, kEdge, kCaptionBand, kLeftSlice, 0, kEdge, kCaptionBand);
    paintPicture(frame, kEdge, 0, W - 2 * kEdge, kCaptionBand, kEdge, 0, kEdge, kCaptionBand);
    paintPicture(frame, W - kEdge, 0, kEdge, kCaptionBand, kRightSlice, 0, kEdge, kCaptionBand);
    paintPicture(frame, 0, kCaptionBand, kEdge, H - kCaptionBand - kEdge, kLeftSlice, kCaptionBand,
                 kEdge, kSideSliceHeight);
    paintPicture(frame, W - kEdge, kCaptionBand, kEdge, H - kCaptionBand - kEdge, kRightSlice,
                 kCaptionBand, kEdge, kSideSliceHeight);
    paintPicture(frame, 0, H - kEdge, kEdge, kEdge, kLeftSlice, kBottomSlice, kEdge, kEdge);
    paintPicture(frame, kEdge, H - kEdge, W - 2 * kEdge, kEdge, kEdge, kBottomSlice, kEdge, kEdge);
    paintPicture(frame, W - kEdge, H - kEdge, kEdge, kEdge, kRightSlice, kBottomSlice, kEdge,
                 kEdge);

    if (!icon().isEmpty()) {
        ImgIcon.setPicture(icon());
        ImgIcon.move(50, 50, 240, 240);
    }

    ImgClose[kShown].setLeft(scaleWidth() - ImgClose[kShown].width() - 70);
    ImgClose[kShown].setTop(25);
    ImgClose[kShown].setPicture(ImgClose[kNormal].picture());
    ImgClose[kShown].zOrder(0);

    ImgMin[kShown].setLeft(ImgClose[kShown].left() - ImgMin[kShown].width() - 30);
    ImgMin[kShown].setTop(25);
    ImgMin[kShown].setPicture(ImgMin[kNormal].picture());
    ImgMin[kShown].zOrder(0);

    LbMove.move(290, 0, ImgMin[kShown].left() - 290, ImgClose[kShown].height() + 50);
    lcaption.move(300, 25);
    lcaption.setForeColor(kCaptionInk);
}

namespace {

void PressCaptionButton(forms::ControlArray<forms::Image>& button) {
    button[kShown].setPicture(button[kPressed].picture());
}

void ReleaseCaptionButton(forms::ControlArray<forms::Image>& button) {
    button[kShown].setPicture(button[kHover].picture());
}

// One hover at a time: the first button hovered shows it until the pointer is back over the
// window's surface or the drag bar.
void HoverCaptionButton(MainForm& form, forms::ControlArray<forms::Image>& button) {
    if (!form.m_bCaptionButtonsNormal) return;
    button[kShown].setPicture(button[kHover].picture());
    form.m_bCaptionButtonsNormal = false;
}

void CaptionButtonsToNormal(MainForm& form) {
    if (form.m_bCaptionButtonsNormal) return;
    form.ImgClose[kShown].setPicture(form.ImgClose[kNormal].picture());
    form.ImgMin[kShown].setPicture(form.ImgMin[kNormal].picture());
    form.m_bCaptionButtonsNormal = true;
}

}  // namespace

void MainForm::ImgClose_Click(int Index) {
    if (Index != kShown) return;
    AnNiu_Click(kExitButton);
}

void MainForm::ImgClose_MouseDown(int Index, int, int, float, float) {
    if (Index == kShown) PressCaptionButton(ImgClose);
}

void MainForm::ImgClose_MouseMove(int Index, int, int, float, float) {
    if (Index == kShown) HoverCaptionButton(*this, ImgClose);
}

void MainForm::ImgClose_MouseUp(int Index, int, int, float, float) {
    if (Index == kShown) ReleaseCaptionButton(ImgClose);
}

void MainForm::ImgMin_Click(int Index) {
    if (Index != kShown) return;
    // Only the table goes down; the hall stays as it is.
    setWindowState(forms::WindowState::Minimized);
}

void MainForm::ImgMin_MouseDown(int Index, int, int, float, float) {
    if (Index == kShown) PressCaptionButton(ImgMin);
}

void MainForm::ImgMin_MouseMove(int Index, int, int, float, float) {
    if (Index == kShown) HoverCaptionButton(*this, ImgMin);
}

void MainForm::ImgMin_MouseUp(int Index, int, int, float, float) {
    if (Index == kShown) ReleaseCaptionButton(ImgMin);
}

void MainForm::LbMove_MouseDown(int Button, int, float, float) {
    if (Button != kLeftButton) return;
    chat::HideChatHistory(c);
    chat::HideQuickPhrases(c);
    LbMove.setMousePointer(forms::pointer::SizeAll);
    beginMoveByMouse();
}

void MainForm::LbMove_MouseMove(int, int, float, float) {
    LbMove.setMousePointer(forms::pointer::Arrow);
    CaptionButtonsToNormal(*this);
}

void MainForm::Form_MouseMove(int, int, float, float) {
    CaptionButtonsToNormal(*this);
}

}  // namespace client
