#pragma once
// The client-file carry-over's window: its definition and its handlers.
#include <cstdint>
#include <string>

#include "files/file_services.h"
#include "ui/form.h"
#include "ui/toolkit.h"

namespace yearcopy {

// The folder of last year's edition, where the FROM list starts.
inline constexpr const char* DefaultFromFolder = "c:\\2020 Kestrelmark";
// The window's caption, also the program's title.
inline constexpr const char* Caption = "Copy Client Files - 2021 Kestrelmark";

class Form1 {
 public:
  Form1(ui::Toolkit& toolkit, files::FileServices& files);
  ui::Form& window() { return form_; }

  // Handlers.
  void Form1_Load();
  void Form1_KeyPress(std::int16_t& KeyAscii);
  void Command1_Click();
  void Command2_Click();
  void Drive1_Change();
  void Drive2_Change();
  void Dir1_Change();

  // Procedures.
  void FallbackPicture();
  void ReadabilityProbe(const std::string& source);

 private:
  ui::Toolkit& tk_;
  files::FileServices& files_;
  ui::Form form_;

 public:
  // Controls, front to back.
  ui::FileList& File1;
  ui::Button& Command2;
  ui::Button& Command1;
  ui::DirList& Dir2;
  ui::DriveList& Drive2;
  ui::DirList& Dir1;
  ui::DriveList& Drive1;
  ui::Label& Label5;
  ui::Label& Label3;
  ui::Label& Label2;
  ui::Label& Label1;
  ui::Label& Label4;
  ui::ImageBox& Image1;
};

}  // namespace yearcopy
