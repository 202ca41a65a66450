/*
 * Declares a window object that keeps its form, references to the services it was given, and nine
 * public text variables that start out unassigned. The variables and controls are public, so code
 * outside the class can read and change them too.
 */
#pragma once
// The word-processor selector's window: its definition and its handlers.
#include <string>

#include "files/file_services.h"
#include "selector_api/selector_api.h"
#include "ui/form.h"
#include "ui/toolkit.h"
#include "wordpick/variant.h"

namespace wordpick {

class Form1 {
 public:
  // All three arguments are kept as references, so they must outlive this object.
  Form1(ui::Toolkit& toolkit, files::FileServices& files, selector_api::SelectorApi& api);

  ui::Form& window() { return form_; }

  // Handlers.
  void Form1_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command10_Click();
  void Command11_Click();
  void Command13_Click();

  // Procedures.
  void getprogrampaths();
  void getassociations();
  std::string GetFileTypeName(const std::string& ext);
  static std::string StripTerminator(const std::string& sInput);
  static std::string TrimNull(const std::string& startstr);

  // Selector state.
  Variant userp, f, cl, ww1, wp1, oo1, lo1, wr1, dp;

 private:
  ui::Toolkit& tk_;
  files::FileServices& files_;
  selector_api::SelectorApi& api_;
  // Members are initialised in declaration order, so the form already exists when the control
  // references below are bound. Keep it above them.
  ui::Form form_;

 public:
  // Controls, front to back.
  ui::Button& Command13;
  ui::Button& Command10;
  ui::Button& Command5;
  ui::Button& Command11;
  ui::Button& Command9;
  ui::Button& Command8;
  ui::Button& Command7;
  ui::Button& Command6;
  ui::Button& Command4;
  ui::Button& Command3;
  ui::Button& Command2;
  ui::ListBox& List1;
  ui::Button& Command1;
  ui::Label& Label5;
  ui::Label& Label6;
  ui::Label& Label4;
  ui::Label& Label3;
  ui::Label& Label2;
  ui::Label& Label1;
  ui::ImageBox& Image1;

 private:
  std::string settingsFile() const;
  void writeSettings(const std::string& value);
  // An unassigned program still yields empty text through text(); only isEmpty() tells it apart
  // from one assigned "".
  void recordChoice(const Variant& program, const std::string& confirmation);
  void saveFailed();
};

}  // namespace wordpick
