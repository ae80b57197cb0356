#pragma once

// A window whose avatar click was declared but never bound.
class Seats : public forms::Form {
  public:
    forms::ControlArray<forms::Image> Tou{*this, "Tou"};
    platform::TcpSocket Winsock1;

    void Form_Load() override;
    void Tou_Click(int Index);
    void Tou_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Winsock1_Close();
    // Not a handler: no control of that name.
    void Helper_Thing();
};
