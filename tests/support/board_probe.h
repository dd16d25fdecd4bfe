#pragma once

// funcboard's window as the tests and the benchmarks see it: the real window with its
// handlers, and its controls and module state under their own names, to read back and
// to set where no handler brings a state about.

#include "window.h"

namespace funcboard {

class BoardProbe : public Board {
public:
    // The window and its controls.
    using Board::Check1;
    using Board::Check2;
    using Board::Check3;
    using Board::Check5;
    using Board::Combo1;
    using Board::Command1;
    using Board::Command2;
    using Board::end;
    using Board::Form1;
    using Board::gamen;
    using Board::hyo;
    using Board::jidou;
    using Board::kokuban;
    using Board::Label3;
    using Board::Label6;
    using Board::Label8;
    using Board::modoru;
    using Board::Picture1;
    using Board::susumu;
    using Board::tomeru;
    // Controls inside kokuban.
    using Board::Check4;
    using Board::Label1;
    using Board::Label2;
    using Board::Label4;
    using Board::Label9;
    using Board::Line1;
    using Board::Line4;
    using Board::Line5;
    using Board::Line6;
    using Board::Line7;
    using Board::Line8;
    using Board::Line9;
    using Board::Shape1;
    using Board::Text1;
    // Controls inside hyo.
    using Board::Label5;
    using Board::Label7;
    using Board::Line2;
    using Board::Line3;
    // Module state.
    using Board::AX;
    using Board::AY;
    using Board::Band;
    using Board::BaseY;
    using Board::BX;
    using Board::BY;
    using Board::CX;
    using Board::CY;
    using Board::DragFrom;
    using Board::DragPiece;
    using Board::DX;
    using Board::DY;
    using Board::GraphSum;
    using Board::GraphX;
    using Board::GraphY;
    using Board::PX;
    using Board::StepGain;
    using Board::StepKind;
    using Board::StopFlag;
    using Board::TableSum;
};

} // namespace funcboard
